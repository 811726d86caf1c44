// sorvata2 solve games BASE.
#include "apps/cli/cli.h"
#include "games/games.h"

namespace cli {

int SolveGamesCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  return games::SolveGameBatch(batch, OnlyBaseName(words));
}

}  // namespace cli
