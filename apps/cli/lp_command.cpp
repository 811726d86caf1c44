// sorvata2 solve lp BASE and planika solve BASE.
#include "apps/cli/cli.h"
#include "lp/lp.h"

namespace cli {

namespace {

// Reads the words of the LP solve commands into a base name and two flags, then starts the batch
// solver. SolveLPCommand and SolvePlanikaCommand parse alike and differ only in the lp function
// they call, whose result they return as the exit status.
struct SolveWords {
  std::string base;
  lp::SolveExtras extras;
};

SolveWords ParseSolveWords(const std::vector<std::string>& words) {
  const Options o = ParseOrRefuse(words, {{"--ranges", false}, {"--exact", false}});
  return {OnePositional(o, "базовое имя файла исходных данных"),
          {.ranges = o.Has("--ranges"), .exact = o.Has("--exact")}};
}

}  // namespace

int SolveLPCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const SolveWords w = ParseSolveWords(words);
  return lp::SolveLPBatch(batch, w.base, w.extras);
}

int SolvePlanikaCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const SolveWords w = ParseSolveWords(words);
  return lp::SolvePlanikaBatch(batch, w.base, w.extras);
}

}  // namespace cli
