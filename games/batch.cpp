// Directive 3 driven from the command line: the same checks, the same solve and
// files, the outcome as plain lines.
#include "kit/batch.h"

#include "games/game_program.h"
#include "games/games.h"

namespace games {

int SolveGameBatch(kit::Batch& batch, const std::string& base) {
  if (const std::string why = kit::Batch::ReadableFileRefusal(base + ".isx"); !why.empty()) return batch.Refuse(why);
  if (const std::string why = WorkingFileRefusal(base); !why.empty()) return batch.Refuse(why);
  const GameSource src = ReadGameFile(base);
  if (const std::string why = SizeRefusal(base, src); !why.empty()) return batch.Refuse(why);
  if (!SolveGameInto(base, src)) {
    batch.Refuse(kNoOptimumText);
    return kit::kNoSolution;
  }
  batch.Line(kSolvedText);
  batch.Line({{kResultsLead, 0}, {"\"" + base + ".rez\".", 0}});
  return kit::kSolved;
}

}  // namespace games
