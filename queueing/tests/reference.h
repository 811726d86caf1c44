// Reference values for the queueing tests, computed straight from the birth-death
// balance equations p(n+1) mu(n+1) = p(n) lambda(n), independently of the
// program's closed forms.
#pragma once
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "queueing/formulas.h"

namespace queueing::testref {

struct System {
  const char* name;
  QueueParams q;
};

inline QueueParams Make(int type, double LA, double MU, int CC, int CZ) {
  return QueueParams{static_cast<int16_t>(type), LA, MU, static_cast<int16_t>(CC), static_cast<int16_t>(CZ)};
}

struct Reference {
  std::vector<double> p;  // state probabilities p0, p1, ...
  double Ls = 0, Lq = 0, Ws = 0, Wq = 0;
  double admittedRate = 0;
  double noWait = 0;  // probability that an admitted request does not wait
};

inline Reference BirthDeath(const QueueParams& q) {
  const int c = (q.type == 1 || q.type == 2) ? 1 : q.CC;
  const bool unlimited = q.type == 1 || q.type == 3;
  const int K = unlimited ? 1 << 30 : q.CZ;
  auto births = [&](int n) { return q.type == 5 ? (q.CZ - n) * q.LA : q.LA; };
  auto deaths = [&](int n) { return std::min(n, c) * q.MU; };  // rate out of state n
  std::vector<double> w{1.0};
  for (int n = 0; n < K; ++n) {
    w.push_back(w.back() * births(n) / deaths(n + 1));
    if (unlimited && n > c && w.back() < 1e-22 * w[0]) break;
  }
  double total = 0;
  for (double v : w) total += v;
  Reference r;
  for (double v : w) r.p.push_back(v / total);
  const int top = static_cast<int>(r.p.size()) - 1;
  for (int n = 0; n <= top; ++n) {
    r.Ls += n * r.p[n];
    r.Lq += std::max(0, n - c) * r.p[n];
  }
  // Arrivals that are admitted: all of them in the unlimited systems, those that
  // do not find the system full in the others; the closed system's arrival rate
  // is LA times the sources not in the system.
  double noWait = 0, admitted = 0;
  for (int n = 0; n <= top; ++n) {
    if (!unlimited && n == K) continue;
    const double a = births(n) * r.p[n];
    admitted += a;
    if (n < c) noWait += a;
  }
  r.admittedRate = admitted;
  r.noWait = noWait / admitted;
  r.Ws = r.Ls / admitted;
  r.Wq = r.Lq / admitted;
  return r;
}

// The same balance equations for systems of any size, in logarithms: ln of each
// state's weight straight from its product formula (lgammal for the factorials),
// a log-sum-exp for the normalising sum, in long double. The unlimited types sum
// their states up to c and the geometric tail beyond it in closed form.
struct LogReference {
  long double lnP0 = 0, PK = 0;  // PK: the probability of K requests (finite types)
  long double PA = 0;            // the states below K summed (finite types): the admitted share
  long double Ls = 0, Lq = 0, Ws = 0, Wq = 0;
  long double admittedRate = 0;
  long double wait = 0;  // probability that an admitted request waits
};

inline LogReference LogBirthDeath(const QueueParams& q) {
  using R = long double;
  const int c = (q.type == 1 || q.type == 2) ? 1 : q.CC;
  const bool unlimited = q.type == 1 || q.type == 3;
  const int top = unlimited ? c : q.CZ;  // the states summed one by one
  const R lnRO = std::log(static_cast<R>(q.LA)) - std::log(static_cast<R>(q.MU));
  const R lgN = q.type == 5 ? std::lgamma(static_cast<R>(q.CZ) + 1) : 0;
  std::vector<R> lw(top + 1);
  for (int n = 0; n <= top; ++n) {
    // (LA / MU)^n over min(n, c)! c^(n - c)+, times N! / (N - n)! in the closed type.
    lw[n] =
        n * lnRO - std::lgamma(static_cast<R>(std::min(n, c)) + 1) - std::max(0, n - c) * std::log(static_cast<R>(c));
    if (q.type == 5) lw[n] += lgN - std::lgamma(static_cast<R>(q.CZ - n) + 1);
  }
  R tail = -INFINITY;  // ln of the weight of the states beyond c, unlimited types
  // r = RO / c and 1 - r straight from LA and c MU: near the load limit 1 - r is
  // a few units of 1E-9, and its logarithm would round away its digits.
  const R cMU = static_cast<R>(c) * static_cast<R>(q.MU);
  const R lnr = lnRO - std::log(static_cast<R>(c)), r = static_cast<R>(q.LA) / cMU;
  const R oneMinusR = (cMU - static_cast<R>(q.LA)) / cMU;
  if (unlimited) tail = lw[c] + lnr - std::log(oneMinusR);
  R big = tail;
  for (R v : lw) big = std::max(big, v);
  R sum = std::exp(tail - big);
  for (R v : lw) sum += std::exp(v - big);
  const R lnTotal = big + std::log(sum);

  LogReference ref;
  ref.lnP0 = lw[0] - lnTotal;
  R noWait = 0, admitted = 0;
  for (int n = 0; n <= top; ++n) {
    const R p = std::exp(lw[n] - lnTotal);
    ref.Ls += n * p;
    ref.Lq += std::max(0, n - c) * p;
    if (!unlimited && n == top) continue;
    ref.PA += p;
    const R rate = q.type == 5 ? (q.CZ - n) * static_cast<R>(q.LA) : static_cast<R>(q.LA);
    admitted += rate * p;
    if (n < c) noWait += rate * p;
  }
  if (unlimited) {
    // States c + j, j >= 1, with p(c) r^j: sum j r^j = r / (1 - r)^2.
    const R pc = std::exp(lw[c] - lnTotal);
    ref.Lq = pc * r / (oneMinusR * oneMinusR);
    ref.Ls += ref.Lq + c * std::exp(tail - lnTotal);
    admitted = q.LA;
  } else {
    ref.PK = std::exp(lw[top] - lnTotal);
  }
  ref.admittedRate = admitted;
  ref.wait = 1 - noWait / admitted;
  ref.Ws = ref.Ls / admitted;
  ref.Wq = ref.Lq / admitted;
  return ref;
}

}  // namespace queueing::testref
