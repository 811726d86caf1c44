// The characteristics of the five system types. The formulas keep the form the
// program has always used (powers as exp(n ln x), the recurrences for the Erlang
// sums), so the printed digits stay those users know; their big sums and powers are
// wide reals (wide_real.h), so thousands of channels, places or sources evaluate
// with the same digits the plain reals give wherever those suffice; the closed system's times
// are weighed as an arriving request sees the states (see EvaluateType5), and the
// loss systems sum their states term by term where the closed forms would cancel
// (a load per channel within a hair of 1, a very light single-channel load). No
// mean is left to a difference of nearly equal numbers: the admitted share of the
// loss systems is the sum of the states below the full one (1 - PK is all
// rounding once nearly every request is lost), and c - RO of the unlimited
// systems comes from LA and MU (see LoadGap).
#include "queueing/formulas.h"

#include <array>
#include <cmath>

#include "queueing/wide_real.h"

namespace queueing {
namespace {

const std::array<std::string, 6> kTypeNames = {
    "",
    "одноканальная с ожиданием обслуживания",
    "одноканальная с потерями требований",
    "многоканальная с ожиданием обслуживания",
    "многоканальная с потерями требований",
    "замкнутая с ограниченным входным потоком",
};

using W = WideReal;

// x^n for a positive base, as exp(n ln x).
W Power(double x, double n) { return W::Power(x, n); }

// S = sum of RO^k / k! for k < c, E = RO^c / c!.
void ErlangSums(int c, double RO, W& S, W& E) {
  W term = 1;
  S = 1;
  for (int k = 1; k <= c - 1; ++k) {
    term = term * RO / k;
    S += term;
  }
  E = term * RO / c;
}

// The sums over j = 0 .. m of r^j and of j r^j, term by term. Their closed forms
// (1 - r^(m+1)) / (1 - r) and r (1 - r^m (m (1 - r) + 1)) / (1 - r)^2 subtract
// nearly equal numbers when m |1 - r| is small and then keep few correct digits.
struct GeometricSums {
  double plain = 0, weighted = 0;
};
GeometricSums SumsOfPowers(double r, int m) {
  GeometricSums g;
  double term = 1;
  for (int j = 0; j <= m; ++j) {
    g.plain += term;
    g.weighted += j * term;
    term *= r;
  }
  return g;
}
// Whether the closed forms over m + 1 terms with ratio r are to be replaced by the
// sums (they are exact at r = 1, which the formulas treat on their own).
bool CloseToOne(double r, int m) { return r != 1 && (m + 1) * std::fabs(1 - r) < kNearOneSpread; }

// Every mean a real the results file can show, the mean time positive, and the
// probabilities the laws use real numbers.
bool Representable(const Characteristics& r) {
  for (double v : {r.Ls, r.Lq, r.Ws, r.Wq})
    if (!(std::fabs(v) <= kLargestResult)) return false;
  for (double p : {r.PK, r.D})
    if (!std::isfinite(p)) return false;
  return r.Ws > 0;
}

}  // namespace

double LoadGap(double c, const QueueParams& q) { return std::fma(c, q.MU, -q.LA) / q.MU; }

const std::string& TypeName(int type) { return kTypeNames[(type >= 1 && type <= 5) ? type : 0]; }

bool ParamsAdmissible(const QueueParams& q) {
  if (q.type < 1 || q.type > 5) return false;
  if (!(q.LA > 0) || !(q.MU > 0) || !std::isfinite(q.LA) || !std::isfinite(q.MU)) return false;
  if (q.CC < 1) return false;
  if ((q.type == 2 || q.type == 4 || q.type == 5) && q.CZ < q.CC) return false;
  // The results would show a channel count or a limit the evaluation ignores.
  if ((q.type == 1 || q.type == 2) && q.CC != 1) return false;
  if ((q.type == 1 || q.type == 3) && q.CZ != -1) return false;
  return true;
}

Outcome EvaluateType1(const QueueParams& q, double RO, Characteristics& out) {
  if (RO > 1 - kLoadMargin) return Outcome::kLoadTooHigh;
  const double mu = q.MU;
  out.Ls = RO / (1 - RO);
  out.Lq = RO * RO / (1 - RO);
  out.Ws = 1 / ((1 - RO) * mu);
  out.Wq = RO / ((1 - RO) * mu);
  return Outcome::kOk;
}

Outcome EvaluateType2(const QueueParams& q, double RO, Characteristics& out) {
  const double K = q.CZ, la = q.LA, mu = q.MU;
  if (CloseToOne(RO, q.CZ) || RO < kLightLoad) {
    // Near RO = 1 the closed forms cancel, and at light loads so do Lq = Ls - (1 -
    // PK) RO and Wq = Ws - 1 / MU: the state sums instead, state n holding n - 1
    // waiting requests, so Lq = P0 RO sum over j < K of j RO^j.
    const GeometricSums g = SumsOfPowers(RO, q.CZ);
    out.P0 = 1 / g.plain;
    out.PK = (Power(RO, K) * out.P0).ToDouble();
    out.PA = SumsOfPowers(RO, q.CZ - 1).plain * out.P0;
    out.Ls = g.weighted * out.P0;
    out.Lq = RO * SumsOfPowers(RO, q.CZ - 1).weighted * out.P0;
    out.Ws = out.Ls / (out.PA * la);
    out.Wq = out.Lq / (out.PA * la);
    return Outcome::kOk;
  }
  if (RO == 1) {
    out.P0 = 1 / (K + 1);
    out.PK = out.P0;
    out.PA = K * out.P0;
    out.Ls = K / 2;
  } else {
    // RO^(K+1) overflows for thousands of places above a load of 1; P0 is then
    // beyond the reals, PK and Ls are not. The states below the full one, P0 (1 -
    // RO^K) / (1 - RO), keep the admitted share where 1 - PK would cancel.
    const W rK = Power(RO, K), rK1 = Power(RO, K + 1);
    const W P0 = W(1 - RO) / (1 - rK1);
    out.P0 = P0.ToDouble();
    out.PK = (rK * P0).ToDouble();
    out.PA = ((1 - rK) / (1 - rK1)).ToDouble();
    out.Ls = (W(RO / (1 - RO)) * (1 - rK * (K * (1 - RO) + 1)) / (1 - rK1)).ToDouble();
  }
  out.Ws = out.Ls / (out.PA * la);
  if (q.CZ == 1) {
    out.Lq = 0;
    out.Wq = 0;
  } else {
    out.Lq = out.Ls - out.PA * RO;
    out.Wq = out.Ls / (out.PA * la) - 1 / mu;
  }
  return Outcome::kOk;
}

Outcome EvaluateType3(const QueueParams& q, double RO, Characteristics& out) {
  const double c = q.CC;
  if (RO > c - kLoadMargin) return Outcome::kLoadTooHigh;
  W S, E;
  ErlangSums(q.CC, RO, S, E);
  // 1 - RO / c is (c - RO) / c, and c - RO is taken from LA and MU themselves.
  const double gap = LoadGap(c, q);
  const W P0 = 1 / (E * c / gap + S);
  out.S = S.ToDouble();
  out.E = E.ToDouble();
  out.P0 = P0.ToDouble();
  out.D = ((c * E / gap) * P0).ToDouble();
  out.Lq = (((E * RO * c / gap) / gap) * P0).ToDouble();
  out.Wq = out.Lq / q.LA;
  out.Ws = 1 / q.MU + out.Wq;
  out.Ls = out.Lq + RO;
  return Outcome::kOk;
}

Outcome EvaluateType4(const QueueParams& q, double RO, Characteristics& out) {
  const double c = q.CC, m = q.CZ - q.CC, r = RO / c;
  // G: the sum of r^j over the waiting places j < m that leave the system not
  // full, so that the admitted share is P0 (S + E G) and not 1 - PK, which cancels
  // at heavy loads.
  W S, E, P0, Lq, G;
  ErlangSums(q.CC, RO, S, E);
  if (RO == c) {
    P0 = 1 / ((m + 1) * E + S);
    Lq = (P0 / 2) * E * m * (m + 1);
    G = m;
  } else if (CloseToOne(r, q.CZ - q.CC)) {
    // The waiting places j = 0 .. m hold P0 E r^j each, j of them waiting.
    const GeometricSums g = SumsOfPowers(r, q.CZ - q.CC);
    P0 = 1 / (g.plain * E + S);
    Lq = E * P0 * g.weighted;
    G = SumsOfPowers(r, q.CZ - q.CC - 1).plain;
  } else {
    const W rm = Power(r, m);
    P0 = 1 / ((1 - Power(r, m + 1)) * E / (1 - r) + S);
    Lq = (E * RO * c * P0 / ((c - RO) * (c - RO))) * (1 - rm * (m * (1 - r) + 1));
    G = (1 - rm) / (1 - r);
  }
  out.S = S.ToDouble();
  out.E = E.ToDouble();
  out.P0 = P0.ToDouble();
  out.Lq = q.CZ == q.CC ? 0 : Lq.ToDouble();
  W PK = E * P0;
  for (int k = 0; k < q.CZ - q.CC; ++k) PK = PK * RO / c;
  out.PK = PK.ToDouble();
  out.PA = (P0 * (S + E * G)).ToDouble();
  out.Wq = out.Lq / (out.PA * q.LA);
  out.Ws = 1 / q.MU + out.Wq;
  out.Ls = out.PA * q.LA * out.Ws;
  return Outcome::kOk;
}

// The closed system: a source with no request in the system produces requests at
// the rate LA, so an arriving request meets k others with a probability
// proportional to (N - k) pk, not to pk. The times are weighed that way (the
// plain pk / (1 - pN) weights break Little's law with the admitted rate
// LA (N - Ls)); Ls and Lq are time averages and use pk.
Outcome EvaluateType5(const QueueParams& q, double RO, Characteristics& out) {
  const int N = q.CZ, c = q.CC;
  const double mu = q.MU;
  W t = 1, S = 1, SL = 0;
  W R = N;  // sum over k < N of (N - k) tk
  for (int k = 1; k <= c - 1; ++k) {
    t = t * (N - k + 1) * RO / k;
    S += t;
    SL += k * t;
    R += (N - k) * t;
  }
  W T = S, SQ = 0, RW = 0;
  for (int k = c; k <= N - 1; ++k) {
    t = t * (N - k + 1) * RO / c;
    T += t;
    SL += k * t;
    SQ += (k - c) * t;
    R += (N - k) * t;
    RW += static_cast<double>(N - k) * (k - c + 1) * t;
  }
  const W tN = t * RO / c;
  const W P0 = 1 / (T + tN);
  out.P0 = P0.ToDouble();
  out.PK = (tN * P0).ToDouble();
  out.PA = (T * P0).ToDouble();
  out.Ls = (SL * P0).ToDouble() + N * out.PK;
  if (N == c) {
    out.Lq = 0;
    out.Wq = 0;
  } else {
    out.Lq = (SQ * P0).ToDouble() + (N - c) * out.PK;
    out.Wq = ((RW / c) / (mu * R)).ToDouble();
  }
  out.Ws = 1 / mu + out.Wq;
  return Outcome::kOk;
}

Outcome EvaluateCharacteristics(const QueueParams& q, Characteristics& out) {
  out = Characteristics{};
  out.RO = q.LA / q.MU;
  // A load beyond the reals is still a load at the limit of the unlimited types;
  // one that underflowed to 0 (or beyond the reals in the finite types, where the
  // mean times would exceed the results file's range anyway) is not evaluated.
  const bool unlimited = q.type == 1 || q.type == 3;
  if (!(out.RO > 0) || (!std::isfinite(out.RO) && !unlimited)) return Outcome::kOverflow;
  Outcome o = Outcome::kOverflow;
  switch (q.type) {
    case 1:
      o = EvaluateType1(q, out.RO, out);
      break;
    case 2:
      o = EvaluateType2(q, out.RO, out);
      break;
    case 3:
      o = EvaluateType3(q, out.RO, out);
      break;
    case 4:
      o = EvaluateType4(q, out.RO, out);
      break;
    case 5:
      o = EvaluateType5(q, out.RO, out);
      break;
    default:
      return Outcome::kOverflow;
  }
  if (o == Outcome::kOk && !Representable(out)) return Outcome::kOverflow;
  return o;
}

}  // namespace queueing
