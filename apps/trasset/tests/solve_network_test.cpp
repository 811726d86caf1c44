// The network tasks from the command line: trasset solve DB ... and sorvata2 solve
// network DB ..., run as a user runs them (standard input closed, no terminal). The
// totals are held against the solver run in-process on the same file and against
// hand-checked values; the lines printed against the flow's conservation and the
// capacities, and against routes found here by a search of the test's own; every
// run, refused or not, must leave the directory as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "network/netalgo.h"
#include "network/netdb.h"
#include "network/netfile.h"
#include "testing/batch_compare.h"
#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/glpsol.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandRun;
using testsupport::ReadFile;
using testsupport::SplitLines;
using testsupport::WriteFile;
using Words = std::vector<std::string>;

// The two ways in: the standalone program and the suite's solve table.
struct Entry {
  const char* exe;
  Words prefix;
};
const Entry kEntries[] = {{"trasset", {"solve"}}, {"sorvata2", {"solve", "network"}}};

// A database file: "a b kind:count kind:count ..." per line, nodes numbered as they
// appear (written at latitude 50, longitude 30).
std::string Database(const std::vector<int>& nodes, const std::vector<std::string>& lines) {
  std::string s = std::to_string(nodes.size()) + "\r\n";
  for (int n : nodes) s += std::to_string(n) + "   50.0000   30.0000    0\r\n";
  s += "\r\n" + std::to_string(lines.size()) + "\r\n";
  for (const std::string& l : lines) {
    int a = 0, b = 0, used = 0;
    sscanf(l.c_str(), "%d %d%n", &a, &b, &used);
    std::vector<std::pair<int, int>> groups;
    for (const char* p = l.c_str() + used; *p;) {
      int k = 0, c = 0, n = 0;
      if (sscanf(p, " %d:%d%n", &k, &c, &n) != 2) break;
      groups.push_back({k, c});
      p += n;
    }
    const size_t rows = (groups.size() + 4) / 5;
    s += std::to_string(rows) + "  " + std::to_string(a) + "  " + std::to_string(b) + "  0\r\n";
    for (size_t r = 0; r < rows; ++r) {
      const size_t t = std::min<size_t>(5, groups.size() - 5 * r);
      s += std::to_string(t) + " ";
      for (size_t i = 0; i < t; ++i)
        s += " " + std::to_string(groups[5 * r + i].first) + " " + std::to_string(groups[5 * r + i].second);
      s += "\r\n";
    }
  }
  return s;
}

// Lines 1-2 (kind 5, 10 channels), 2-3 (kind 5, 6), and 3-1 (kind 7, 4) entered
// from the sink's side.
const std::string kTriangle = Database({3, 2, 1}, {"1 2 5:10", "2 3 5:6", "3 1 7:4"});
// 1-2-3-4 with 5 channels a line (two relays), and 1-4 with 2.
const std::string kDetour = Database({1, 2, 3, 4}, {"1 2 1:5", "2 3 1:5", "3 4 1:5", "1 4 1:2"});
// Lines 1-2, 2-4, 1-3, 3-4 and 1-4; the same without 1-4; nodes 5 and 6 joined to 1.
const std::string kSquare = Database(
    {1, 2, 3, 4, 5, 6}, {"1 2 1:1", "2 4 1:1", "1 3 1:1", "3 4 1:1", "1 4 1:1", "5 1 1:1", "6 1 1:1", "6 5 1:1"});
const std::string kSquareNoDiagonal = Database({1, 2, 3, 4}, {"1 2 1:1", "2 4 1:1", "1 3 1:1", "3 4 1:1"});
// A single line entered from 5 to 2, node 9 isolated.
const std::string kPair = Database({5, 2, 9}, {"5 2 3:1"});

// A chain of `n` diamonds: 2^n shortest routes of 2n lines from node 1 to the last.
std::string Diamonds(int n) {
  std::vector<int> nodes;
  std::vector<std::string> lines;
  for (int i = 0; i <= 3 * n; ++i) nodes.push_back(i + 1);
  for (int i = 0; i < n; ++i) {
    const int a = 3 * i + 1, up = a + 1, down = a + 2, b = a + 3;
    for (const auto& [x, y] : {std::pair{a, up}, {a, down}, {up, b}, {down, b}})
      lines.push_back(std::to_string(x) + " " + std::to_string(y) + " 1:1");
  }
  return Database(nodes, lines);
}

std::string Seti12() { return ReadFile(fs::path(SORVATA_SOURCE_TREE) / "docs" / "seti12"); }

