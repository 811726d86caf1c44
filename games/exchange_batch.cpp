// The payoff matrix exported and imported from the command line in the
// strategic-form game text (games/nfg.h): the matrix read and checked as the solve
// reads it, and a game read back into a payoff-matrix file through the program's
// own writer.
#include "games/game_program.h"
#include "games/games.h"
#include "games/nfg.h"
#include "kit/batch.h"
#include "platform/files/exchange_text.h"

namespace games {

int ExportGameBatch(kit::Batch& batch, const std::string& base) {
  const std::string name = base + ".isx";
  if (const std::string why = kit::Batch::ReadableFileRefusal(name); !why.empty()) return batch.Refuse(why);
  const GameSource src = ReadGameFile(base);
  if (const std::string why = SizeRefusal(base, src); !why.empty()) return batch.Refuse(why);
  MatrixGame g;
  g.M = src.M;
  g.N = src.N;
  const size_t elements = static_cast<size_t>(g.M) * static_cast<size_t>(g.N);
  g.C.assign(src.values.begin(), src.values.begin() + static_cast<long>(elements));
  const std::string target = base + ".nfg";
  files::WriteExport(target, GameNfg(base, g));
  batch.Line("Записан файл " + target);
  if (src.values.size() > elements)
    batch.Line("Значения файла " + name + " после элементов матрицы (" + std::to_string(src.values.size() - elements) +
               ") не перенесены.");
  return kit::kSolved;
}

int ImportGameBatch(kit::Batch& batch, const std::string& file, const std::string& base, bool replace) {
  if (const std::string why = kit::Batch::ReadableFileRefusal(file); !why.empty()) return batch.Refuse(why);
  const std::string target = base + ".isx";
  if (const std::string why = files::ExistingTargetRefusal(target, replace); !why.empty()) return batch.Refuse(why);
  std::string text;
  // Two payoffs of some twenty characters for each of the most outcomes the solve takes.
  files::ReadWhole(file, text, 2 * files::kGameSourceMax);
  MatrixGame g;
  std::string error;
  if (!ParseNfg(text, g, error)) return batch.Refuse(file + ": " + error);
  const std::vector<std::string> lines = GameSourceLines(g.M, g.N, g.C);
  // The file holds 11 significant digits of each payoff; say where that changed one.
  long rounded = 0;
  for (size_t k = 0; k < g.C.size(); ++k) {
    const std::string& line = lines[k + 2];
    double back = 0;
    files::ValReal(std::string_view(line).substr(line.find_first_not_of(' ')), back);
    if (back != g.C[k]) ++rounded;
  }
  files::WriteImport(target, lines);
  batch.Line("Записан файл " + target);
  if (rounded > 0) batch.Line("Округлено до 11 значащих цифр элементов C[i,j]: " + std::to_string(rounded) + ".");
  return kit::kSolved;
}

}  // namespace games
