// Directive 3 driven from the command line: the same checks, the same solve and
// files, the outcome as plain lines.
#include "kit/batch.h"

#include "lp/lp.h"
#include "lp/lp_program.h"

namespace lp {

namespace {

// The capacity end of the dialogue: the solve stops, no results file is written.
struct CapacityEnd {};

int SolveBatch(kit::Batch& batch, const std::string& base, Edition ed) {
  const std::string fileName = base + ".isx";
  if (const std::string why = kit::Batch::ReadableFileRefusal(fileName); !why.empty()) return batch.Refuse(why);
  if (const std::string why = SolveRefusal(fileName, base, ed); !why.empty()) return batch.Refuse(why);

  SolveHooks hooks;
  hooks.onCapacityFull = [] { throw CapacityEnd{}; };
  SolveReport rep;
  try {
    rep = SolveLP(base, ed, hooks);
  } catch (const CapacityEnd&) {
    return batch.Refuse("Увеличение количества ограничений невозможно! Результаты не записаны.");
  }
  int status = kit::kSolved;
  if (rep.status == simplex::kOptimal) {
    batch.Line("   Решение задачи закончено.");
    if (const char* why = CutStopText(rep.stop)) batch.Line(why);
  } else {
    const auto [lead, verdict] = NoSolutionText(rep.status);
    batch.Line(std::string(lead) + verdict + ".");
    status = kit::kNoSolution;
  }
  if (rep.counts.NI > 0) {
    batch.Line("   Количество исполненных итераций - " + files::Int(rep.KI) + ".");
    batch.Line("   Максимальное количество ограничений - " + files::Int(rep.maxRows) + ".");
  }
  batch.Line("   Результаты решения записаны в файл \"" + base + ".rez\".");
  return status;
}

}  // namespace

int SolveLPBatch(kit::Batch& batch, const std::string& base) { return SolveBatch(batch, base, Edition::Suite); }

int SolvePlanikaBatch(kit::Batch& batch, const std::string& base) { return SolveBatch(batch, base, Edition::Planika); }

}  // namespace lp
