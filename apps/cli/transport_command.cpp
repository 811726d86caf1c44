// sorvata2 solve transport BASE --criterion 1|2|3, export transport BASE --format
// csv|lp and import transport FILE.csv BASE [--replace].
#include "apps/cli/cli.h"
#include "transport/transport.h"

namespace cli {

// Turns the words of the transport commands into checked arguments for the transport batch
// functions. Solving needs a base name and a criterion, exporting a base name and a format, while
// importing relies on the shared ParseImportWords. Refusals are thrown as ArgumentError before the
// transport code is entered.
int SolveTransportCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const Options o = ParseOrRefuse(words, {{"--criterion", true}});
  const std::string base = OnePositional(o, "базовое имя файла исходных данных");
  const std::string* value = o.Value("--criterion");
  if (!value) throw ArgumentError{"не указан критерий (--criterion 1, 2 или 3)"};
  // Text that is no integer and a number outside 1..3 both come back empty, so "4" and "x" get the
  // same refusal.
  const std::optional<long> criterion = ParseInteger(*value, 1, 3);
  if (!criterion) throw ArgumentError{"критерий \"" + *value + "\" ошибочен: допустимы 1, 2 и 3"};
  return transport::SolveTransportBatch(batch, base, static_cast<int>(*criterion));
}

int ExportTransportCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const Options o = ParseOrRefuse(words, {{"--format", true}});
  const std::string base = OnePositional(o, "базовое имя файла исходных данных");
  return transport::ExportTransportBatch(batch, base, RequiredFormat(o, {"csv", "lp"}));
}

int ImportTransportCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const ImportWords w = ParseImportWords(words);
  return transport::ImportTransportBatch(batch, w.file, w.base, w.replace);
}

}  // namespace cli
