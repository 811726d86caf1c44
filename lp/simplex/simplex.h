// The LP solver shared by the LP programs and the game program: a two-phase
// revised simplex on a problem kept in a text file (the simplex file), with
// Gomory's mixed-integer cuts.
//
// The simplex file (plain text, values separated by blanks or line ends):
//   line 1   M, the number of constraint rows
//   line 2   NT, the number of columns (variables, slack and surplus included)
//   then     one element "I J A" per line: row I (1..M+1), column J (0..NT),
//            value A. Column 0 holds the right-hand sides (all >= 0); row M+1
//            is the objective row and holds -c_j (its column-0 entry is a
//            constant added to L). Elements are grouped by column in ascending
//            column order; rows inside a column in any order; an element given
//            twice counts with its last value; no end mark.
// Every row is an equation; the solver maximises L = c0 + sum c_j x_j, x >= 0.
//
// The file is the problem: a solve parses it once when it starts (nothing writes
// it while the solve runs) and prices every pass from that parsed image, with the
// very sums that reading the file column by column would give. Besides the image
// there are the explicit basis inverse, the basic values, the list of basic
// variables and three work columns, all in tables of `capacity` rows (75 in the
// suite's LP program, 70 in the standalone edition, 40 in the game program). A
// problem fits when M + 2 <= capacity.
//
// Typical use (the game program: one solve, no cuts):
//   simplex::SimplexRun run(simplex::kGameCapacity);
//   int16_t status = simplex::SimplexSolve(run, "SIMPL.ISX", simplex::kEps);
//   if (status == simplex::kOptimal) {
//     double L = run.L();                 // value of the linear form
//     double x3 = run.ColumnValue(3);     // basic value of column 3, 0 if non-basic
//     double y1 = run.Dual(1);            // entry (M+1, 1) of the basis inverse
//     for (int h = 1; h <= run.M; ++h) run.Basis[h], run.value[h];  // the basis
//   }
//   run.Release();                         // optional: frees the inverse rows
//
// The LP program's solve-and-cut loop:
//   simplex::CutProblem cut{.MT = M, .NT = N + M, .N0 = N + M, .integers = SI};
//   do {
//     status = SimplexSolve(run, "SIMPL.ISX", kEps);
//     added = (status == kOptimal && ...) ? GomoryCut(run, cut) : kNoCut;
//     if (added == kCapacityFull) { show the message; end the program; }
//   } while (added == kCutAdded);
//
// Errors: a simplex file that cannot be opened, read or written, or that does
// not follow the format above, throws files::FileError (what() is a Russian
// message for the user). A problem with M + 2 > capacity throws CapacityError
// before anything is computed. Nothing here touches the screen or the keyboard.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "lp/simplex/problem.h"
#include "lp/simplex/reader.h"

namespace simplex {

// Status values reported by SimplexSolve.
inline constexpr int16_t kNotStarted = 0;
inline constexpr int16_t kIterating = 1;
inline constexpr int16_t kInfeasible = 2;  // the conditions are contradictory
inline constexpr int16_t kUnbounded = 3;   // the linear form is unbounded
inline constexpr int16_t kOptimal = 4;     // optimum found
// The solve could not go on: a pivot limit far beyond what the method needs was
// reached, or the numbers left the range in which the arithmetic means anything.
inline constexpr int16_t kStalled = 5;

// Row capacities (every row-indexed table); a problem fits when M + 2 <= capacity.
inline constexpr int kSuiteCapacity = 75;    // at most 73 constraint rows
inline constexpr int kPlanikaCapacity = 70;  // at most 68
inline constexpr int kGameCapacity = 40;     // at most 38
inline constexpr int MaxRows(int capacity) { return capacity - 2; }

// The pass size (products of a price row with the columns) from which a pool of
// threads prices faster than one thread, as measured (bench/lp, BM_SimplexSolve
// with and without the pool): a shorter pass does not win back the threads' start.
inline constexpr size_t kPoolPassSize = 150000;

// The tolerance the programs pass (eps of SimplexSolve): a reduced cost below -eps
// prices in, an entry of the entering column above eps limits it.
inline constexpr double kEps = 0.000001;
// The tests against eps become relative when the numbers are huge: the pricing and
// phase-1 tests compare against this fraction of the largest objective coefficient,
// phase-1 entry or sum of right-hand sides where that is above eps, so that the
// rounding noise of numbers like 1E+30 (some 1E+14) never prices in.
inline constexpr double kScaledTolerance = 1e-11;
// Under Bland's rule the rows whose ratio is within this fraction (of 1 + the
// smallest ratio) of the smallest are tied, and the lowest basic variable leaves.
inline constexpr double kRatioTieTolerance = 1e-11;

// A value within this distance of an integer counts as that integer: an integer
// variable that close needs no cut, and the results write it as the integer.
inline constexpr double kIntegralityTolerance = 0.01;
// What the solver's rounding alone leaves of an integer, relative to max(1, |v|): a
// value this close is that integer (under CutProblem::exactIntegrality, and where the
// results write a continuous value or L).
inline constexpr double kIntegralityNoise = 1e-9;
// The nearest integer, halves away from zero (as the results have always rounded).
inline double RoundAway(double a) { return a < 0 ? -std::floor(-a + 0.5) : std::floor(a + 0.5); }
inline bool IntegralUpToNoise(double v) {
  return std::fabs(v - RoundAway(v)) <= kIntegralityNoise * std::max(1.0, std::fabs(v));
}

// How a solve holds the problem's columns for its pricing passes. The file is
// parsed once when the solve starts; Auto takes Dense when at least a quarter of
// the entries are non-zero, else Sparse. PerColumn prices each column by the
// plain dot product over its dense column, the way of reading the file column by
// column on every pass.
enum class PricingLayout { Auto, Dense, Sparse, PerColumn };

// Thrown by SimplexSolve when the file's M does not fit the capacity.
struct CapacityError : std::runtime_error {
  CapacityError(int rows, int capacity);
  int rows, capacity;
};

// The working state of one solve run. Tables are 1-based as in the method:
// index 0 is unused. After SimplexSolve returns they describe the final basis.
struct SimplexRun {
  explicit SimplexRun(int capacity = kSuiteCapacity);