network::NetDatabase Parsed(const std::string& text) {
  network::NetDatabase db;
  const network::ParseResult r = network::ParseDatabase(text, db);
  EXPECT_TRUE(r.ok) << r.error;
  return db;
}

// What a directory holds: every entry's name, with the bytes of the regular files.
std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> all;
  for (const auto& e : fs::directory_iterator("."))
    all[e.path().filename().string()] = e.is_regular_file() ? ReadFile(e.path()) : std::string("<not a file>");
  return all;
}

class SolveNetwork : public testsupport::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    for (const Entry& e : kEntries) ASSERT_TRUE(testsupport::Built(testsupport::ExecutablePath(e.exe)));
  }
  // The command through one entry; the directory must be left as it was.
  CommandRun Run(const Entry& e, const Words& words) {
    const auto before = Snapshot();
    Words args = e.prefix;
    args.insert(args.end(), words.begin(), words.end());
    CommandRun r = testsupport::RunCommand(testsupport::ExecutablePath(e.exe), args);
    EXPECT_TRUE(r.exit.exited) << e.exe;
    EXPECT_EQ(Snapshot(), before) << e.exe << " changed the directory";
    return r;
  }
};

// --- task 1 -----------------------------------------------------------------------

struct PrintedFlow {
  int a, b;  // the line's start and end
  long flow;
  int from, to;
  long capacity;
};

