// Directive 3 without its screen: the source-data file turned into the simplex
// file, the solve-and-cut loop, the iteration log and the results file. The
// screen and the keyboard come in through SolveHooks, so tests drive it alone.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "lp/simplex/ranges.h"
#include "lp/simplex/simplex.h"
#include "platform/files/files.h"

namespace lp {

// The suite's program keeps "<=" and ">=" rows (Mm, Mb); the standalone edition
// keeps M equations and adds no slack or surplus columns.
enum class Edition { Suite, Planika };

inline int Capacity(Edition e) { return e == Edition::Suite ? simplex::kSuiteCapacity : simplex::kPlanikaCapacity; }
inline int MaxConstraintRows(Edition e) { return simplex::MaxRows(Capacity(e)); }

// The counts and the integer list at the head of a source-data file.
struct SourceCounts {
  int16_t Mm = 0, Mb = 0, N = 0, NI = 0;  // the standalone edition keeps M in Mm, Mb = 0
  std::vector<int> SI;
  int M() const { return Mm + Mb; }
};

// Reads the counts (free-form integers, then the rest of their line) and the NI
// integer-variable numbers, one per line. files::FormatError when malformed.
SourceCounts ReadCounts(files::TextReader& in, Edition ed, bool withSI = true);

// Why the solve-and-cut loop stopped before every integer variable was integral,
// other than a key: the result is then the last sound solution, labelled
// approximate.
enum class CutStop {
  None,
  PrecisionLost,  // a solve after a cut broke what a cut cannot do (L rose, the problem
                  // became unbounded, a solution broke the original rows, an infeasible
                  // verdict without a certificate) or the basis could not be trusted
  Stalled,        // no new lowest L over kStallSolves solves in a row
  SolveLimit,     // kMaxSolves solves were made
};

// The loop's own bounds: the iteration log stays a few megabytes at most (a solve's
// record is at most 75 lines of 41 bytes).
inline constexpr int kMaxSolves = 1000;
inline constexpr int kStallSolves = 200;

// Every solution of the loop is checked against the original rows: x >= 0, every
// row and L = c0 + c x within this (relative to 1 + the sizes of the terms), the
// solver's own tolerance; a solve after a cut may not raise L by more either.
inline constexpr double kSolutionTolerance = simplex::kEps;
// A continuous basic value or L is written as an integer only within this distance
// of it (relative to max(1, |v|)): rounding noise, not a result. An integral point
// of an integer problem is the optimum only when its rows hold within this of
// their largest terms.
inline constexpr double kRoundingNoise = simplex::kIntegralityNoise;
// A solve after a cut makes progress when its L is below the lowest so far by more
// than this (relative to 1 + |L|); kStallSolves solves without progress stop the loop.
inline constexpr double kStallProgress = 1e-9;

struct SolveHooks {
  // Before every solve of a problem with integer variables (KI counts from 1).
  std::function<void(int KI, int MT, int NT)> onSolveStart;
  // Whether a key is waiting (the key is not read); asked after every solve.
  std::function<bool()> keyWaiting;
  // A cut is needed but the problem cannot grow; expected not to return (the
  // program ends). If it returns, the loop stops as if interrupted.
  std::function<void()> onCapacityFull;
  // The loop's bounds (tests make them small).
  int maxSolves = kMaxSolves;
  int stallSolves = kStallSolves;
  long pivotLimit = 0;  // of each solve; 0: simplex::PivotLimit(M)
  // Whether the report is to carry the sensitivity ranges of the final basis.
  bool sensitivity = false;
};

// The verdict on an integer problem whose relaxation is unbounded when no integer
// point is known: the integer problem may be unbounded or have no point at all.
// Like simplex::kStalled, no solution found.
inline constexpr int16_t kIntegerUndecided = 6;

struct SolveReport {
  int16_t status = simplex::kNotStarted;  // 2, 3, 4, 5 (simplex::kStalled: no solution could be found)
                                          // or 6 (kIntegerUndecided)
  int KI = 0;                             // solves made
  int maxRows = 0;                        // the largest row count met
  bool interrupted = false;               // the result is approximate
  CutStop stop = CutStop::None;
  SourceCounts counts;
  double L = 0;  // status 4: L as the results file writes it
  // With SolveHooks::sensitivity and status 4: the ranges of the last continuous
  // problem solved, the one whose basis the results file reports (the original rows
  // and, for an integer problem, `rangeCuts` cuts), when its basis could be inverted.
  std::optional<simplex::Sensitivity> ranges;
  int rangeCuts = 0;
  // The source-data file read, as the disk spells it: what a caller that reads the
  // problem again (the exact optimum) opens, so that both read one file.
  std::string source;
};

inline constexpr const char* kSimplexFile = "SIMPL.ISX";
inline constexpr const char* kCutFile = "S.ISX";
inline constexpr const char* kIterationLog = "iterativ.txt";
// The temporary file the results file is written through.
inline constexpr const char* kResultsTemp = "prom";

// The solver's work file SIMPL.ISX is made and removed by every solve, S.ISX by
// every cut, so a file by one of those names that is already there (the problem's
// own source file among them, e.g. "simpl.isx"; a link, dangling or not) would be
// overwritten and then deleted. Returns the work file in the way of a solve of a
// problem with or without integer variables, or "" when there is none.
std::string WorkFileInTheWay(bool integer);

// Whether an element line of the source-data file is one the solve takes: "I J A"
// with 1 <= I <= M + 1, 0 <= J <= N, J not below the previous line's (prevJ, moved
// on), A within the data files' range (files::InFileRange) and not negative on a
// constraint's right-hand side; a blank line passes. ElementLineRefusal gives the
// reason for a line that does not fit ("" for one that does).
std::string ElementLineRefusal(const std::string& text, int M, int N, int& prevJ);
inline bool ElementLineFits(const std::string& text, int M, int N, int& prevJ) {
  return ElementLineRefusal(text, M, N, prevJ).empty();
}

// Solves the problem of baseName + ".ISX" and writes baseName + ".REZ" (and the
// iteration log for integer problems). The directory's working files are locked
// for the whole solve (simplex::LockWorkFiles). SIMPL.ISX and S.ISX are removed on
// every way out, but never a file or link of the user's by those names. Throws
// files::FileError on file errors, and before anything is written when another
// solve holds the lock, a work file is in the way, or an output cannot be written
// (the results file, the log, their temporary name).
SolveReport SolveLP(const std::string& baseName, Edition ed, const SolveHooks& hooks);

// The sensitivity table of a solve made with SolveHooks::sensitivity whose report
// carries ranges: UTF-8 with LF line ends, the header
// "kind,number,activity,marginal,coefficient,lower,upper", for an integer problem a
// "#" line saying the ranges are those of the last continuous problem solved, then
// a line "x,j,..." per variable j = 1..N and a line "row,k,..." per row k = 1..M.
// Unbounded ends are "inf" and "-inf"; numbers have at most 12 significant digits.
std::string RangesText(const SolveReport& rep);

// The lines of the results file for the final basis of `run`. With `objective`
// (the objective row of the simplex file as first built: -c_j, and c0 at index 0)
// an integral optimum reports L = c0 + c.X for X as written (integer variables
// rounded), so that L and X agree; an approximate result writes an integer
// variable that is not within `integerTolerance` of an integer with its value, so
// that X satisfies the rows. A continuous value and L are written as integers
// only within kRoundingNoise.
// `reportedL`, when given, receives the L written.
std::vector<std::string> ResultLines(const simplex::SimplexRun& run, const SourceCounts& counts, Edition ed,
                                     bool interrupted, const std::vector<double>* objective = nullptr,
                                     double* reportedL = nullptr,
                                     double integerTolerance = simplex::kIntegralityTolerance);

}  // namespace lp