  int capacity;
  int M = 0;   // constraint rows of the last solve
  int NT = 0;  // columns of the last solve
  int16_t status = kNotStarted;

  // Basis[h], h = 1..M+2: the number of the variable basic in row h. The
  // artificial variable of row h has the number NT + h; rows M+1 and M+2 (the
  // objective and the phase-1 row) keep NT+M+1 and NT+M+2.
  std::vector<int> Basis;
  // value[h], h = 1..M+2: basic values B^-1 b; value[M+1] is L, value[M+2] the
  // phase-1 value (minus the sum of the artificial variables).
  std::vector<double> value;
  // inverse[h][k], h, k = 1..M+2: the explicit basis inverse. Rows are allocated
  // by SimplexSolve and stay allocated until Release() or GomoryCut.
  std::vector<std::vector<double>> inverse;
  // Work columns: the last column read, the entering column, the transformed
  // entering column (alpha = B^-1 a). After status 3 `entering`/`alpha` and
  // `enteringColumn` describe the column along which L grows without bound.
  std::vector<double> read, entering, alpha;
  int enteringColumn = 0;

  // Knobs for tests: the cycling guard can be switched off to show the bare
  // method cycling, and a pivot limit then ends the solve with status 1.
  bool cyclingGuard = true;
  long iterationLimit = 0;  // 0: none
  // The pivots a solve may make before it ends with kStalled; 0 means the
  // default, PivotLimit(M). Dantzig's rule needs a few times M pivots.
  long pivotLimit = 0;
  // Asked between pivots, at most every interruptEveryMs; when it says yes the solve stops
  // at once with status 1 (kIterating) and `interrupted` set. Unset: never asked.
  std::function<bool()> interrupt;
  int interruptEveryMs = 50;
  bool interrupted = false;
  // Big problems are priced by a pool of up to eight threads started once per
  // solve, each over its own columns, with the result of one thread; tests switch
  // it off to compare. poolFrom: the pass size (products) from which the pool is
  // used (tests and the benchmark move it).
  bool parallelPricing = true;
  size_t poolFrom = kPoolPassSize;
  // How the columns are held for pricing (tests and the benchmark compare them;
  // every layout gives the same pivots, bit for bit).
  PricingLayout pricingLayout = PricingLayout::Auto;
  // Phase 1 ends when each artificial variable is zero as its own row measures it
  // (eps, or kScaledTolerance of that row's right-hand side), not the sum of them
  // all against the sum of all right-hand sides: a huge unrelated row then cannot
  // hide a row that is broken. The scaled re-solve of a verdict sets it.
  bool rowwisePhaseOne = false;

  // Counters of the last solve (for tests and the benchmark).
  long iterations = 0;         // pivots made
  long pricingPasses = 0;      // full reads of the file
  long antiCyclingPivots = 0;  // pivots made under the anti-cycling rule
  long pooledPasses = 0;       // passes priced by the pool of threads

