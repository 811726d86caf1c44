// Directive 3 driven from the command line: the same evaluation and files, the
// outcome as plain lines, a refused evaluation's reason on standard error.
#include "kit/batch.h"

#include "queueing/program.h"
#include "queueing/queueing.h"

namespace queueing {

int EvaluateQueueingBatch(kit::Batch& batch, const std::string& base) {
  const std::string name = base + ".isx";
  if (const std::string why = kit::Batch::ReadableFileRefusal(name); !why.empty()) return batch.Refuse(why);
  const QueueParams q = ReadSourceFile(name);
  batch.Line({{kSolvingLead, 0}, {name, 0}, {"\".", 0}});

  const std::string results = ResultsName(base);
  const Evaluation ev = EvaluateSystem(q);
  if (ev.outcome != Outcome::kOk) {
    for (const std::string& line : RefusalLines(q, ev.outcome)) batch.Refuse(line);
    // As on the screen: no results of that name are left behind.
    files::Remove(results);
    return kit::kNoSolution;
  }
  WriteResults(results, q, ev);
  batch.Line(kSolvedText);
  batch.Line({{kResultsLead, 0}, {results, 0}, {"\".", 0}});
  return kit::kSolved;
}

}  // namespace queueing
