// Directive 3 driven from the command line: the same checks, runs and results file
// as the dialogue, the chains never shown and no run ever stopped, the outcome as
// plain lines.
#include "kit/batch.h"

#include <string>
#include <vector>

#include "transport/solve_task.h"
#include "transport/transport.h"

namespace transport {

namespace {

// The solve told as the lines that the screen shows once the runs have ended; a
// refusal kept for standard error.
class BatchFront : public SolveFront {
 public:
  explicit BatchFront(kit::Batch& batch) : batch_(batch) {}

  void SizesRead(int16_t, int16_t) override {}
  // A message a size: the reason and the remedy.
  void TooLarge(const std::vector<Oversize>& sizes) override {
    for (const Oversize& o : sizes) refusal_.push_back(OversizeRefusal(o));
  }
  void Unbalanced() override { refusal_.push_back(std::string(kImpossible) + std::string(kUnbalanced)); }
  // The batch never asks for the chains.
  bool DisplayAllowed(const SolveState&, bool& visualize) override {
    visualize = false;
    return true;
  }

  // Shows nothing and reports no key: a run always ends by itself.
  RunView& View() override { return view_; }
  void Started(int) override {}
  void SingleFinished(const SolveState&, const std::string& outcome, bool) override { batch_.Line(outcome); }
  void CombinedRunStarted(int, std::string_view) override {}
  void CombinedRunFinished(int, const std::string& outcome) override { batch_.Line(outcome); }
  void CombinedFinished() override { batch_.Line(kCombinedFinished); }

  // The refusal's messages on standard error: kit::kRefused.
  int Refuse() const {
    for (const std::string& message : refusal_) batch_.Refuse(message);
    return kit::kRefused;
  }

 private:
  kit::Batch& batch_;
  RunView view_;
  std::vector<std::string> refusal_;
};

}  // namespace

int SolveTransportBatch(kit::Batch& batch, const std::string& base, int criterion) {
  if (criterion < kByTimeCriterion || criterion > kCombinedCriterion)
    return batch.Refuse("Критерий " + files::Int(criterion) + " не предусмотрен: допустимы 1, 2 и 3.");
  // The name the dialogue's file question checks.
  const std::string fileName = files::Utf8Prefix(base + ".isx", kTaskNameMax);
  if (const std::string why = kit::Batch::ReadableFileRefusal(fileName); !why.empty()) return batch.Refuse(why);

  BatchFront front(batch);
  SolveState s;
  if (!SolveTaskFile(base, criterion, false, s, front)) return front.Refuse();
  batch.Line(kTaskSolved);
  batch.Line(std::string(kResultsBefore) + ResultsName(base) + std::string(kResultsAfter));
  return kit::kSolved;
}

}  // namespace transport
