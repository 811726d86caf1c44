// The exact maximum connected flow under a relay limit, held against a search of
// the test's own on small networks: every route of at most relays + 1 lines that
// repeats no node, and the largest sum of whole channels over those routes found by
// a memoised search over what the lines have left. Also against the labelling
// method (never above the exact values here) and, with relays enough for any route,
// the plain maximum flow.
#include "network/exact_flow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "network/netalgo.h"
#include "platform/glpk/glpk_bridge.h"

namespace network {
namespace {

struct Link {
  int a, b;
  int cap;
};

struct Case {
  std::string name;
  int nodes;  // numbered 1..nodes
  std::vector<Link> lines;
  int source, sink, relays;
};

// The database: nodes 1..n, each line one group of kind 1 with its capacity (a
// capacity of 0: a group of kind 2, which the flow does not count).
void Fill(NetDatabase& db, const Case& c) {
  for (int n = c.nodes; n >= 1; --n) db.AddNode(int16_t(n));
  for (const Link& l : c.lines) {
    NetLine* line = db.AddLine(db.FindNumber(l.a), db.FindNumber(l.b));
    NetDatabase::AddGroup(line, int16_t(l.cap > 0 ? 1 : 2), int16_t(l.cap > 0 ? l.cap : 3));
  }
}

const FlowKinds kKinds = {1};

// Every route from the source to the sink of at most `most` lines repeating no node,
// as the lines it uses. A route of a flow that repeats a node can be cut short to
// one that does not, over fewer of the same lines, so these are all that matter.
std::vector<std::vector<int>> Routes(const Case& c, int most) {
  std::vector<std::vector<int>> routes;
  std::vector<int> route;
  std::vector<bool> seen(size_t(c.nodes) + 1);
  std::function<void(int)> walk = [&](int at) {
    if (at == c.sink) {
      routes.push_back(route);
      return;
    }
    if (int(route.size()) == most) return;
    seen[size_t(at)] = true;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const Link& l = c.lines[i];
      if (l.cap <= 0 || (l.a != at && l.b != at) || l.a == l.b) continue;
      const int next = l.a == at ? l.b : l.a;
      if (seen[size_t(next)]) continue;
      route.push_back(int(i));
      walk(next);
      route.pop_back();
    }
    seen[size_t(at)] = false;
  };
  walk(c.source);
  return routes;
}

// The largest number of whole channels put on those routes: for each route in turn
// every number of channels it can still take, memoised on what the lines have left.
int64_t BruteForce(const Case& c, int most) {
  const std::vector<std::vector<int>> routes = Routes(c, most);
  std::vector<int> left;
  for (const Link& l : c.lines) left.push_back(std::max(l.cap, 0));
  std::unordered_map<std::string, int64_t> memo;
  std::function<int64_t(size_t)> best = [&](size_t i) -> int64_t {
    if (i == routes.size()) return 0;
    std::string key(reinterpret_cast<const char*>(left.data()), left.size() * sizeof(int));
    key += std::to_string(i);
    if (const auto it = memo.find(key); it != memo.end()) return it->second;
    int most = INT_MAX;
    for (int li : routes[i]) most = std::min(most, left[size_t(li)]);
    int64_t value = 0;
    for (int a = 0; a <= most; ++a) {
      for (int li : routes[i]) left[size_t(li)] -= a;
      value = std::max(value, a + best(i + 1));
      for (int li : routes[i]) left[size_t(li)] += a;
    }
    return memo[key] = value;
  };
  return best(0);
}

// The plain maximum flow: augmenting routes by breadth over both directions of the
// lines, the capacity shared by them.
int64_t PlainMaximumFlow(const Case& c) {
  std::map<std::pair<int, int>, int64_t> residual;
  for (const Link& l : c.lines)
    if (l.cap > 0 && l.a != l.b) residual[{l.a, l.b}] += l.cap, residual[{l.b, l.a}] += l.cap;
  int64_t total = 0;
  for (;;) {
    std::map<int, int> pred{{c.source, c.source}};
    std::deque<int> queue{c.source};
    while (!queue.empty() && !pred.count(c.sink)) {
      const int y = queue.front();
      queue.pop_front();
      for (const auto& [arc, r] : residual)
        if (arc.first == y && r > 0 && !pred.count(arc.second)) pred[arc.second] = y, queue.push_back(arc.second);
    }
    if (!pred.count(c.sink)) return total;
    int64_t z = INT64_MAX;
    for (int v = c.sink; v != c.source; v = pred[v]) z = std::min(z, residual[{pred[v], v}]);
    for (int v = c.sink; v != c.source; v = pred[v]) residual[{pred[v], v}] -= z, residual[{v, pred[v]}] += z;
    total += z;
  }
}

struct Values {
  ExactFlowResult exact;
  int64_t labelling;
};

Values Solve(const Case& c, const ExactLimits& limits = {}) {
  NetDatabase db;
  Fill(db, c);
  Values v;
  v.exact = ExactConnectedFlow(db, db.FindNumber(c.source), db.FindNumber(c.sink), c.relays, kKinds, limits);
  v.labelling = MaxConnectedFlow(db, db.FindNumber(c.source), db.FindNumber(c.sink), c.relays, kKinds);
  return v;
}

// The exact values of one network against the search of the test's own.
void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  const Values v = Solve(c);
  const int64_t brute = BruteForce(c, c.relays + 1);
  ASSERT_TRUE(v.exact.solved) << v.exact.Failure;
  EXPECT_TRUE(v.exact.LpRational);
  ASSERT_EQ(v.exact.Integral, IntegralOutcome::kProven);
  EXPECT_EQ(v.exact.IntegralValue, brute);
  EXPECT_GE(v.exact.LpValue, double(brute) - 1e-9);
  EXPECT_GE(v.exact.IntegralValue, v.labelling);
  if (c.relays >= c.nodes - 2) {
    EXPECT_EQ(v.exact.IntegralValue, PlainMaximumFlow(c));
    EXPECT_NEAR(v.exact.LpValue, double(PlainMaximumFlow(c)), 1e-9);
  }
}

