// The sojourn-time and waiting-time laws, their quantile search and the table.
//
// A request admitted to a finite system (types 2, 4, 5) that meets n others waits
// for k = max(0, n - c + 1) departures at the rate c MU and is then served at the
// rate MU. Uniformising at the rate c MU turns both into Poisson mixtures: after m
// events of a Poisson stream of rate c MU a request that met n is still waiting
// when m < k, and still in the system with probability q^(m - k) when m >= k,
// q = (c - 1) / c (each event past the wait ends its service with probability 1/c).
// Summing over n with the arrival weights gives non-increasing sequences g(m); the
// laws are 1 - sum Poisson(m; c MU t) g(m).
#include "queueing/laws.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace queueing {

const std::array<double, kTableRows> kLevels = {0,       0.001,   0.01,    0.03,    0.05,    1 * 0.1,
                                                2 * 0.1, 3 * 0.1, 4 * 0.1, 5 * 0.1, 6 * 0.1, 7 * 0.1,
                                                8 * 0.1, 9 * 0.1, 0.95,    0.97,    0.99,    0.999};
const std::array<double, kTableRows> kTolerances = {0,     0.0001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.001,
                                                    0.001, 0.001,  0.001, 0.001, 0.001, 0.001, 0.001, 0.001, 0.0001};

namespace {

double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// ln of the Poisson weight e^-x x^m / m! at m = floor(x). The plain form
// -x + m ln x - ln m! subtracts terms of the size x ln x; for large m Stirling's
// series keeps only the small parts, m ln(1 + f/m) - f with f = x - m.
double LogPoissonAtMode(double x, double m) {
  if (m < 100) return -x + m * std::log(x) - std::lgamma(m + 1);
  const double f = x - m, m2 = m * m;
  return m * std::log1p(f / m) - f - 0.5 * std::log(2 * std::numbers::pi * m) -
         (1 / (12 * m)) * (1 - (1 / (30 * m2)) * (1 - 2 / (7 * m2)));
}

}  // namespace

double PoissonMixture::Value(double x) const {
  if (g.empty()) return 0;
  if (!(x > 0)) return g[0];
  // So many events that the Poisson weights of every tabulated g are 0 in reals
  // (and m + 1 would no longer be exact): only the tail counts, and it is gone.
  if (!(x < kExactEventCount)) return 0;
  const size_t L = g.size();
  const double m0 = std::floor(x);
  const double p0 = std::exp(LogPoissonAtMode(x, m0));

  // Beyond its first values g follows the geometric tail; the loops step m by one,
  // so the tail moves by one factor per step (recomputed where that would divide
  // an underflowed value).
  auto tailAt = [&](double m) { return g[L - 1] * std::pow(tailRatio, m - (L - 1)); };
  double sum = 0;

  // From the mode upwards.
  {
    double p = p0, m = m0;
    double gm = m < L ? g[static_cast<size_t>(m)] : tailAt(m);
    while (true) {
      sum += p * gm;
      if (gm < kNegligible) break;
      m += 1;
      p *= x / m;
      if (p < kNegligible) break;
      gm = m < L ? g[static_cast<size_t>(m)] : gm * tailRatio;
    }
  }
  // Below the mode.
  {
    double p = p0, m = m0;
    double gm = m < L ? g[static_cast<size_t>(m)] : tailAt(m);
    while (m > 0) {
      p *= m / x;
      m -= 1;
      if (m < L)
        gm = g[static_cast<size_t>(m)];
      else
        gm = gm > kTailUnderflow ? gm / tailRatio : tailAt(m);
      sum += p * gm;
      if (p < kNegligible) break;
    }
  }
  return sum;
}

QueueLaws::QueueLaws(const QueueParams& q, const Characteristics& ch)
    : type_(q.type), mu_(q.MU), ro_(ch.RO), Ws_(ch.Ws) {
  switch (type_) {
    case 1:
      a_ = -mu_ * (1 - ro_);
      return;
    case 3: {
      const double c = q.CC;
      c_ = q.CC;
      // From LA and MU, as the characteristics take c - RO: near the load limit
      // (and near RO = c - 1) the rounding of RO would take their digits.
      a_ = -mu_ * LoadGap(c, q);
      D_ = ch.D;
      delta_ = LoadGap(c - 1, q);
      return;
    }
    case 2:
    case 4:
    case 5:
      break;
    default:
      throw std::invalid_argument("system type outside 1..5");
  }

  // The states an admitted request can meet, n = 0 .. K - 1, weighed by
  // pn / (1 - pK) in the open systems and by (N - n) pn in the closed one; the
  // unnormalised weights are formed as logarithms and scaled by their largest.
  const int c = type_ == 2 ? 1 : q.CC;
  const int K = q.CZ;
  c_ = c;
  rate_ = c * mu_;
  const double lnRO = std::log(ro_);
  std::vector<double> lw(K);
  double lt = 0;  // ln tn
  for (int n = 0; n < K; ++n) {
    if (n > 0) {
      const double births = type_ == 5 ? std::log(static_cast<double>(K - n + 1)) + lnRO : lnRO;
      lt += births - std::log(static_cast<double>(std::min(n, c)));
    }
    lw[n] = lt + (type_ == 5 ? std::log(static_cast<double>(K - n)) : 0.0);
  }
  const double top = *std::max_element(lw.begin(), lw.end());
  arrival_.resize(K);
  double total = 0;
  for (int n = 0; n < K; ++n) total += arrival_[n] = std::exp(lw[n] - top);
  for (double& w : arrival_) w /= total;

  // A[k]: the weight of the requests that wait for k departures.
  const int kMax = K - c;
  std::vector<double> A(kMax + 1, 0.0);
  for (int n = 0; n < K; ++n) A[std::max(0, n - c + 1)] += arrival_[n];
  // at[m] = sum of A[k] for k >= m, summed from the small end up for accuracy.
  std::vector<double> at(kMax + 2, 0.0);
  for (int m = kMax; m >= 0; --m) at[m] = at[m + 1] + A[m];

  const double qRatio = static_cast<double>(c - 1) / c;
  sojourn_.tailRatio = qRatio;
  sojourn_.g.resize(kMax + 1);
  double served = 0;  // those past their wait, still in service after m events
  for (int m = 0; m <= kMax; ++m) {
    sojourn_.g[m] = at[m] + served;
    served = qRatio * (served + A[m]);
  }
  waiting_.tailRatio = 0;
  waiting_.g.assign(at.begin() + 1, at.begin() + 1 + kMax);
}

