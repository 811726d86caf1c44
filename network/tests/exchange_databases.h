// Databases for the tests of the exchange formats, each as the program's writer
// writes it (CR LF line ends): what the export and the import must carry whole.
#pragma once
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "network/netdb.h"
#include "network/netfile.h"
#include "testing/file_helpers.h"

namespace nettest {

struct ExchangeNode {
  int number;
  double lat, lon;
  int marker;
};
struct ExchangeLine {
  int start, end, display;
  std::vector<std::pair<int, int>> groups;  // kind, count
};
struct ExchangeCase {
  const char* name;
  std::vector<ExchangeNode> nodes;  // in the order of the file
  std::vector<ExchangeLine> lines;
};

// The database file's text with the nodes, lines and groups in the order given.
inline std::string DatabaseText(const ExchangeCase& c) {
  network::NetDatabase db;
  // The writer writes the lists from their heads: built from the end.
  for (auto n = c.nodes.rbegin(); n != c.nodes.rend(); ++n) {
    network::NetNode* p = db.AddNode(int16_t(n->number));
    p->Lat = n->lat;
    p->Lon = n->lon;
    p->Marker = int16_t(n->marker);
  }
  for (auto l = c.lines.rbegin(); l != c.lines.rend(); ++l) {
    network::NetLine* p = db.AddLine(db.FindNumber(l->start), db.FindNumber(l->end));
    p->Display = int16_t(l->display);
    for (auto g = l->groups.rbegin(); g != l->groups.rend(); ++g)
      network::NetDatabase::AddGroup(p, int16_t(g->first), int16_t(g->second));
  }
  std::string text;
  for (const std::string& s : network::FormatDatabase(db)) text += s + "\r\n";
  return text;
}

// A real network: the twelve nodes and seventeen lines of the example in docs/.
inline std::string Seti12Text() {
  network::NetDatabase db;
  network::ParseDatabase(testsupport::ReadFile(std::filesystem::path(SORVATA_SOURCE_TREE) / "docs" / "seti12"), db);
  std::string text;
  for (const std::string& s : network::FormatDatabase(db)) text += s + "\r\n";
  return text;
}

inline std::vector<std::pair<int, int>> ManyGroups(int n) {
  std::vector<std::pair<int, int>> g;
  for (int k = 1; k <= n; ++k) g.push_back({k * 7 % 31 + 1, k});
  return g;
}

inline const std::vector<ExchangeCase>& ExchangeCases() {
  static const std::vector<ExchangeCase> cases = {
      {"one_node", {{1, 55.4530, 37.3700, 0}}, {}},
      {"south_and_west",
       {{3, -33.2700, -70.3900, 4}, {1, -0.3000, -0.0015, 3}, {2, 0.0000, 0.0000, 0}, {4, -54.4812, -179.5959, 0}},
       {{3, 1, 0, {{1, 30}}}, {2, 4, 1, {{2, 6}, {1, 4}}}}},
      {"several_groups_a_line",
       {{5, 59.5700, 30.1900, 0}, {2, 55.4530, 37.3700, 4}, {9, 56.0800, 40.2400, 3}},
       {{5, 2, 0, ManyGroups(12)}, {2, 9, 1, ManyGroups(5)}, {9, 5, 0, {}}, {9, 9, 0, {{3, 2}}}}},
      {"largest_values",
       {{32767, 90.0000, 180.0000, 4}, {1, -90.0000, -180.0000, -1}, {16000, 89.5959, -179.5959, 3}},
       {{32767, 1, -32768, {{32767, 32767}, {1, -32768}, {2, 0}}}, {1, 16000, 32767, {{32767, -1}}}}},
  };
  return cases;
}

}  // namespace nettest