// The lines after the total; a line not of the documented form fails the test.
std::vector<PrintedFlow> FlowLines(const std::vector<std::string>& out) {
  static const std::regex kLine(
      R"(Линия (-?\d+) - (-?\d+): поток (\d+) \(в направлении от (-?\d+) к (-?\d+)\), емкость (\d+))");
  std::vector<PrintedFlow> lines;
  for (size_t i = 1; i < out.size(); ++i) {
    std::smatch m;
    if (!std::regex_match(out[i], m, kLine)) {
      ADD_FAILURE() << "not a flow line: " << out[i];
      continue;
    }
    lines.push_back(
        {std::stoi(m[1]), std::stoi(m[2]), std::stol(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stol(m[6])});
  }
  return lines;
}

// The maximum flow between two nodes of an undirected network whose lines carry
// `cap` channels each way (augmenting routes by breadth, without a relay limit).
long MaxFlowWithoutLimit(const std::vector<std::tuple<int, int, long>>& lines, int source, int sink) {
  std::map<std::pair<int, int>, long> residual;
  std::map<int, std::set<int>> next;
  for (const auto& [a, b, c] : lines) {
    residual[{a, b}] += c;
    residual[{b, a}] += c;
    next[a].insert(b);
    next[b].insert(a);
  }
  long total = 0;
  for (;;) {
    std::map<int, int> pred{{source, source}};
    std::deque<int> queue{source};
    while (!queue.empty() && !pred.count(sink)) {
      const int y = queue.front();
      queue.pop_front();
      for (int v : next[y])
        if (!pred.count(v) && residual[{y, v}] > 0) pred[v] = y, queue.push_back(v);
    }
    if (!pred.count(sink)) return total;
    long z = LONG_MAX;
    for (int v = sink; v != source; v = pred[v]) z = std::min(z, residual[{pred[v], v}]);
    for (int v = sink; v != source; v = pred[v]) residual[{pred[v], v}] -= z, residual[{v, pred[v]}] += z;
    total += z;
  }
}

// The words of task 1 after the command: the database, the two nodes, the relays
// and, when given, the kinds.
Words FlowWords(const std::string& db, int source, int sink, int relays,
                const std::optional<network::FlowKinds>& kinds) {
  Words words = {
      db, "--source", std::to_string(source), "--sink", std::to_string(sink), "--relays", std::to_string(relays)};
  if (kinds) {
    std::string list;
    for (int16_t k : *kinds) list += (list.empty() ? "" : ",") + std::to_string(k);
    words.insert(words.end(), {"--kinds", list});
  }
  return words;
}

TEST_F(SolveNetwork, MaximumFlowTotalsAndTheLinesThatCarryIt) {
  const struct {
    const char* name;
    std::string db;
    int source, sink, relays;
    std::optional<network::FlowKinds> kinds;  // nothing: every kind of the database
    std::optional<long> handChecked;
  } kCases[] = {
      {"triangle_kind_5", kTriangle, 1, 3, 1, network::FlowKinds{5}, 6},
      {"triangle_kinds_5_7", kTriangle, 1, 3, 1, network::FlowKinds{5, 7}, 10},
      {"triangle_every_kind", kTriangle, 1, 3, 1, std::nullopt, 10},
      {"triangle_no_relay", kTriangle, 1, 3, 0, network::FlowKinds{7, 5}, 4},
      {"triangle_a_kind_no_line_has", kTriangle, 1, 3, 1, network::FlowKinds{9}, 0},
      {"triangle_backwards", kTriangle, 3, 1, 5, std::nullopt, 10},
      {"detour_one_relay", kDetour, 1, 4, 1, std::nullopt, 2},
      {"detour_two_relays", kDetour, 1, 4, 2, std::nullopt, 7},
      {"seti12_1_7", Seti12(), 1, 7, 2, std::nullopt, std::nullopt},
      {"seti12_1_7_kind_1", Seti12(), 1, 7, 9, network::FlowKinds{1}, std::nullopt},
      {"seti12_2_11_no_relay", Seti12(), 2, 11, 0, std::nullopt, 0},
      {"seti12_12_10", Seti12(), 12, 10, 3, network::FlowKinds{2, 1}, std::nullopt},
      {"seti12_11_12_unlimited", Seti12(), 11, 12, 11, std::nullopt, std::nullopt},
      {"seti12_7_4_unlimited_kind_2", Seti12(), 7, 4, 20, network::FlowKinds{2}, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteFile("net.db", c.db);

    // The solver in-process on the same file: its total, its flows, the capacities.
    network::NetDatabase db = Parsed(c.db);
    const network::FlowKinds kinds = c.kinds ? *c.kinds : network::KindsOf(db);
    network::NetNode* source = db.FindNumber(c.source);
    network::NetNode* sink = db.FindNumber(c.sink);
    const long total = long(network::MaxConnectedFlow(db, source, sink, c.relays, kinds));
    if (c.handChecked) {
      EXPECT_EQ(total, *c.handChecked);
    }
    std::vector<std::tuple<int, int, long>> capacities;
    std::vector<std::pair<int, int>> carrying;  // the lines with flow, in list order
    for (const network::NetLine* l = db.Lines; l; l = l->Next) {
      capacities.push_back({l->Start->Number, l->End->Number, long(network::LineCapacity(l, kinds))});
      if (l->Flow != 0) carrying.push_back({l->Start->Number, l->End->Number});
    }
    // With relays enough for any route the flow is the plain maximum flow.
    if (c.relays >= db.CountNodes() - 2) {
      EXPECT_EQ(total, MaxFlowWithoutLimit(capacities, c.source, c.sink));
    }

    for (const Entry& e : kEntries) {
      SCOPED_TRACE(e.exe);
      Words words = FlowWords("net.db", c.source, c.sink, c.relays, c.kinds);
      const CommandRun r = Run(e, words);
      EXPECT_EQ(r.exit.status, 0);
      EXPECT_EQ(r.err, "");
      const std::vector<std::string> out = SplitLines(r.out);
      ASSERT_FALSE(out.empty());
      EXPECT_EQ(out[0], "Максимальный связной поток из узла " + std::to_string(c.source) + " в узел " +
                            std::to_string(c.sink) + " равен " + std::to_string(total));

      const std::vector<PrintedFlow> lines = FlowLines(out);
      std::vector<std::pair<int, int>> printed;
      std::map<int, long> net;  // channels out of a node less channels into it
      for (const PrintedFlow& l : lines) {
        printed.push_back({l.a, l.b});
        EXPECT_TRUE((l.from == l.a && l.to == l.b) || (l.from == l.b && l.to == l.a)) << l.a << "-" << l.b;
        EXPECT_GT(l.flow, 0);
        EXPECT_LE(l.flow, l.capacity) << l.a << "-" << l.b;
        const auto cap = std::find_if(capacities.begin(), capacities.end(),
                                      [&](const auto& t) { return std::get<0>(t) == l.a && std::get<1>(t) == l.b; });
        ASSERT_NE(cap, capacities.end()) << "no line " << l.a << "-" << l.b << " in the database";
        EXPECT_EQ(l.capacity, std::get<2>(*cap)) << l.a << "-" << l.b;
        net[l.from] += l.flow;
        net[l.to] -= l.flow;
      }
      EXPECT_EQ(printed, carrying);
      EXPECT_EQ(net[c.source], total);
      EXPECT_EQ(net[c.sink], -total);
      for (const auto& [node, n] : net)
        if (node != c.source && node != c.sink) {
          EXPECT_EQ(n, 0) << "node " << node << " keeps channels";
        }
    }
  }
}

// --- task 1 with the exact maximum ------------------------------------------------

// The labelling method's second route 6-3-4-1 takes two channels, which uses up 6-3
// and 4-1: 3 in all, where one channel on it leaves room for 6-3-5-1 and 6-7-4-1.
// (Nodes written from 7 down: the labelling method scans a layer in node-list order.)
const std::string kLabellingShort = Database(
    {7, 6, 5, 4, 3, 2, 1}, {"5 1 1:1", "3 5 1:1", "6 7 1:1", "4 7 1:1", "1 3 1:1", "3 4 1:2", "1 4 1:2", "3 6 1:3"});
// From 1 to 2 over at most 5 lines: 1-3-2, 1-6-5-4-3-2 and 1-3-4-7-8-2, every two
// sharing a line of one channel: half a channel on each makes 1.5, whole channels 1.
const std::vector<std::string> kHalfLines = {"1 3 1:1", "3 2 1:1", "1 6 1:1", "6 5 1:1", "5 4 1:1",
                                             "4 3 1:1", "4 7 1:1", "7 8 1:1", "8 2 1:1"};
const std::string kHalf = Database({1, 2, 3, 4, 5, 6, 7, 8}, kHalfLines);
// Two of them side by side (the second on nodes 9..14): 3 split, 2 whole.
std::string TwoHalves() {
  std::vector<std::string> lines = kHalfLines;
  for (const std::string& l : kHalfLines) {
    int a = 0, b = 0;
    sscanf(l.c_str(), "%d %d", &a, &b);
    lines.push_back(std::to_string(a <= 2 ? a : a + 6) + " " + std::to_string(b <= 2 ? b : b + 6) + " 1:1");
  }
  return Database({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}, lines);
}

TEST_F(SolveNetwork, TheExactMaximumFollowsTheLabellingResult) {
  const struct {
    const char* name;
    std::string db;
    int source, sink, relays;
    std::optional<network::FlowKinds> kinds;  // nothing: every kind of the database
    std::string lp, whole;                    // the exact values printed, "": not hand-checked
    std::optional<long> labelling;            // hand-checked
  } kCases[] = {
      {"labelling_short", kLabellingShort, 6, 1, 2, std::nullopt, "4", "4", 3},
      {"a_split_channel", kHalf, 1, 2, 4, std::nullopt, "1.5", "1", 1},
      {"two_split_channels", TwoHalves(), 1, 2, 4, std::nullopt, "3", "2", 2},
      {"triangle_kind_5", kTriangle, 1, 3, 1, network::FlowKinds{5}, "6", "6", 6},
      {"triangle_no_relay", kTriangle, 1, 3, 0, network::FlowKinds{7, 5}, "4", "4", 4},
      {"no_route", kPair, 5, 9, 3, std::nullopt, "0", "0", 0},
      {"seti12_unlimited", Seti12(), 11, 12, 32767, std::nullopt, "", "", std::nullopt},
      {"seti12_two_relays", Seti12(), 1, 7, 2, network::FlowKinds{2, 1}, "", "", std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteFile("net.db", c.db);
    network::NetDatabase db = Parsed(c.db);
    const network::FlowKinds kinds = c.kinds ? *c.kinds : network::KindsOf(db);
    const long labelling =
        long(network::MaxConnectedFlow(db, db.FindNumber(c.source), db.FindNumber(c.sink), c.relays, kinds));
    if (c.labelling) {
      EXPECT_EQ(labelling, *c.labelling);
    }
    const std::string what = "Точный максимум потока при допустимом количестве переприемов " + std::to_string(c.relays);
    for (const Entry& e : kEntries) {
      SCOPED_TRACE(e.exe);
      Words words = FlowWords("net.db", c.source, c.sink, c.relays, c.kinds);
      const CommandRun plain = Run(e, words);
      words.push_back("--exact");
      const CommandRun exact = Run(e, words);
      EXPECT_EQ(exact.exit.status, plain.exit.status);
      EXPECT_EQ(exact.exit.status, 0);
      EXPECT_EQ(exact.err, "");
      const std::vector<std::string> before = SplitLines(plain.out), after = SplitLines(exact.out);
      ASSERT_EQ(after.size(), before.size() + 2);
      EXPECT_EQ(std::vector<std::string>(after.begin(), after.begin() + long(before.size())), before);
      EXPECT_EQ(before[0], "Максимальный связной поток из узла " + std::to_string(c.source) + " в узел " +
                               std::to_string(c.sink) + " равен " + std::to_string(labelling));
      const std::string lpLine = after[after.size() - 2], wholeLine = after.back();
      if (!c.lp.empty()) {
        EXPECT_EQ(lpLine, what + " (линейное программирование): " + c.lp);
        EXPECT_EQ(wholeLine, what + " (целочисленный): " + c.whole);
      } else {
        // Held against the labelling result: with relays for every route both are
        // the plain maximum flow; with fewer the exact value is no less.
        const std::string total = std::to_string(labelling);
        const std::string prefix = what + " (целочисленный): ";
        ASSERT_EQ(wholeLine.rfind(prefix, 0), 0u) << wholeLine;
        const long whole = std::stol(wholeLine.substr(prefix.size()));
        if (c.relays >= db.CountNodes() - 2) {
          EXPECT_EQ(whole, labelling);
          EXPECT_EQ(lpLine, what + " (линейное программирование): " + total);
        } else {
          EXPECT_GE(whole, labelling);
          EXPECT_EQ(lpLine.rfind(what + " (линейное программирование): ", 0), 0u) << lpLine;
        }
      }
    }
  }
}

// glpsol's optimum as the command prints a value: whole, or with up to four decimals.
std::string GlpsolValue(const std::vector<std::string>& args) {
  char text[32];
  snprintf(text, sizeof text, "%.4f", testsupport::GlpsolOptimum(args));
  std::string t = text;
  while (t.back() == '0') t.pop_back();
  if (t.back() == '.') t.pop_back();
  return t;
}

// The exact values once more, from another model solved by another program: every
// simple route of at most K + 1 lines is a column of a CPLEX LP problem that glpsol
// solves, each line's channels of the kinds counted bounding the routes through it.

std::pair<std::string, std::string> RoutesByGlpsol(const network::NetDatabase& db, int source, int sink, int relays,
                                                   const network::FlowKinds& kinds) {
  std::vector<std::vector<const network::NetLine*>> routes;
  std::vector<const network::NetLine*> used;
  std::set<const network::NetNode*> seen;
  const network::NetNode* to = db.FindNumber(int16_t(sink));
  auto walk = [&](auto&& self, const network::NetNode* at) -> void {
    if (at == to) {
      routes.push_back(used);
      return;
    }
    if (int(used.size()) == relays + 1) return;
    for (const network::NodeLink* l = at->Links; l; l = l->Next) {
      if (seen.count(l->Neighbour) || network::LineCapacity(l->Line, kinds) == 0) continue;
      seen.insert(l->Neighbour);
      used.push_back(l->Line);
      self(self, l->Neighbour);
      used.pop_back();
      seen.erase(l->Neighbour);
    }
  };
  const network::NetNode* from = db.FindNumber(int16_t(source));
  seen.insert(from);
  walk(walk, from);
  std::string lp = "Maximize\n flow:";
  for (size_t r = 0; r < routes.size(); ++r) lp += " + p" + std::to_string(r);
  if (routes.empty()) lp += " 0 p0";
  lp += "\nSubject To\n";
  int row = 0;
  for (const network::NetLine* line = db.Lines; line; line = line->Next) {
    std::string through;
    for (size_t r = 0; r < routes.size(); ++r)
      if (std::count(routes[r].begin(), routes[r].end(), line)) through += " + p" + std::to_string(r);
    if (!through.empty())
      lp += " c" + std::to_string(++row) + ":" + through + " <= " + std::to_string(network::LineCapacity(line, kinds)) +
            "\n";
  }
  if (row == 0) lp += " c0: 0 p0 <= 0\n";
  lp += "General\n";
  for (size_t r = 0; r < routes.size(); ++r) lp += " p" + std::to_string(r) + "\n";
  lp += "End\n";
  WriteFile("routes.lp", lp);
  std::pair<std::string, std::string> values{GlpsolValue({"--lp", "routes.lp", "--nomip"}),
                                             GlpsolValue({"--lp", "routes.lp"})};
  fs::remove("routes.lp");
  fs::remove("glpsol.txt");
  return values;
}

TEST_F(SolveNetwork, TheExactMaximumOnTheMapNetworkIsGlpsolsOverEveryShortRoute) {
  const std::string text = Seti12();
  WriteFile("seti12", text);
  network::NetDatabase db = Parsed(text);
  const struct {
    int source, sink, relays;
    std::optional<network::FlowKinds> kinds;
  } kCases[] = {
      {3, 6, 4, std::nullopt},  // the labelling method finds 96 here
      {2, 8, 4, std::nullopt},
      {8, 12, 4, std::nullopt},
      {2, 7, 4, network::FlowKinds{1}},
      {1, 7, 2, std::nullopt},
      {4, 9, 3, network::FlowKinds{2, 1}},
      {5, 11, 1, std::nullopt},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.source) + " -> " + std::to_string(c.sink) + ", relays " + std::to_string(c.relays));
    const network::FlowKinds kinds = c.kinds ? *c.kinds : network::KindsOf(db);
    const auto [lp, whole] = RoutesByGlpsol(db, c.source, c.sink, c.relays, kinds);
    Words words = FlowWords("seti12", c.source, c.sink, c.relays, c.kinds);
    words.push_back("--exact");
    const CommandRun r = Run(kEntries[0], words);
    ASSERT_EQ(r.exit.status, 0) << r.err;
    const std::vector<std::string> out = SplitLines(r.out);
    ASSERT_GE(out.size(), 2u);
    const std::string what = "Точный максимум потока при допустимом количестве переприемов " + std::to_string(c.relays);
    EXPECT_EQ(out[out.size() - 2], what + " (линейное программирование): " + lp);
    EXPECT_EQ(out.back(), what + " (целочисленный): " + whole);
  }
}

// --- task 2 -----------------------------------------------------------------------

// Hop distances from a node over the lines (pairs of end nodes).
std::map<int, int> Hops(const std::vector<std::pair<int, int>>& lines, int from) {
  std::map<int, int> d{{from, 0}};
  std::deque<int> queue{from};
  while (!queue.empty()) {
    const int y = queue.front();
    queue.pop_front();
    for (const auto& [a, b] : lines)
      for (const auto& [p, q] : {std::pair{a, b}, {b, a}})
        if (p == y && !d.count(q)) d[q] = d[y] + 1, queue.push_back(q);
  }
  return d;
}

TEST_F(SolveNetwork, ShortestRoutesAgainstASearchOfTheirOwn) {
  const struct {
    const char* name;
    std::string db;
    int source, sink;
    std::optional<std::vector<std::string>> handChecked;  // the lines after the total
  } kCases[] = {
      {"square_with_its_diagonal", kSquare, 1, 4, std::vector<std::string>{"Линия 1 - 4: на маршруте от 1 к 4"}},
      {"square_without_it", kSquareNoDiagonal, 4, 1, std::nullopt},
      {"entered_from_the_source", kPair, 5, 2, std::vector<std::string>{"Линия 5 - 2: на маршруте от 5 к 2"}},
      {"entered_from_the_sink", kPair, 2, 5, std::vector<std::string>{"Линия 5 - 2: на маршруте от 2 к 5"}},
      {"a_node_off_the_routes", kSquare, 5, 4, std::nullopt},
      {"seti12_2_7", Seti12(), 2, 7, std::nullopt},
      {"seti12_10_4", Seti12(), 10, 4, std::nullopt},
      {"seti12_11_6", Seti12(), 11, 6, std::nullopt},
  };
  static const std::regex kLine(R"(Линия (-?\d+) - (-?\d+): на маршруте от (-?\d+) к (-?\d+))");
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteFile("net.db", c.db);
    std::vector<std::pair<int, int>> lines;
    const network::NetDatabase db = Parsed(c.db);
    for (const network::NetLine* l = db.Lines; l; l = l->Next) lines.push_back({l->Start->Number, l->End->Number});
    // A line lies on a shortest route when its ends are one hop apart on the way:
    // distance from the source to one end, one line, distance from the other to the sink.
    const std::map<int, int> fromSource = Hops(lines, c.source), toSink = Hops(lines, c.sink);
    const int length = fromSource.at(c.sink);
    std::vector<std::string> expected;
    for (const auto& [a, b] : lines)
      for (const auto& [p, q] : {std::pair{a, b}, {b, a}})
        if (fromSource.count(p) && toSink.count(q) && fromSource.at(p) + 1 + toSink.at(q) == length)
          expected.push_back("Линия " + std::to_string(a) + " - " + std::to_string(b) + ": на маршруте от " +
                             std::to_string(p) + " к " + std::to_string(q));
    if (c.handChecked) {
      EXPECT_EQ(expected, *c.handChecked);
    }
    // The routes to every node, counted by distance.
    std::map<int, long> routes{{c.source, 1}};
    for (int d = 1; d <= length; ++d)
      for (const auto& [a, b] : lines)
        for (const auto& [p, q] : {std::pair{a, b}, {b, a}})
          if (fromSource.count(p) && fromSource.at(p) == d - 1 && fromSource.at(q) == d) routes[q] += routes[p];

    for (const Entry& e : kEntries) {
      SCOPED_TRACE(e.exe);
      const CommandRun r =
          Run(e, {"net.db", "--routes", "--source", std::to_string(c.source), "--sink", std::to_string(c.sink)});
      EXPECT_EQ(r.exit.status, 0);
      EXPECT_EQ(r.err, "");
      std::vector<std::string> out = SplitLines(r.out);
      ASSERT_GE(out.size(), 2u);
      EXPECT_EQ(out[0], "Длина кратчайшего маршрута из узла " + std::to_string(c.source) + " в узел " +
                            std::to_string(c.sink) + " равна " + std::to_string(length));
      EXPECT_EQ(out[1], "Количество кратчайших маршрутов равно " + std::to_string(routes[c.sink]));
      const std::vector<std::string> printed(out.begin() + 2, out.end());
      EXPECT_EQ(printed, expected);
      for (const std::string& l : printed) EXPECT_TRUE(std::regex_match(l, kLine)) << l;
    }
  }
}

