// The true optimum of an LP problem beside the answer of the solve-and-cut loop
// (Gomory cuts with an integrality test of 0.01): GLPK's branch and bound for a
// problem with integer variables, its point checked against the problem's rows in
// exact arithmetic, its simplex method in rational arithmetic for one without,
// both bounded in time; and the two lines that state that optimum and whether the
// loop's answer agrees with it. No screen, no files.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lp/exchange.h"
#include "lp/lp_solve.h"

namespace lp {

// Unverified: GLPK gave an integer point that is not a solution of the problem.
enum class ExactStatus { Optimal, Infeasible, Unbounded, NotProven, Unverified, Failed };

struct ExactOutcome {
  ExactStatus status = ExactStatus::Failed;
  bool integer = false;           // branch and bound (the problem has integer variables) or the simplex
  double L = 0;                   // Optimal: the optimum of L = c0 + c x
  std::vector<double> x;          // Optimal: x[0..N-1], the problem's variables
  std::optional<double> best;     // NotProven: the best L of an integer point found
  std::optional<double> bound;    // NotProven: a proven upper bound on L
  std::optional<double> claimed;  // Unverified: the L GLPK gave for its point, if any
  std::string failure;            // Failed, Unverified: why (Russian, no full stop at the end)
};

// The time bound of the exact solve, stated in its line.
inline constexpr int kExactSeconds = 60;

// The optimum of `p` (the edition's kinds of rows) found by GLPK within `seconds`
// in all, GLPK's messages kept off the terminal. An integer problem whose
// relaxation is unbounded is unbounded when it has an integer point at all (the
// data are rational) and infeasible otherwise; a second search decides which.
ExactOutcome SolveExact(const SourceProblem& p, Edition ed, int seconds = kExactSeconds);

// A point checked against `p` in exact arithmetic: every double of the data and of
// the point is an exact rational, and the sums of products are kept whole. The
// point is x[0..N-1]; it must be non-negative, whole where p says so, and keep
// every row within its bound exactly.
struct PointCheck {
  std::string failure;  // what fails ("" when the point is a solution)
  double L = 0;         // c0 + c x, computed exactly and rounded once
};
PointCheck CheckPoint(const SourceProblem& p, Edition ed, const std::vector<double>& x);

// The suite's own answer, as its results file states it.
struct SuiteAnswer {
  int16_t status = 0;        // simplex::kInfeasible 2, kUnbounded 3, kOptimal 4, kStalled 5
  double L = 0;              // status 4: L as written in the results file
  bool approximate = false;  // the results file says "приближенное"
  // Whose answer it is: the suite's ("комплекса") or the standalone edition's ("программы").
  Edition edition = Edition::Suite;
};

// The two values of L agree within this, the loop's integrality test (and 1e-9 of
// their size for the rounding of the results file).
inline constexpr double kAgreement = 0.01;

// The two lines printed after the suite's outcome lines: the exact outcome, then
// whether the suite's answer agrees with it.
std::vector<std::string> ExactLines(const ExactOutcome& e, const SuiteAnswer& s, int seconds = kExactSeconds);

}  // namespace lp
