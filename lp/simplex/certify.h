// Certified verdicts of the LP solver. The solver's tests against eps are absolute,
// so on badly scaled numbers it can call a bounded problem unbounded (an entry of
// 1E-6 that does limit the entering column is not above eps), a feasible one
// infeasible, or a point optimal that breaks a row. Before a verdict is passed on
// it is checked against the problem solved, in extended precision and in terms
// relative to the sizes of the numbers compared:
//  - an optimum: its point x >= 0 satisfies every row (the residual within
//    kPrimalTolerance of the row's largest term), L is c0 + c.x, and the
//    multipliers y price every column at no less than -kDualTolerance of the
//    column's size (|c_j| + sum |y_k a_kj|: the objective's size as the column
//    sees it through the multipliers), and the bound on its error that the error
//    of y gives (the multipliers are solved afresh from the final basis, with a
//    componentwise bound on their error); a column that fails is read again as
//    the tableau makes its reduced cost, c_j - c_B B^-1 a_j, and passes when that
//    holds within kDualTolerance of its terms (a multiplier's rounding does not
//    enter it; a basic column passes: it prices at 0 by the making of y);
//  - "infeasible": the phase-1 multipliers y are a Farkas certificate, y.a_j >= 0
//    for every column (the same relative tolerances; the gain measured against
//    the infeasibility |y.b|) and y.b < 0 beyond kSignMargin of its terms;
//  - "unbounded": the final point is feasible (as for an optimum) and the ray d
//    along which L grows (the entering column and its transformed column), its
//    negative rounding residue set to 0, has A d = 0 within kRayTolerance of each
//    row's largest term and c.d > 0 beyond kSignMargin of its terms.
// When the check fails the problem is solved again on an equilibrated copy (rows
// and columns scaled by powers of 2, so the scaling itself is exact; integer
// columns keep their scale 1) with a phase-1 test row by row and eps times
// kRescaledEps (on numbers near 1 the checks' relative tolerances are then met
// with room to spare), the answer carried
// back to the unscaled problem and checked there. When that fails too the verdict
// is kStalled: no solution found. A verdict that passes the check at once is left
// exactly as the solver gave it.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "lp/simplex/problem.h"
#include "lp/simplex/simplex.h"

