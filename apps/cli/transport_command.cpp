// sorvata2 solve transport BASE --criterion 1|2|3.
#include "apps/cli/cli.h"
#include "transport/transport.h"

namespace cli {

int SolveTransportCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const Options o = ParseOrRefuse(words, {{"--criterion", true}});
  const std::string base = OnePositional(o, "базовое имя файла исходных данных");
  const std::string* value = o.Value("--criterion");
  if (!value) throw ArgumentError{"не указан критерий (--criterion 1, 2 или 3)"};
  const std::optional<long> criterion = ParseInteger(*value, 1, 3);
  if (!criterion) throw ArgumentError{"критерий \"" + *value + "\" ошибочен: допустимы 1, 2 и 3"};
  return transport::SolveTransportBatch(batch, base, static_cast<int>(*criterion));
}

}  // namespace cli