TEST(ExactFlow, HandMadeNetworks) {
  const Case kCases[] = {
      // 1-2 (10), 2-3 (6), 1-3 (4 channels of a kind not counted here).
      {"triangle_one_relay", 3, {{1, 2, 10}, {2, 3, 6}, {1, 3, 0}}, 1, 3, 1},
      {"triangle_both_routes", 3, {{1, 2, 10}, {2, 3, 6}, {1, 3, 4}}, 1, 3, 1},
      {"triangle_no_relay", 3, {{1, 2, 10}, {2, 3, 6}, {1, 3, 4}}, 1, 3, 0},
      // 1-2-3-4 with 5 a line and 1-4 with 2.
      {"detour_one_relay", 4, {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {1, 4, 2}}, 1, 4, 1},
      {"detour_two_relays", 4, {{1, 2, 5}, {2, 3, 5}, {3, 4, 5}, {1, 4, 2}}, 1, 4, 2},
      // Two lines between the same nodes, each with its own capacity.
      {"parallel_lines", 3, {{1, 2, 3}, {2, 1, 4}, {2, 3, 9}}, 1, 3, 1},
      // A line from a node to itself carries nothing.
      {"a_line_to_itself", 3, {{1, 2, 3}, {2, 2, 5}, {2, 3, 9}}, 1, 3, 4},
      {"sink_out_of_reach", 4, {{1, 2, 3}, {3, 4, 5}}, 1, 4, 3},
      {"sink_beyond_the_relays", 4, {{1, 2, 3}, {2, 3, 3}, {3, 4, 3}}, 1, 4, 1},
      // A line used one way by one route and the other way by another shares its capacity.
      {"a_line_both_ways", 4, {{1, 2, 2}, {1, 3, 2}, {2, 3, 1}, {2, 4, 2}, {3, 4, 2}}, 1, 4, 2},
  };
  for (const Case& c : kCases) Check(c);
}