TEST_F(SolveNetwork, RouteCountsAndNoRoute) {
  const struct {
    const char* name;
    std::string db;
    int source, sink;
    int status;
    std::vector<std::string> head;  // the first lines printed
    size_t lineCount;               // of all the lines printed
  } kCases[] = {
      {"no_route_to_an_isolated_node", kPair, 5, 9, 1, {"Маршрут из узла 5 в узел 9 отсутствует."}, 1},
      {"no_route_back_either", kPair, 9, 2, 1, {"Маршрут из узла 9 в узел 2 отсутствует."}, 1},
      {"fifty_nine_diamonds",
       Diamonds(59),
       1,
       178,
       0,
       {"Длина кратчайшего маршрута из узла 1 в узел 178 равна 118",
        "Количество кратчайших маршрутов равно 576460752303423488"},
       2 + 4 * 59},
      // 2^64 routes: more than a 64-bit count holds.
      {"sixty_four_diamonds",
       Diamonds(64),
       1,
       193,
       0,
       {"Длина кратчайшего маршрута из узла 1 в узел 193 равна 128",
        "Количество кратчайших маршрутов больше 1000000000000000000"},
       2 + 4 * 64},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    WriteFile("net.db", c.db);
    for (const Entry& e : kEntries) {
      SCOPED_TRACE(e.exe);
      const CommandRun r =
          Run(e, {"net.db", "--routes", "--source", std::to_string(c.source), "--sink", std::to_string(c.sink)});
      EXPECT_EQ(r.exit.status, c.status);
      EXPECT_EQ(r.err, "");
      const std::vector<std::string> out = SplitLines(r.out);
      ASSERT_GE(out.size(), c.head.size());
      EXPECT_EQ(std::vector<std::string>(out.begin(), out.begin() + long(c.head.size())), c.head);
      EXPECT_EQ(out.size(), c.lineCount);
    }
  }
}

