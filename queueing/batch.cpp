// Directive 3 driven from the command line: the same evaluation and files, the
// outcome as plain lines, a refused evaluation's reason on standard error.
#include "kit/batch.h"

#include "platform/files/exchange_text.h"
#include "queueing/program.h"
#include "queueing/queueing.h"
#include "queueing/source_file.h"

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
    RemoveRefusedResults(results);
    return kit::kNoSolution;
  }
  WriteResults(results, q, ev);
  batch.Line(kSolvedText);
  batch.Line({{kResultsLead, 0}, {results, 0}, {"\".", 0}});
  return kit::kSolved;
}

int ExportQueueingBatch(kit::Batch& batch, const std::string& base) {
  const std::string name = base + ".isx";
  if (const std::string why = kit::Batch::ReadableFileRefusal(name); !why.empty()) return batch.Refuse(why);
  const QueueParams q = ReadSourceFile(name);
  const Evaluation ev = EvaluateSystem(q);
  if (ev.outcome != Outcome::kOk) {
    for (const std::string& line : RefusalLines(q, ev.outcome)) batch.Refuse(line);
    return kit::kNoSolution;
  }
  const std::string target = base + ".csv";
  files::WriteExport(target, ResultsCsv(ev));
  batch.Line("Записан файл " + target);
  return kit::kSolved;
}

}  // namespace queueing
