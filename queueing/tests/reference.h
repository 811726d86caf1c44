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

}  // namespace queueing::testref
