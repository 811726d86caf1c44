// sorvata2 solve games BASE, export games BASE --format nfg and import games
// FILE.nfg BASE [--replace].
#include "apps/cli/cli.h"
#include "games/games.h"

namespace cli {

int SolveGamesCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  return games::SolveGameBatch(batch, OnlyBaseName(words));
}

int ExportGamesCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const Options o = ParseOrRefuse(words, {{"--format", true}});
  const std::string base = OnePositional(o, "базовое имя файла исходных данных");
  RequiredFormat(o, {"nfg"});
  return games::ExportGameBatch(batch, base);
}

int ImportGamesCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const ImportWords w = ParseImportWords(words);
  return games::ImportGameBatch(batch, w.file, w.base, w.replace);
}

}  // namespace cli