  double L() const { return value[M + 1]; }
  // Simplex multiplier of constraint row k (1..M): entry (M+1, k) of the inverse.
  double Dual(int k) const { return inverse[M + 1][k]; }
  // The row (1..M) in which column j is basic, or 0.
  int BasicRow(int j) const;
  // The basic value of column j, or 0 when it is not basic.
  double ColumnValue(int j) const;
  bool HasInverse() const { return !inverse.empty(); }
  void Release();  // frees the basis-inverse rows
};

// Solves the problem in the named simplex file with tolerance eps (the programs
// pass kEps). Returns (and stores in run.status) 2, 3 or 4 (1 only when the
// test knob iterationLimit stopped it).
//
// Method: phase 1 from an all-artificial basis, then phase 2; Dantzig pricing
// (most negative reduced cost below -eps enters, ties keep the lowest column);
// ratio test over the constraint rows with alpha > eps (ties keep the lowest
// row). Safeguards the bare method lacks:
//  - cycling: when a run of degenerate pivots comes back to a basis it has
//    already visited, the solver switches to Bland's rule (lowest eligible
//    column; ratio ties, within kRatioTieTolerance, to the lowest basic variable)
//    until the next pivot that moves; so every solve ends, and problems that do
//    not cycle keep exactly the pivots of Dantzig's rule;
//  - artificial variables left basic at zero after phase 1 stay at zero in
//    phase 2: such a row with a non-zero (< -eps) entry in the entering column
//    blocks with ratio 0.
//  - scale: the pricing and phase-1 tests compare against eps, or against
//    kScaledTolerance times the largest objective coefficient / right-hand side
//    when those are huge, so that rounding noise of numbers like 1E+30 never
//    prices in;
//  - end: after PivotLimit(M) pivots, or on a value that is no longer finite,
//    the solve ends with kStalled.
int16_t SimplexSolve(SimplexRun& run, const std::string& fileName, double eps = kEps);
// The same on a problem already parsed (the file entry parses the file into one
// and solves it here).
int16_t SimplexSolve(SimplexRun& run, const SimplexProblem& problem, double eps = kEps);
// The file parsed as a solve parses it; CapacityError when M + 2 > capacity.
SimplexProblem ReadSimplexProblem(const std::string& fileName, int capacity);

inline long PivotLimit(int M) { return 100L * (M + 2) + 1000; }

struct CutState;  // the problem in its own rows, kept from one cut pass to the next

// The problem of the solve-and-cut loop, as GomoryCut needs and updates it.
struct CutProblem {
  int MT = 0;  // constraint rows of the current simplex file
  int NT = 0;  // its columns
  int N0 = 0;  // columns before any cut (structural + slack/surplus)
  // Numbers (1..N0) of the integer variables; order free. Every other column (the
  // slack and surplus columns among them, whatever the data of their rows) is
  // continuous in the cut.
  std::vector<int> integers;
  // Whether an integer variable counts as fractional whenever it is not exactly
  // integral (its exact fractional part then chooses the source row), rather than
  // beyond kIntegralityTolerance: set by the caller when the point rounded within
  // that tolerance breaks the problem's own rows.
  bool exactIntegrality = false;
  std::string file = "SIMPL.ISX";
  std::string temp = "S.ISX";
  // Made by the first GomoryCut from the file as it stands (the original rows),
  // then kept beside the file: the original rows and the cuts as written.
  std::shared_ptr<CutState> state = nullptr;
};

// Results of GomoryCut.
inline constexpr int kNoCut = 0;          // every integer variable is integral (kIntegralityTolerance)
inline constexpr int kCutAdded = 1;       // the file now holds one more cut: solve again
inline constexpr int kCapacityFull = 2;   // a cut is needed but the problem cannot grow:
                                          // the caller shows its message and ends the program
inline constexpr int kPrecisionLost = 3;  // the final basis cannot be trusted (it is singular
                                          // or its values are negative in the problem's own
                                          // rows): no cut, the file is unchanged

// Works on the final (optimal) basis of the last SimplexSolve of problem.file.
// The cut comes from the row of the integer variable with the largest fractional
// part (ties keep the first row); a non-binding earlier cut (its surplus basic)
// is dropped in the same pass. On kCutAdded the file has been rewritten (through
// problem.temp) into the coordinates of the current basis with the cut appended,
// MT and NT are updated and the inverse rows are released. The capacity is
// checked only when a cut is actually to be added. The objective's constant
// term is carried into the rewritten problem.
//
// Soundness: the rewritten rows are not computed from the file's rows (whose
// errors would pile up from pass to pass) but afresh from the problem's own rows
// kept in problem.state (the original rows and every cut exactly as written),
// with the basis inverted again in extended precision. The cut row is rounded
// only in the direction that weakens it: every coefficient up, the right-hand
// side down, each by a bound on the error of its computation; no coefficient of
// it is dropped. Values are written with as many digits as they need to be read
// back exactly.
int GomoryCut(SimplexRun& run, CutProblem& problem);

// Whether GomoryCut would find a source row: an integer variable of the final
// basis is fractional (beyond kIntegralityTolerance, or at all under
// exactIntegrality).
bool NeedsCut(const SimplexRun& run, const CutProblem& problem);

// The certificate of an infeasible solve after cuts: the phase-1 multipliers of
// the final basis, carried into the problem's own rows and checked there in
// extended precision (y.a_j >= 0 for every column within kCertificateColumnTolerance,
// y.b < 0 beyond kCertificateMargin, each relative to 1 + the sum of the absolute
// terms). True when the certificate holds: the conditions really contradict each
// other. Needs problem.state (made by GomoryCut) and the run's inverse.
inline constexpr long double kCertificateColumnTolerance = 1e-7L;
inline constexpr long double kCertificateMargin = 1e-6L;
bool InfeasibilityHolds(const SimplexRun& run, const CutProblem& problem);

// A value written into the simplex file: the 17-character exponent form when it
// reads back as the same double, else 17 significant digits.
std::string ExactReal(double x);

}  // namespace simplex
