// The transport task exported and imported from the command line: the task read
// and checked as the solve reads it, the standard files written beside it, and a
// CSV table read back into a source-data file through the program's own writer.
#include "kit/batch.h"
#include "platform/files/exchange_text.h"
#include "transport/exchange.h"
#include "transport/solve_task.h"
#include "transport/transport.h"

namespace transport {

namespace {

// The largest CSV table an import reads: 21 records of 22 fields, with room for
// blanks and long decimals.
constexpr size_t kCsvMax = 1 << 20;

}  // namespace

int ExportTransportBatch(kit::Batch& batch, const std::string& base, std::string_view format) {
  const bool lp = format == "lp";
  // The name the solve's file question checks.
  const std::string name = files::Utf8Prefix(base + ".isx", kTaskNameMax);
  if (const std::string why = kit::Batch::ReadableFileRefusal(name); !why.empty()) return batch.Refuse(why);
  ElementReader src(name);
  const int16_t M = src.ReadInt();
  const int16_t N = src.ReadInt();
  if (const std::vector<Oversize> sizes = Oversizes(M, N); !sizes.empty()) {
    for (const Oversize& o : sizes) batch.Refuse(OversizeRefusal(o));
    return kit::kRefused;
  }
  SolveState s;
  ReadTask(src, name, M, N, s);
  // The cost criterion solves balanced tasks only; the linear program of another
  // would not be the one the program solves.
  if (lp && !Balanced(s)) return batch.Refuse(std::string(kImpossible) + std::string(kUnbalanced));
  const TransportTask t = TaskOf(s);

  const std::string target = base + (lp ? ".lp" : ".csv");
  std::string text;
  if (lp) {
    const glpk::Messages quiet;
    try {
      const glpk::Problem p = TaskCostLp(t, base);
      text = glpk::Write(p.get(), glpk::Format::CplexLp);
    } catch (const glpk::Fault& fault) {
      return batch.Refuse(std::string("Задача не записана: ") + fault.what());
    }
  } else {
    text = TaskCsv(t);
  }
  files::WriteExport(target, text);
  batch.Line("Записан файл " + target);
  if (!src.AtEnd()) batch.Line("Строки файла " + name + " после элементов задачи не перенесены.");
  return kit::kSolved;
}

int ImportTransportBatch(kit::Batch& batch, const std::string& file, const std::string& base, bool replace) {
  if (const std::string why = kit::Batch::ReadableFileRefusal(file); !why.empty()) return batch.Refuse(why);
  const std::string target = files::Utf8Prefix(base + ".isx", kTaskNameMax);
  if (const std::string why = files::ExistingTargetRefusal(target, replace); !why.empty()) return batch.Refuse(why);
  std::string text;
  files::ReadWhole(file, text, kCsvMax);
  TransportTask t;
  std::string error;
  if (!ParseTaskCsv(text, t, error)) return batch.Refuse(file + ": " + error);
  const std::vector<std::string> lines = TaskFileLines(t);
  // The file holds 11 significant digits of each CT; say where that changed a value.
  int rounded = 0;
  for (size_t k = 0; k < t.CT.size(); ++k) {
    const std::string& line = lines[static_cast<size_t>(2 + t.M + t.N) + k];
    double back = 0;
    files::ValReal(std::string_view(line).substr(line.find_first_not_of(' ')), back);
    if (back != t.CT[k]) ++rounded;
  }
  files::WriteImport(target, lines);
  batch.Line("Записан файл " + target);
  if (rounded > 0) batch.Line("Округлено до 11 значащих цифр элементов CT[i,j]: " + std::to_string(rounded) + ".");
  long supply = 0, demand = 0;
  for (int16_t a : t.A) supply += a;
  for (int16_t b : t.B) demand += b;
  if (supply != demand)
    batch.Line("Сумма ресурсов A (" + std::to_string(supply) + ") не равна сумме потребностей B (" +
               std::to_string(demand) + "): решение такой задачи будет отклонено.");
  return kit::kSolved;
}

}  // namespace transport
