// trasset export DB --format geojson|graphml, trasset import FILE DB [--replace] and
// the same as sorvata2 export network ... and sorvata2 import network ....
#include "apps/cli/cli.h"
#include "network/exchange.h"

namespace cli {

// Checks the words of the network export and import commands and passes them to the network batch
// functions. Export needs one database name and a format, import needs a file and then a database
// name; anything else throws ArgumentError before the network code is called.
int ExportNetworkCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const Options o = ParseOrRefuse(words, {{"--format", true}});
  const std::string database = OnePositional(o, "имя файла базы данных");
  const std::string* format = o.Value("--format");
  if (!format) throw ArgumentError{"не указан параметр --format (geojson или graphml)"};
  if (*format != "geojson" && *format != "graphml")
    throw ArgumentError{"неизвестный формат \"" + *format + "\": допустимы geojson и graphml"};
  // The check above leaves just two spellings, so whatever is not "geojson" is GraphML here; a
  // further format would have to change both places.
  return network::ExportNetworkBatch(
      batch, database, *format == "geojson" ? network::ExchangeFormat::GeoJson : network::ExchangeFormat::GraphML);
}

int ImportNetworkCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const Options o = ParseOrRefuse(words, {{"--replace", false}});
  if (o.positional.size() < 2) throw ArgumentError{"нужны два имени: файл GraphML и файл базы данных"};
  if (o.positional.size() > 2) throw ArgumentError{"лишний аргумент \"" + o.positional[2] + "\""};
  return network::ImportNetworkBatch(batch, o.positional[0], o.positional[1], o.Has("--replace"));
}

}  // namespace cli