double QueueLaws::Sojourn(double t) const {
  switch (type_) {
    case 1:
      return Clamp01(-std::expm1(a_ * t));
    case 3: {
      // (1 + C)(1 - exp(-MU t)) - C + C exp(a t) with C = D / delta, written as
      // 1 - exp(-z) - D w so that it holds at delta = 0 (its limit form
      // 1 - exp(-z)(1 + D z)) and loses nothing near it.
      const double z = mu_ * t, ez = std::exp(-z);
      double w;
      if (delta_ == 0)
        w = z * ez;
      else if (std::fabs(delta_ * z) < kSeriesBound)
        w = -ez * std::expm1(-delta_ * z) / delta_;
      else
        w = (ez - std::exp(a_ * t)) / delta_;
      return Clamp01(1 - ez - D_ * w);
    }
    default:
      return Clamp01(1 - sojourn_.Value(rate_ * t));
  }
}

double QueueLaws::Waiting(double t) const {
  switch (type_) {
    case 1:
      return Clamp01(1 - ro_ * std::exp(a_ * t));
    case 3:
      return Clamp01(1 - D_ * std::exp(a_ * t));
    default:
      return Clamp01(1 - waiting_.Value(rate_ * t));
  }
}

double QueueLaws::QueueLaw(int number, double t) const {
  if (number == 2 * type_ - 1) return Sojourn(t);
  if (number == 2 * type_) return Waiting(t);
  throw std::invalid_argument("law of another system type");
}

std::optional<double> QueueLaws::QueueQuantile(int number, double p, double tol) const {
  if (p <= 0) return 0.0;
  double t = 0, F = 0, tlo = 0, Flo = 0;
  for (int steps = 0; F < p; ++steps) {
    const double next = t + Ws_;
    // A law that is already 1 gains nothing more; a step that no longer moves t
    // cannot either.
    if (F >= 1 || steps == kMaxBracketSteps || !(next > t)) return std::nullopt;
    tlo = t;
    Flo = F;
    t = next;
    F = QueueLaw(number, t);
  }
  // The stop test is on the law's values; the interval of reals cannot be halved
  // for ever, so the search also ends when the midpoint is one of its ends.
  while (F - Flo > tol) {
    const double mid = (t + tlo) / 2;
    if (!(mid > tlo && mid < t)) break;
    const double Fm = QueueLaw(number, mid);
    if (Fm < p) {
      tlo = mid;
      Flo = Fm;
    } else {
      t = mid;
      F = Fm;
    }
  }
  return (t + tlo) / 2;
}

bool BuildLawTable(const QueueLaws& laws, int type, int column, LawTable& table) {
  const int law = 2 * (type - 1) + column;
  if (column == 1) {
    table.T[0] = 0;
    table.Fs[0] = 0;
    for (int i = 1; i < kTableRows; ++i) {
      table.Fs[i] = kLevels[i];
      const auto T = laws.QueueQuantile(law, kLevels[i], kTolerances[i]);
      if (!T) return false;
      table.T[i] = *T;
    }
  } else {
    for (int i = 0; i < kTableRows; ++i) table.Fq[i] = laws.QueueLaw(law, table.T[i]);
  }
  return true;
}

Evaluation EvaluateSystem(const QueueParams& q) {
  Evaluation ev;
  ev.outcome = EvaluateCharacteristics(q, ev.ch);
  if (ev.outcome != Outcome::kOk) return ev;
  const QueueLaws laws(q, ev.ch);
  if (!BuildLawTable(laws, q.type, 1, ev.table) || !BuildLawTable(laws, q.type, 2, ev.table)) {
    ev.outcome = Outcome::kUnreachable;
    return ev;
  }
  // Every level above 0 is reached after a positive time; a T of 0 there (or a
  // value that is not a real) means the times fell outside the range of reals, and
  // a T beyond kLargestResult outside what the results file can show.
  for (int i = 0; i < kTableRows; ++i)
    if (!(ev.table.T[i] <= kLargestResult) || !std::isfinite(ev.table.Fq[i]) || (i > 0 && !(ev.table.T[i] > 0)))
      ev.outcome = Outcome::kOverflow;
  return ev;
}

}  // namespace queueing