// A small random network: 3 to 7 nodes, up to 11 lines of 0 to 3 channels (some
// parallel), any relays from 0 to enough for every route.
Case RandomCase(std::mt19937& rng, int i) {
  Case c;
  c.name = "random_" + std::to_string(i);
  c.nodes = 3 + int(rng() % 5);
  const int lines = 2 + int(rng() % 10);
  for (int l = 0; l < lines; ++l) {
    const int a = 1 + int(rng() % unsigned(c.nodes));
    int b = 1 + int(rng() % unsigned(c.nodes - 1));
    if (b >= a) ++b;
    c.lines.push_back({a, b, int(rng() % 4)});
  }
  c.source = 1 + int(rng() % unsigned(c.nodes));
  c.sink = 1 + int(rng() % unsigned(c.nodes - 1));
  if (c.sink >= c.source) ++c.sink;
  c.relays = int(rng() % unsigned(c.nodes));
  return c;
}

TEST(ExactFlow, SmallRandomNetworks) {
  std::mt19937 rng(20240917);
  for (int i = 0; i < 1500; ++i) Check(RandomCase(rng, i));
}

// The labelling method's second route 6-3-4-1 takes two channels, which uses up the
// lines 6-3 and 4-1, so that neither 6-3-5-1 nor 6-7-4-1 can carry anything: 3 in
// all, where one channel on 6-3-4-1 leaves room for both, 4 in all.
const Case kLabellingShort = {"labelling_short",
                              7,
                              {{5, 1, 1}, {3, 5, 1}, {6, 7, 1}, {4, 7, 1}, {1, 3, 1}, {3, 4, 2}, {1, 4, 2}, {3, 6, 3}},
                              6,
                              1,
                              2};

// Routes of at most 5 lines from 1 to 2 in one part: A 1-3-2, B 1-6-5-4-3-2 and
// C 1-3-4-7-8-2 (1-6-5-4-7-8-2 has 6 lines); every two of them share a line of one
// channel, so half a channel on each makes 1.5 and whole channels only 1. Two such
// parts side by side: 3 split, 2 whole, and the whole flow found from the split one
// (2) falls short of the split value rounded down, so only the search can prove it.
Case TwoHalves() {
  Case c{"two_halves", 14, {}, 1, 2, 4};
  for (int shift : {0, 6}) {
    auto n = [&](int x) { return x <= 2 ? x : x + shift; };
    for (const auto& [a, b] : {std::pair{1, 3}, {3, 2}, {1, 6}, {6, 5}, {5, 4}, {4, 3}, {4, 7}, {7, 8}, {8, 2}})
      c.lines.push_back({n(a), n(b), 1});
  }
  return c;
}

TEST(ExactFlow, WhereTheLabellingMethodStopsShort) {
  Check(kLabellingShort);
  const Values v = Solve(kLabellingShort);
  EXPECT_EQ(v.labelling, 3);
  EXPECT_EQ(v.exact.IntegralValue, 4);
  EXPECT_NEAR(v.exact.LpValue, 4, 1e-9);
  EXPECT_TRUE(v.exact.Layered);
  // With relays for any route the labelling method finds the plain maximum flow.
  Case unlimited = kLabellingShort;
  unlimited.relays = 32767;
  Check(unlimited);
  const Values u = Solve(unlimited);
  EXPECT_FALSE(u.exact.Layered);
  EXPECT_EQ(u.exact.IntegralValue, u.labelling);
}

