// The solve of directive 3 once, for both of its front-ends: the task read from
// its source-data file and checked against the solvers' limits, the runs by
// criterion and the plans into the results file. What a front-end shows (the
// screen's rows and prompts, or the batch's outcome lines and messages) it is told
// through a SolveFront; the texts the two share are here.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"
#include "transport/element_reader.h"
#include "transport/solve_state.h"

namespace transport {

// The name of a task file (<base>.isx) is cut to this many characters, as the
// file question keeps it.
constexpr size_t kTaskNameMax = 79;

// The criteria of delivery quality.
constexpr int kByTimeCriterion = 1, kByCostCriterion = 2, kCombinedCriterion = 3;

// The criterion texts that end a run's outcome line.
inline constexpr std::string_view kByTimeText = "по критерию времени.";
inline constexpr std::string_view kByCostText = "по критерию стоимости.";
// The first line of the runs of a single criterion and of each run of the
// combined one.
inline constexpr std::string_view kTimeStarted = "Начато решение задачи по критерию времени.";
inline constexpr std::string_view kCostStarted = "Начато решение задачи по критерию стоимости.";
inline constexpr std::string_view kCombinedStarted = "Начато решение задачи по комбинированному критерию.";
inline constexpr std::string_view kCombinedFinished = "Окончено решение задачи по комбинированному критерию.";
// The directive's closing lines: the task solved, and the results line in three
// parts (the file's name between them).
inline constexpr std::string_view kTaskSolved = "   Задача решена.";
inline constexpr std::string_view kResultsBefore = "   Результаты записаны в файл \"";
inline constexpr std::string_view kResultsAfter = "\".";
// The refusals' reasons.
inline constexpr std::string_view kImpossible = "Решение задачи невозможно из-за ";
inline constexpr std::string_view kUnbalanced = "несбалансированности ресурсов и потребностей.";

// A run's outcome line: stopped by the user, or ended by itself.
std::string Outcome(const SolveState& s, std::string_view criterionText);

// The results file of a base name.
inline std::string ResultsName(const std::string& base) { return base + ".rez"; }

// One size of the task above its array limit, in the words of its two lines on the
// screen: kImpossible, `what`, `because`; then the remedy `increase`, `value`, ".".
struct Oversize {
  std::string what;      // " m > M_max"
  std::string because;   // ", так как  m=21, а M_max=20."
  std::string increase;  // "   Необходимо увеличить M_max до "
  std::string value;     // "21"
};
// The sizes above M_max and N_max (M first); none when the task fits.
std::vector<Oversize> Oversizes(int M, int N);

// A size above its limit in one line, as the command line says it.
std::string OversizeRefusal(const Oversize& o);

// Reads the task after its sizes M and N (both read already): A, B and CT into
// `s` (its other fields cleared), as the solve reads them. files::FormatError when
// an element is missing or not a number, a size is below 1 or a resource or a need
// is not above 0.
void ReadTask(ElementReader& src, const std::string& name, int16_t M, int16_t N, SolveState& s);

// The sums of A and B agree (taken in full, so totals above 32767 cannot wrap into
// a false balance).
bool Balanced(const SolveState& s);

// What a solve tells the front-end that drives it, in the order it happens.
class SolveFront {
 public:
  virtual ~SolveFront() = default;

  // The sizes read from the file, before any check.
  virtual void SizesRead(int16_t M, int16_t N) = 0;
  // Refusals: the task is not solved and no results file is written.
  virtual void TooLarge(const std::vector<Oversize>& sizes) = 0;
  virtual void Unbalanced() = 0;
  // Criteria 1 and 2 with the chains asked for: whether the display can be given
  // (it may turn `visualize` off); false refuses the task.
  virtual bool DisplayAllowed(const SolveState& s, bool& visualize) = 0;

  // The runs. `View` shows each solver's steps and polls for a stop.
  virtual RunView& View() = 0;
  // The first line of the runs: kTimeStarted, kCostStarted or kCombinedStarted.
  virtual void Started(int criterion) = 0;
  // A single criterion: its run ended with the outcome line `outcome`.
  virtual void SingleFinished(const SolveState& s, const std::string& outcome, bool visualize) = 0;
  // The combined criterion: run `n` (1 to 3) starts (kCostStarted or
  // kTimeStarted), and ends with `outcome`; then all of them have ended.
  virtual void CombinedRunStarted(int n, std::string_view started) = 0;
  virtual void CombinedRunFinished(int n, const std::string& outcome) = 0;
  virtual void CombinedFinished() = 0;
};

// Solves the task of <base>.isx by `criterion` (1 to 3), the chains shown when
// `visualize` (criteria 1 and 2), into <base>.rez through a temporary file that
// takes the results' name only when every plan is written. `s` is the working
// state. True when the results file was written,
// false when a check refused the task. files::FileError (files::FormatError for a
// file that does not hold the task) when the file cannot be read or written.
bool SolveTaskFile(const std::string& base, int criterion, bool visualize, SolveState& s, SolveFront& front);

// The plan reports: the heading line, the run, the plan lines and the value line;
// the plan's value (without the sign factor) is left in s.T.
void TimeReport(SolveState& s, RunView& view, files::TextWriter& rez);
void CostReport(SolveState& s, RunView& view, files::TextWriter& rez);

}  // namespace transport