namespace simplex {

inline constexpr long double kPrimalTolerance = 1e-9L;
inline constexpr long double kDualTolerance = 1e-6L;
inline constexpr long double kRayTolerance = 1e-6L;
inline constexpr long double kSignMargin = 1e-9L;
inline constexpr long double kValueNoise = 1e-9L;
inline constexpr long double kPointNoise = 1e-14L;
inline constexpr double kRescaledEps = 1e-3;

// The checks on explicit evidence (1-based vectors: x and d over the columns
// 1..NT, y over the rows 1..M; index 0 unused).
// xNoise (may be empty): a bound on the rounding residue of each x_j (a value that
// should be 0 may be 1E-19); the rows then allow sum_j |a_hj| (xNoise_j +
// kPointNoise max |x|) more.
bool PointHolds(const SimplexProblem& p, const std::vector<long double>& x,
                const std::vector<long double>& xNoise = {});
// yNoise (may be empty): a bound on the error of each y_k; a price allows
// sum_k yNoise_k |a_kj| more.
// negligible (may be empty): asked about a column j whose price fails; true
// forgives it (VerdictHolds reads its reduced cost again from the tableau).
using Negligible = std::function<bool(int j)>;
bool OptimumHolds(const SimplexProblem& p, const std::vector<long double>& x, long double L,
                  const std::vector<long double>& y, const std::vector<long double>& xNoise = {},
                  const std::vector<long double>& yNoise = {}, const Negligible& negligible = {});
bool FarkasHolds(const SimplexProblem& p, const std::vector<long double>& y,
                 const std::vector<long double>& yNoise = {}, const Negligible& negligible = {});
// dNoise (may be empty): the same for the ray's entries.
bool RayHolds(const SimplexProblem& p, const std::vector<long double>& x, const std::vector<long double>& d,
              const std::vector<long double>& xNoise = {}, const std::vector<long double>& dNoise = {});

// The evidence of a finished solve: its basic point, and its ray (after
// kUnbounded: the entering column up by 1, the basic variables by -alpha).
std::vector<long double> RunPoint(const SimplexRun& run);
std::vector<long double> RunRay(const SimplexRun& run);
// The multipliers of the run's final basis solved afresh in extended precision
// from the problem's columns (y B = c_B for an optimum; for an infeasible end y B
// = -1 on the artificial variables, 0 on the others); empty when the basis is
// singular. These are what VerdictHolds checks. `weight` (1-based over the rows,
// may be empty: all 1) weighs the artificial variables of an infeasible end as its
// phase 1 did (a scaled copy's phase 1 weighs the artificial of row a by r_a).
// yNoise receives a bound on the error of each y_k: gamma ((|c_B| + |y| |B|) |B^-1|)_k.
// `inverse`, when given, receives B^-1 ([h][k], 1-based).
bool BasisMultipliers(const SimplexRun& run, const SimplexProblem& p, const std::vector<double>& weight,
                      std::vector<long double>& y, std::vector<long double>& yNoise,
                      std::vector<std::vector<long double>>* inverse = nullptr);
// The rounding residue a basic value may carry: kValueNoise times the size of the
// terms it is made of in the final basis, sum_k |inverse[h][k] b_k|.
std::vector<long double> RunValueNoise(const SimplexRun& run, const SimplexProblem& p);
// The same for the ray's entries: kValueNoise sum_k |inverse[h][k] a_k,entering|.
std::vector<long double> RunRayNoise(const SimplexRun& run, const SimplexProblem& p);

// The verdict of the run (kOptimal, kInfeasible or kUnbounded) checked against
// the problem it solved; false for any other status.
bool VerdictHolds(const SimplexRun& run, const SimplexProblem& p, const std::vector<double>& weight = {});

// The scale factors of an equilibrated copy: row[h] (1..M), col[j] (1..NT),
// objective; all powers of 2. Columns listed in `unscaled` keep 1.
struct Scaling {
  std::vector<double> row, col;
  double objective = 1;
};
Scaling Equilibrate(const SimplexProblem& p, const std::vector<int>& unscaled);
// The copy: rows r_h a_hj s_j = r_h b_h, objective sigma c_j s_j (c0 scaled too).
SimplexProblem ScaledCopy(const SimplexProblem& p, const Scaling& s);
// The final state of a solve of the scaled copy carried back into `run` in the
// unscaled problem's terms: the same basis, x = s x', L = L' / sigma, the inverse
// C_B B'^-1 R, the multipliers R y' / sigma, the phase-1 multipliers R y', the
// transformed entering column; status and `interrupted` of the scaled solve.
void Unscale(const SimplexRun& scaled, const Scaling& s, SimplexRun& run);

struct CertifyReport {
  int16_t firstStatus = kNotStarted;  // the verdict of the plain solve
  bool rescaled = false;              // the check failed and the copy was solved
  long scaledPivots = 0;              // the pivots of that solve
};

// SimplexSolve with its verdict certified as above. `integers` are the columns
// the scaled copy leaves unscaled. An interrupted or stalled solve is returned
// as it is.
int16_t CertifiedSolve(SimplexRun& run, const SimplexProblem& p, const std::vector<int>& integers, double eps = kEps,
                       CertifyReport* report = nullptr);

// After a certified kUnbounded of a problem with integer columns: whether an
// integer point is known, so that the integer problem is unbounded too (rational
// data). Tried: the integer columns of the final point, and of points along the
// ray, rounded, the continuous columns then solved for with those fixed, and the
// point checked against every row (PointHolds).
bool IntegerPointFound(const SimplexRun& run, const SimplexProblem& p, const std::vector<int>& integers);

}  // namespace simplex