TEST(ExactFlow, SplitAndWholeValuesApartAndTheBoundsOfTheSearch) {
  const Case c = TwoHalves();
  Check(c);
  const Values v = Solve(c);
  EXPECT_NEAR(v.exact.LpValue, 3, 1e-9);
  EXPECT_EQ(v.exact.IntegralValue, 2);

  // No time for the search: the flow found from the split one and the bound.
  ExactLimits noTime;
  noTime.integralSeconds = 0;
  const ExactFlowResult t = Solve(c, noTime).exact;
  ASSERT_TRUE(t.solved);
  EXPECT_EQ(t.Integral, IntegralOutcome::kNotProven);
  EXPECT_EQ(t.BestFound, 2);
  EXPECT_EQ(t.UpperBound, 3);
  EXPECT_NEAR(t.LpValue, 3, 1e-9);

  // A model past the size the search is tried on.
  ExactLimits small;
  small.integralArcs = v.exact.Arcs - 1;
  const ExactFlowResult a = Solve(c, small).exact;
  EXPECT_EQ(a.Integral, IntegralOutcome::kNotAttempted);
  EXPECT_NEAR(a.LpValue, 3, 1e-9);
  small.integralArcs = v.exact.Arcs;
  EXPECT_EQ(Solve(c, small).exact.Integral, IntegralOutcome::kProven);

  // A model past the size it is built to.
  ExactLimits tiny;
  tiny.arcs = v.exact.Arcs - 1;
  const ExactFlowResult b = Solve(c, tiny).exact;
  EXPECT_FALSE(b.solved);
  EXPECT_TRUE(b.TooLarge);
  tiny.arcs = v.exact.Arcs;
  EXPECT_TRUE(Solve(c, tiny).exact.solved);

  // No time for the simplex method (GLPK stops at its first look at the clock).
  ExactLimits noLpTime;
  noLpTime.lpSeconds = 0;
  const ExactFlowResult l = Solve(c, noLpTime).exact;
  EXPECT_FALSE(l.solved);
  EXPECT_TRUE(l.LpTimedOut);

  // Past the size of the rational check the value is the floating-point one.
  ExactLimits noRational;
  noRational.rationalArcs = 0;
  const ExactFlowResult f = Solve(c, noRational).exact;
  EXPECT_FALSE(f.LpRational);
  EXPECT_NEAR(f.LpValue, 3, 1e-9);
  EXPECT_EQ(f.IntegralValue, 2);
}

// A grid of side x side nodes, each line of 1 to 3 channels, from one corner to the
// other with relays enough for a detour: a model of some thousands of arcs.
Case Grid(int side) {
  Case c{"grid", side * side, {}, 1, side * side, 3 * side};
  auto n = [side](int row, int col) { return row * side + col + 1; };
  for (int row = 0; row < side; ++row)
    for (int col = 0; col < side; ++col) {
      if (col + 1 < side) c.lines.push_back({n(row, col), n(row, col + 1), 1 + (row + 2 * col) % 3});
      if (row + 1 < side) c.lines.push_back({n(row, col), n(row + 1, col), 1 + (2 * row + col) % 3});
    }
  return c;
}

// GLPK out of memory (its limit set to 1 MB, far below what the model takes) used to
// end the process; now the solve ends with GLPK's reason, and GLPK solves again
// afterwards (the fault's reset of its environment took the limit with it).
TEST(ExactFlow, AGlpkFaultIsAFailureWithItsReasonAndTheNextSolveWorks) {
  const Case c = Grid(8);
  {
    const Values v = Solve(c);
    ASSERT_TRUE(v.exact.solved) << v.exact.Failure;
    ASSERT_GT(v.exact.Arcs, 2000);
  }
  glp_mem_limit(1);
  const ExactFlowResult f = Solve(c).exact;
  glp_mem_limit(INT_MAX);  // should the limit still stand (no fault: the test has failed already)
  EXPECT_FALSE(f.solved);
  EXPECT_TRUE(f.GlpkFault);
  EXPECT_FALSE(f.TooLarge);
  EXPECT_FALSE(f.LpTimedOut);
  EXPECT_EQ(f.Failure.rfind("внутренняя ошибка GLPK (", 0), 0u) << f.Failure;
  EXPECT_EQ(f.Failure.find('\n'), std::string::npos) << f.Failure;
  EXPECT_GT(f.Arcs, 2000);
  const Values again = Solve(c);
  ASSERT_TRUE(again.exact.solved) << again.exact.Failure;
  EXPECT_EQ(again.exact.Integral, IntegralOutcome::kProven);
  EXPECT_GE(again.exact.IntegralValue, again.labelling);
  EXPECT_FALSE(again.exact.GlpkFault);
}

}  // namespace
}  // namespace network
