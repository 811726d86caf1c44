// The distribution laws of the time an admitted request spends in the system (Fs)
// and in the queue (Fq), the quantile search on them, and the 18-row table the
// results file shows.
#pragma once
#include <array>
#include <optional>
#include <vector>

#include "queueing/formulas.h"

namespace queueing {

constexpr int kTableRows = 18;

// Row i of the table: the level of the sojourn-time law (row 0: T = 0, no search)
// and the tolerance of its search on the law's values.
extern const std::array<double, kTableRows> kLevels;
extern const std::array<double, kTableRows> kTolerances;

// A Poisson weight below this adds nothing the laws' six printed decimals or the
// search tolerances could see, and the weights fall off faster than geometrically
// beyond it.
constexpr double kNegligible = 1e-20;
// Below the mode the geometric tail is divided back up step by step while it stays
// above this; a smaller value is computed afresh (dividing it would build on an
// underflowed value).
constexpr double kTailUnderflow = 1e-200;
// From this many events on (2^52) the Poisson weights of every tabulated value are
// 0 in reals and m + 1 is no longer exact: a mixture is 0 there.
constexpr double kExactEventCount = 0x1p52;
// Type 3: where |delta z| is below this, the sojourn law takes its expm1 form, which
// loses nothing next to delta = 0.
constexpr double kSeriesBound = 0.5;

// The bracket advances by one mean sojourn time per step; by Markov's inequality a
// law with that mean has passed 0.999 after 1000 steps, so this bound is only met
// by a law that cannot reach its level (it keeps the search finite whatever
// rounding does to a law near 1).
constexpr int kMaxBracketSteps = 10000;

struct LawTable {
  std::array<double, kTableRows> T{};   // time at which Fs reaches the row's level
  std::array<double, kTableRows> Fs{};  // the level itself
  std::array<double, kTableRows> Fq{};  // the waiting-time law at T
};

// sum over m >= 0 of Poisson(m; x) g(m) for a non-increasing g in [0, 1] given by
// its first values and, beyond them, a geometric tail g(m + 1) = ratio g(m).
struct PoissonMixture {
  std::vector<double> g;
  double tailRatio = 0;
  double Value(double x) const;
};

// The two laws of one evaluated system. The constants that do not depend on t are
// computed once, here; a law value is then a short sum in t alone.
//
// Law 2 type - 1 is the sojourn-time law of the type, law 2 type its waiting-time
// law. The finite systems (types 2, 4, 5) weigh the states an admitted request
// meets and sum the Erlang tails of its wait and service; they are evaluated as
// Poisson mixtures (uniformised at the rate c MU), a sum of positive terms whose
// Poisson weights start at the mode, so no exponential times a huge sum is ever
// formed and nothing leaves the range of reals whatever the load.
class QueueLaws {
 public:
  QueueLaws(const QueueParams& q, const Characteristics& ch);

  int Type() const { return type_; }
  // The value of law `number` (2 type - 1 or 2 type) at t >= 0.
  double QueueLaw(int number, double t) const;
  // The time at which law `number` reaches p: bracketed in steps of the mean
  // sojourn time, then bisected until the law's values at the two ends differ by
  // at most tol. Empty when the law cannot be brought to p.
  std::optional<double> QueueQuantile(int number, double p, double tol) const;

  // For tests: the probability that an admitted request meets state n (finite types).
  const std::vector<double>& ArrivalWeights() const { return arrival_; }

 private:
  double Sojourn(double t) const;
  double Waiting(double t) const;

  int type_;
  double mu_, ro_, Ws_;
  int c_ = 1;
  // types 1 and 3
  double a_ = 0;      // -MU (1 - RO), -MU (c - RO)
  double D_ = 0;      // type 3: probability of waiting
  double delta_ = 0;  // type 3: c - 1 - RO
  // types 2, 4, 5
  double rate_ = 0;  // c MU
  std::vector<double> arrival_;
  PoissonMixture sojourn_, waiting_;
};

// Column 1 fills T and Fs with the sojourn-time law of the type, column 2 fills Fq
// with its waiting-time law at those T. False when a level cannot be reached.
bool BuildLawTable(const QueueLaws& laws, int type, int column, LawTable& table);

// The whole evaluation of one system: the characteristics, then both columns.
struct Evaluation {
  Outcome outcome = Outcome::kOk;
  Characteristics ch;
  LawTable table;
};
Evaluation EvaluateSystem(const QueueParams& q);

}  // namespace queueing