// --- refusals ---------------------------------------------------------------------

TEST_F(SolveNetwork, RefusalsLeaveTheDirectoryAsItWas) {
  WriteFile("net.db", kTriangle);
  WriteFile("empty.db", "0\r\n\r\n0\r\n");
  WriteFile("bad.db", "2\r\n1 50.0 30.0 0\r\n2 x\r\n");
  fs::create_directory("folder");
  const struct {
    const char* name;
    Words words;
    std::string message;  // the beginning of the message, after "<program>: "
    bool usage;           // the usage follows (a fault of the arguments themselves)
  } kCases[] = {
      {"no_file", {"nofile", "--source", "1", "--sink", "3", "--relays", "1"}, "Файл \"nofile\" не существует.", false},
      {"a_directory",
       {"folder", "--routes", "--source", "1", "--sink", "3"},
       "Не удалось открыть файл \"folder\".",
       false},
      {"malformed",
       {"bad.db", "--source", "1", "--sink", "2", "--relays", "1"},
       "Файл \"bad.db\" не загружен: ",
       false},
      {"no_nodes",
       {"empty.db", "--routes", "--source", "1", "--sink", "2"},
       "Список узлов пуст! База данных не введена.",
       false},
      {"source_zero",
       {"net.db", "--source", "0", "--sink", "3", "--relays", "1"},
       "Номер узла-источника должен быть положительным!",
       false},
      {"source_negative",
       {"net.db", "--routes", "--source", "-2", "--sink", "3"},
       "Номер узла-источника должен быть положительным!",
       false},
      {"source_absent",
       {"net.db", "--source", "8", "--sink", "3", "--relays", "1"},
       "Указанный номер узла-источника  отсутствует! Введена ли база?",
       false},
      {"source_beyond_any_node",
       {"net.db", "--source", "70000", "--sink", "3", "--relays", "1"},
       "Указанный номер узла-источника  отсутствует! Введена ли база?",
       false},
      {"sink_zero",
       {"net.db", "--routes", "--source", "1", "--sink", "0"},
       "Номер узла-стока должен быть положительным!",
       false},
      {"sink_absent",
       {"net.db", "--source", "1", "--sink", "9", "--relays", "1"},
       "Указанный номер узла-стока в cписке узлов отсутствует!",
       false},
      {"the_same_node",
       {"net.db", "--source", "2", "--sink", "2", "--relays", "1"},
       "Номера узла-источника и узла-стока одинаковы!",
       false},
      {"the_same_node_routes",
       {"net.db", "--routes", "--source", "3", "--sink", "3"},
       "Номера узла-источника и узла-стока одинаковы!",
       false},
      {"relays_negative",
       {"net.db", "--source", "1", "--sink", "3", "--relays", "-1"},
       "Значение количества переприемов должно быть неотрицательным!",
       false},
      {"the_nodes_asked_before_the_relays",
       {"net.db", "--source", "0", "--sink", "3", "--relays", "-1"},
       "Номер узла-источника должен быть положительным!",
       false},
      {"a_kind_twice",
       {"net.db", "--source", "1", "--sink", "3", "--relays", "1", "--kinds", "5,7,5"},
       "--kinds: Указанный вид КС задан повторно.",
       true},
      {"kind_zero",
       {"net.db", "--source", "1", "--sink", "3", "--relays", "1", "--kinds", "0"},
       "--kinds: тип КС \"0\" должен быть положительным",
       true},
      {"kind_not_a_number",
       {"net.db", "--source", "1", "--sink", "3", "--relays", "1", "--kinds=5,x"},
       "--kinds: тип КС \"x\" задан неверно",
       true},
      {"relays_with_routes",
       {"net.db", "--routes", "--source", "1", "--sink", "3", "--relays", "1"},
       "параметры --relays и --kinds не задаются вместе с --routes",
       true},
      {"kinds_with_routes",
       {"net.db", "--routes", "--source", "1", "--sink", "3", "--kinds", "5"},
       "параметры --relays и --kinds не задаются вместе с --routes",
       true},
      {"exact_with_routes",
       {"net.db", "--routes", "--source", "1", "--sink", "3", "--exact"},
       "параметр --exact не задается вместе с --routes",
       true},
      {"exact_with_a_refused_answer",
       {"net.db", "--source", "1", "--sink", "3", "--relays", "-1", "--exact"},
       "Значение количества переприемов должно быть неотрицательным!",
       false},
      {"no_relays", {"net.db", "--source", "1", "--sink", "3"}, "не указан параметр --relays", true},
      {"no_sink", {"net.db", "--routes", "--source", "1"}, "не указан параметр --sink", true},
      {"source_not_a_number",
       {"net.db", "--routes", "--source", "1a", "--sink", "3"},
       "значение параметра --source \"1a\" не целое число",
       true},
      {"no_database", {"--routes", "--source", "1", "--sink", "3"}, "не указано имя файла базы данных", true},
      {"two_databases",
       {"net.db", "empty.db", "--routes", "--source", "1", "--sink", "3"},
       "лишний аргумент \"empty.db\"",
       true},
      {"an_unknown_option",
       {"net.db", "--routes", "--source", "1", "--sink", "3", "--fast"},
       "неизвестный параметр \"--fast\"",
       true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const Entry& e : kEntries) {
      SCOPED_TRACE(e.exe);
      const CommandRun r = Run(e, c.words);
      EXPECT_EQ(r.exit.status, 2);
      EXPECT_EQ(r.out, "");
      const std::string lead = std::string(e.exe) + ": ";
      EXPECT_EQ(r.err.rfind(lead + c.message, 0), 0u) << r.err;
      EXPECT_EQ(r.err.find("Использование:") != std::string::npos, c.usage) << r.err;
    }
  }
}

}  // namespace
