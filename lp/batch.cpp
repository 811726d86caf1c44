// Directive 3 driven from the command line: the same checks, the same solve and
// files, the outcome as plain lines.
#include "kit/batch.h"

#include <stdexcept>

#include "lp/exact.h"
#include "lp/exchange.h"
#include "lp/lp.h"
#include "lp/lp_program.h"
#include "lp/simplex/work_lock.h"
#include "platform/files/exchange_text.h"

namespace lp {

namespace {

// The capacity end of the dialogue: the solve stops, no results file is written.
struct CapacityEnd {};

// Refusals return before the solve starts, except the capacity end, which comes out of it. The
// results file, the ranges file and the exact optimum then follow in that order. A FileError
// outside the ranges check is not caught here and goes to the caller.
int SolveBatch(kit::Batch& batch, const std::string& base, Edition ed, SolveExtras extras) {
  const std::string fileName = base + ".isx";
  if (const std::string why = kit::Batch::ReadableFileRefusal(fileName); !why.empty()) return batch.Refuse(why);
  // The directory's working files are this command's until it ends: the solve, the
  // ranges file and the exact optimum's second reading of the source included.
  // Another solve holding them is a FileError: its message, and the refusal's status.
  const files::WorkLock lock = simplex::LockWorkFiles();
  // Asked with the lock already held; a refusal here gives the lock up on return.
  if (const std::string why = SolveRefusal(fileName, base, ed); !why.empty()) return batch.Refuse(why);

  const std::string rangesName = base + ".ranges.csv";
  if (extras.ranges) {
    // Looked at before the solve writes anything, so that a refusal changes no file.
    try {
      files::CheckExportWritable(rangesName);
    } catch (const files::FileError& e) {
      // Caught here so that an unwritable ranges file ends as a refusal, with the solve not begun.
      return batch.Refuse(e.what());
    }
  }
  SolveHooks hooks;
  // Throwing is how the hook leaves SolveLP from the inside: control unwinds to the catch below,
  // so nothing after the solve runs and rep is not read.
  hooks.onCapacityFull = [] { throw CapacityEnd{}; };
  hooks.sensitivity = extras.ranges;
  SolveReport rep;
  try {
    rep = SolveLP(base, ed, hooks);
  } catch (const CapacityEnd&) {
    return batch.Refuse("Увеличение количества ограничений невозможно! Результаты не записаны.");
  }
  // Set by the simplex outcome alone. Missing ranges or a disagreeing exact optimum add lines but
  // leave the status as it is.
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
  // Printed for an unsolvable problem too, since only the capacity end skips this point.
  batch.Line("   Результаты решения записаны в файл \"" + base + ".rez\".");
  if (extras.ranges) {
    // The ranges are tested before the status, so each branch below explains an absence: an
    // optimal status without ranges means the basis could not be inverted, not that there is no
    // solution.
    if (rep.ranges) {
      files::WriteExport(rangesName, RangesText(rep));
      batch.Line("Диапазоны устойчивости решения записаны в файл \"" + rangesName + "\".");
    } else if (rep.status == simplex::kOptimal) {
      batch.Line("Диапазоны устойчивости не записаны: базис решения не удалось обратить.");
    } else if (rep.status == simplex::kInfeasible || rep.status == simplex::kUnbounded) {
      batch.Line("Диапазоны устойчивости не записаны: задача решения не имеет.");
    } else {
      batch.Line("Диапазоны устойчивости не записаны: решение не найдено.");
    }
  }
  // Example: if the solve gives L=5 and GLPK proves 7, the second line reports the disagreement
  // and the command still returns kSolved.
  if (extras.exact) {
    // The source the solve has just read and checked, read again for GLPK.
    files::TextReader again;
    {
      std::string text;
      files::ReadWhole(rep.source, text, files::kLpSourceMax);
      again = files::TextReader::FromString(std::move(text), fileName);
    }
    const ExactOutcome exact = SolveExact(ReadSourceProblem(again, ed), ed);
    // An interrupted solve is passed as approximate, which changes only how the agreement line
    // names the answer.
    for (const std::string& line :
         ExactLines(exact, {.status = rep.status, .L = rep.L, .approximate = rep.interrupted, .edition = ed}))
      batch.Line(line);
  }
  return status;
}

// Only the conversion sits inside the try: an error while reading the source goes to the caller,
// and one from ExportText becomes a refusal before any output file is opened.
int ExportBatch(kit::Batch& batch, const std::string& base, Edition ed, ExchangeFormat format) {
  const std::string fileName = base + ".isx";
  if (const std::string why = kit::Batch::ReadableFileRefusal(fileName); !why.empty()) return batch.Refuse(why);
  files::TextReader in(fileName, files::kLpSourceMax);
  const SourceProblem problem = ReadSourceProblem(in, ed);
  const bool mps = format == ExchangeFormat::Mps;
  ExportResult r;
  try {
    r = ExportText(problem, ed, format, base);
  } catch (const std::runtime_error& e) {
    return batch.Refuse(std::string("Задача не записана: ") + e.what());
  }
  const std::string outName = base + (mps ? ".mps" : ".lp");
  files::TempFile tmp("prom");
  tmp.Out().Write(r.text);
  // An export already under this name is replaced without asking, unlike an import, which needs
  // the replace flag.
  tmp.Commit(outName, true);
  batch.Line("Записан файл " + outName);
  // Example: a maximum of L=40 appears in the MPS file as a minimum of -40.
  if (mps)
    batch.Line("Целевая функция в файле " + outName + " равна -L: ее минимум - это максимум L с обратным знаком.");
  if (r.constantAsComment)
    batch.Line("Постоянная линейной формы записана в файл " + outName +
               " только комментарием: формат LP ее не хранит.");
  if (r.rounded)
    batch.Line("Числа в файле " + outName + " округлены: формат MPS хранит число не более чем в 12 знаках.");
  return kit::kSolved;
}

// The input name and the base are independent: importing "a.mps" with base "b" writes "b.isx".
// Both the existing target and the text are judged before the working file is opened, so a refusal
// leaves the target untouched.
int ImportBatch(kit::Batch& batch, const std::string& file, const std::string& base, Edition ed, bool replace) {
  if (const std::string why = kit::Batch::ReadableFileRefusal(file); !why.empty()) return batch.Refuse(why);
  const std::string target = base + ".isx";
  // Kept for Commit as well, which is told to replace only if the target was already there at this
  // check.
  const bool existed = files::Exists(target);
  if (existed && !replace)
    return batch.Refuse("Файл \"" + target + "\" уже есть; чтобы заменить его, укажите --replace.");
  std::string text;
  files::ReadWhole(file, text, files::kLpSourceMax);
  const ImportResult r = ImportText(text, file, ed);
  if (!r.refusal.empty()) return batch.Refuse(r.refusal);
  files::TempFile tmp(kit::kWorkingInput);
  for (const std::string& line : SourceLines(r.problem, ed)) tmp.Out().WriteLine(line);
  tmp.Commit(target, existed);
  batch.Line("Записан файл " + target);
  for (const std::string& line : r.report) batch.Out() << line << '\n';
  return kit::kSolved;
}

}  // namespace

int ExportLPBatch(kit::Batch& batch, const std::string& base, ExchangeFormat format) {
  return ExportBatch(batch, base, Edition::Suite, format);
}

int ExportPlanikaBatch(kit::Batch& batch, const std::string& base, ExchangeFormat format) {
  return ExportBatch(batch, base, Edition::Planika, format);
}

int ImportLPBatch(kit::Batch& batch, const std::string& file, const std::string& base, bool replace) {
  return ImportBatch(batch, file, base, Edition::Suite, replace);
}

int ImportPlanikaBatch(kit::Batch& batch, const std::string& file, const std::string& base, bool replace) {
  return ImportBatch(batch, file, base, Edition::Planika, replace);
}

int SolveLPBatch(kit::Batch& batch, const std::string& base, SolveExtras extras) {
  return SolveBatch(batch, base, Edition::Suite, extras);
}

// The edition is the only difference from the Suite entry, but it changes the problem: the exact
// check takes each Planika row as an equation, where Suite rows are inequalities.
int SolvePlanikaBatch(kit::Batch& batch, const std::string& base, SolveExtras extras) {
  return SolveBatch(batch, base, Edition::Planika, extras);
}

}  // namespace lp
