// trasset solve DB ... and sorvata2 solve network DB ...: directive 1 on the
// database file, then task 1 (the maximum connected flow) or, with --routes, task 2
// (the shortest routes) of directive 7. The outcome lines are described at
// network::SolveNetworkBatch.
#include <climits>

#include "apps/cli/cli.h"
#include "network/network.h"

namespace cli {

namespace {

// The value of a whole-number option that must be given.
long RequiredInteger(const Options& o, std::string_view name) {
  const std::string* text = o.Value(name);
  if (!text) throw ArgumentError{"не указан параметр " + std::string(name)};
  const std::optional<long> v = ParseInteger(*text, INT_MIN, INT_MAX);
  if (!v) throw ArgumentError{"значение параметра " + std::string(name) + " \"" + *text + "\" не целое число"};
  return *v;
}

}  // namespace

int SolveNetworkCommand(const std::vector<std::string>& words, kit::Batch& batch) {
  const Options o = ParseOrRefuse(words, {{"--source", true},
                                          {"--sink", true},
                                          {"--relays", true},
                                          {"--kinds", true},
                                          {"--routes", false},
                                          {"--exact", false}});
  network::TaskRequest rq;
  rq.database = OnePositional(o, "имя файла базы данных");
  rq.routes = o.Has("--routes");
  if (rq.routes && (o.Has("--relays") || o.Has("--kinds")))
    throw ArgumentError{"параметры --relays и --kinds не задаются вместе с --routes"};
  if (rq.routes && o.Has("--exact")) throw ArgumentError{"параметр --exact не задается вместе с --routes"};
  rq.exact = o.Has("--exact");
  rq.source = RequiredInteger(o, "--source");
  rq.sink = RequiredInteger(o, "--sink");
  if (!rq.routes) {
    rq.relays = RequiredInteger(o, "--relays");
    if (const std::string* text = o.Value("--kinds")) {
      std::vector<int16_t> kinds;
      if (const std::string why = network::ParseFlowKinds(*text, kinds); !why.empty())
        throw ArgumentError{"--kinds: " + why};
      rq.kinds = std::move(kinds);
    }
  }
  return network::SolveNetworkBatch(batch, rq);
}

}  // namespace cli
