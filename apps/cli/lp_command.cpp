// sorvata2 solve lp BASE and planika solve BASE.
#include "apps/cli/cli.h"
#include "lp/lp.h"

namespace cli {

int SolveLPCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  return lp::SolveLPBatch(batch, OnlyBaseName(words));
}

int SolvePlanikaCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  return lp::SolvePlanikaBatch(batch, OnlyBaseName(words));
}

}  // namespace cli
