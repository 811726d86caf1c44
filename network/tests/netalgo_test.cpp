// The network computations: maximum connected flow, shortest routes, distances and
// the nearest nodes.
#include "network/netalgo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "network/tests/former_distances.h"

namespace network {
namespace {

struct Net {
  NetDatabase db;
  NetNode* node(int n) {
    NetNode* x = db.FindNumber(n);
    return x ? x : db.AddNode(int16_t(n));
  }
  // A line with groups {kind, count}, ...
  NetLine* line(int a, int b, std::vector<std::pair<int, int>> groups) {
    NetLine* l = db.AddLine(node(a), node(b));
    for (auto [k, c] : groups) NetDatabase::AddGroup(l, int16_t(k), int16_t(c));
    return l;
  }
};

// --- maximum connected flow ----------------------------------------------------

struct FlowExample : ::testing::Test {
  void SetUp() override {
    l12 = net.line(1, 2, {{5, 10}});
    l23 = net.line(2, 3, {{5, 6}});
    l13 = net.line(1, 3, {{7, 4}});
  }
  int64_t Run(FlowKinds kinds, int relays) { return MaxConnectedFlow(net.db, net.node(1), net.node(3), relays, kinds); }
  Net net;
  NetLine *l12, *l23, *l13;
};

TEST_F(FlowExample, KindsAndRelays) {
  EXPECT_EQ(Run({5}, 1), 6);
  EXPECT_EQ(l13->Flow, 0);
  EXPECT_EQ(l13->Display, 0);
  EXPECT_EQ(l12->Flow, 6);
  EXPECT_EQ(l12->Display, 1);
  EXPECT_EQ(Run({7, 5}, 1), 10);
  EXPECT_EQ(l13->Flow, 4);
  EXPECT_EQ(Run({7, 5}, 0), 4);
  EXPECT_EQ(l12->Flow, 0);
  EXPECT_EQ(l23->Display, 0);
}

TEST_F(FlowExample, NoKindsOrNoCapacityGivesNothing) {
  l12->Display = 1;  // a choice made in the line editor is overwritten
  EXPECT_EQ(Run({}, 5), 0);
  EXPECT_EQ(Run({9}, 5), 0);
  for (NetLine* l = net.db.Lines; l; l = l->Next) {
    EXPECT_EQ(l->Flow, 0);
    EXPECT_EQ(l->Display, 0);
  }
}

TEST(MaxConnectedFlow, LineEnteredFromSinkTowardsSourceGetsNegativeFlow) {
  Net net;
  NetLine* back = net.line(4, 1, {{1, 6}});  // start is the sink
  EXPECT_EQ(MaxConnectedFlow(net.db, net.node(1), net.node(4), 0, {1}), 6);
  EXPECT_EQ(back->Flow, -6);
  EXPECT_EQ(back->Display, -1);
}

TEST(MaxConnectedFlow, RelayLimitOnAChain) {
  // 1-2-3-4-5-6 needs four relays; the detour 1-7-6 needs one.
  Net net;
  for (int i = 1; i < 6; ++i) net.line(i, i + 1, {{1, 5}});
  net.line(1, 7, {{1, 2}});
  net.line(7, 6, {{1, 2}});
  struct Case {
    int relays;
    int64_t total;
  } cases[] = {{0, 0}, {1, 2}, {3, 2}, {4, 7}, {32767, 7}};
  for (auto c : cases)
    EXPECT_EQ(MaxConnectedFlow(net.db, net.node(1), net.node(6), c.relays, {1}), c.total) << c.relays;
  MaxConnectedFlow(net.db, net.node(1), net.node(6), 3, {1});
  EXPECT_EQ(net.db.FindLine(1, 2)->Flow, 0);
}

TEST(MaxConnectedFlow, SumsBeyondSixteenBits) {
  Net net;
  net.line(1, 2, {{1, 30000}, {2, 30000}});
  net.line(1, 2 + 1, {{1, 30000}});
  net.line(3, 2, {{1, 30000}});
  EXPECT_EQ(MaxConnectedFlow(net.db, net.node(1), net.node(2), 5, {1, 2}), 90000);
  EXPECT_EQ(net.db.FindLine(1, 2)->Flow, 60000);
}

TEST(MaxConnectedFlow, TwoLinesBetweenTheSameNodesEachKeepTheirCapacity) {
  // A file may hold two lines between one pair of nodes.
  Net net;
  NetLine* a = net.line(1, 2, {{1, 3}});
  NetLine* b = net.line(2, 1, {{1, 4}});
  EXPECT_EQ(MaxConnectedFlow(net.db, net.node(1), net.node(2), 0, {1}), 7);
  EXPECT_EQ(a->Flow, 3);
  EXPECT_EQ(b->Flow, -4);
}

// An independent max flow on an undirected capacity matrix (Edmonds-Karp).
int64_t MatrixMaxFlow(std::vector<std::vector<int64_t>> cap, int s, int t) {
  const int n = int(cap.size());
  int64_t total = 0;
  for (;;) {
    std::vector<int> pred(n, -1);
    pred[s] = s;
    std::queue<int> q;
    q.push(s);
    while (!q.empty() && pred[t] < 0) {
      int u = q.front();
      q.pop();
      for (int v = 0; v < n; ++v)
        if (pred[v] < 0 && cap[u][v] > 0) pred[v] = u, q.push(v);
    }
    if (pred[t] < 0) return total;
    int64_t z = LLONG_MAX;
    for (int v = t; v != s; v = pred[v]) z = std::min(z, cap[pred[v]][v]);
    for (int v = t; v != s; v = pred[v]) cap[pred[v]][v] -= z, cap[v][pred[v]] += z;
    total += z;
  }
}

TEST(MaxConnectedFlow, RandomNetworksMatchAnIndependentMaxFlow) {
  std::mt19937 rng(12345);
  for (int round = 0; round < 60; ++round) {
    const int n = 2 + int(rng() % 12);
    Net net;
    for (int i = 1; i <= n; ++i) net.node(i);
    std::vector<std::vector<int64_t>> cap(n, std::vector<int64_t>(n, 0));
    const FlowKinds kinds = {2, 5};
    for (int a = 1; a <= n; ++a) {
      for (int b = a + 1; b <= n; ++b) {
        if (rng() % 3 != 0) continue;
        std::vector<std::pair<int, int>> groups;
        int64_t c = 0;
        for (int kind : {2, 3, 5})
          if (rng() % 2) {
            const int count = int(rng() % 20);
            groups.push_back({kind, count});
            if (kind != 3) c += count;
          }
        if (rng() % 2)
          net.line(a, b, groups);
        else
          net.line(b, a, groups);
        cap[a - 1][b - 1] += c;
        cap[b - 1][a - 1] += c;
      }
    }
    const int s = 1 + int(rng() % n);
    int t = 1 + int(rng() % n);
    if (t == s) t = s % n + 1;
    const int64_t total = MaxConnectedFlow(net.db, net.node(s), net.node(t), 32767, kinds);
    EXPECT_EQ(total, MatrixMaxFlow(cap, s - 1, t - 1)) << "round " << round;
    // The flow left on the lines is a flow: within capacity and conserved at every
    // node but the source and the sink.
    std::vector<int64_t> balance(n + 1, 0);
    for (NetLine* l = net.db.Lines; l; l = l->Next) {
      EXPECT_LE(std::llabs(l->Flow), LineCapacity(l, kinds));
      balance[l->Start->Number] -= l->Flow;
      balance[l->End->Number] += l->Flow;
    }
    for (int i = 1; i <= n; ++i) {
      if (i != s && i != t) {
        EXPECT_EQ(balance[i], 0) << "round " << round << " node " << i;
      }
    }
    EXPECT_EQ(balance[t], total);
  }
}

// --- shortest routes -----------------------------------------------------------

TEST(ShortestRoutes, DirectLineBeatsTwoHops) {
  Net net;
  NetLine* l12 = net.line(1, 2, {});
  NetLine* l24 = net.line(2, 4, {});
  NetLine* l13 = net.line(1, 3, {});
  NetLine* l34 = net.line(3, 4, {});
  NetLine* l14 = net.line(1, 4, {});
  l12->Display = 1;
  ShortestRoutes(net.db, 1, 4);
  EXPECT_EQ(l14->Display, 1);  // the end nearer the sink (4) has the greater number
  for (NetLine* l : {l12, l24, l13, l34}) EXPECT_EQ(l->Display, 0);
  net.db.RemoveLine(l14);
  ShortestRoutes(net.db, 1, 4);
  // Both routes: every end nearer the sink has the greater number.
  for (NetLine* l : {l12, l24, l13, l34}) EXPECT_EQ(l->Display, 1);
}

TEST(ShortestRoutes, SideBranchesAndUnreachableSinks) {
  Net net;
  NetLine* main = net.line(5, 2, {});
  NetLine* side = net.line(5, 8, {});
  main->Flow = 3;
  ShortestRoutes(net.db, 5, 2);
  EXPECT_EQ(main->Display, -1);  // the end nearer the sink (2) has the smaller number
  EXPECT_EQ(side->Display, 0);
  EXPECT_EQ(main->Flow, 3);

  net.node(9);  // isolated sink
  ShortestRoutes(net.db, 5, 9);
  EXPECT_EQ(main->Display, 0);
  EXPECT_EQ(side->Display, 0);
}

// --- distances -----------------------------------------------------------------

TEST(NodeDistance, KnownDistances) {
  struct Case {
    double lat1, lon1, lat2, lon2, km;
  } cases[] = {
      {55.4530, 37.3700, 59.5700, 30.1900, 634.741},
      {55.4530, 37.3700, 55.4530, 37.3700, 0.0},
      {0, 0, 0, 90, 10007.726},
      {0, 0, 90, 0, 10007.726},
      {0, 0, 0, 180, 20015.451},
      {45, 10, -45, -170, 20015.451},
  };
  for (const auto& c : cases) {
    const double d = NodeDistance(c.lat1, c.lon1, c.lat2, c.lon2);
    EXPECT_NEAR(d, c.km, 0.0005) << c.lat1 << " " << c.lon1 << " " << c.lat2 << " " << c.lon2;
    EXPECT_FALSE(std::isnan(d));
  }
}

TEST(NearestNodes, SortedWithTiesInListOrderAndCutOff) {
  NetDatabase db;
  auto add = [&](int n, double lat, double lon) {
    NetNode* x = db.AddNode(int16_t(n));
    x->Lat = lat, x->Lon = lon;
    return x;
  };
  // Added in reverse, so the node list runs 1, 2, 3, ...
  add(6, 10, 0);
  add(5, 0, -1);
  add(4, 1, 0);
  add(3, 0, 1);
  add(2, 0.3, 0);
  NetNode* ref = add(1, 0, 0);
  auto numbers = [](const std::vector<NearEntry>& v) {
    std::vector<int> r;
    for (auto& e : v) r.push_back(e.Number);
    return r;
  };
  EXPECT_EQ(numbers(NearestNodes(db, ref, 5)), (std::vector<int>{2, 3, 4, 5, 6}));
  EXPECT_EQ(numbers(NearestNodes(db, ref, 3)), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(numbers(NearestNodes(db, ref, 9)), (std::vector<int>{2, 3, 4, 5, 6}));
  const auto two = NearestNodes(db, ref, 2);
  EXPECT_EQ(numbers(two), (std::vector<int>{2, 3}));
  EXPECT_NEAR(two[0].Distance, NodeDistance(0, 0, 0.3, 0), 1e-9);
}

// The degree notation <deg>.<min><sec> of a whole number of seconds of arc, as a file
// or the keyboard gives it (the decimal number read back).
double Dms(long seconds) {
  const long a = std::labs(seconds), k = a / 3600 * 10000 + a % 3600 / 60 * 100 + a % 60;
  return double(seconds < 0 ? -k : k) / 1e4;
}

// Points given in seconds of arc: a point, the point opposite it on the sphere, a
// random point.
struct Point {
  double Lat, Lon;
};
Point At(long lat, long lon) { return {Dms(lat), Dms(lon)}; }
Point Opposite(long lat, long lon) { return At(-lat, lon > 0 ? lon - 648000 : lon + 648000); }
long RandomLat(std::mt19937& rng) { return long(rng() % 648001) - 324000; }
long RandomLon(std::mt19937& rng) { return long(rng() % 1296001) - 648000; }
Point RandomPoint(std::mt19937& rng) {
  const long lat = RandomLat(rng);
  return At(lat, RandomLon(rng));
}

// Random databases, the new list against the insertion the program first made, to the
// bit: coordinates drawn from a few points (many equal distances, some equal to the
// reference node's own place, antipodes, the poles) or anywhere, node numbers that may
// repeat, and Q from 1 over n - 1 to above it.
TEST(NearestNodes, SameListAsInsertionOnRandomDatabases) {
  std::mt19937 rng(99);
  auto same = [](const std::vector<NearEntry>& a, const std::vector<NearEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (a[i].Number != b[i].Number ||
          std::bit_cast<uint64_t>(a[i].Distance) != std::bit_cast<uint64_t>(b[i].Distance))
        return false;
    return true;
  };
  int lists = 0, withTies = 0;
  for (int round = 0; round < 300; ++round) {
    const int n = round < 290 ? 1 + int(rng() % 60) : 999 + int(rng() % 2);
    std::vector<Point> pool = {RandomPoint(rng), RandomPoint(rng), RandomPoint(rng), {90, 0}, {-90, 17.3}};
    const long lat = RandomLat(rng), lon = RandomLon(rng);
    pool.push_back(At(lat, lon));
    pool.push_back(Opposite(lat, lon));
    NetDatabase db;
    for (int i = 0; i < n; ++i) {
      NetNode* x = db.AddNode(int16_t(1 + rng() % unsigned(n + 5)));
      const Point p = rng() % 3 ? pool[rng() % pool.size()] : RandomPoint(rng);
      x->Lat = p.Lat, x->Lon = p.Lon;
    }
    NetNode* ref = db.Nodes;
    for (unsigned k = rng() % unsigned(n); k > 0; --k) ref = ref->Next;
    for (int q : {0, 1, 2, n / 2, n - 2, n - 1, n, n + 7, 32767}) {
      if (q < 0) continue;
      const auto now = NearestNodes(db, ref, q), before = former::NearestNodes(db, ref, q);
      ++lists;
      for (size_t i = 1; i < before.size(); ++i)
        if (before[i].Distance == before[i - 1].Distance) {
          ++withTies;
          break;
        }
      EXPECT_TRUE(same(now, before)) << "round " << round << ", n " << n << ", q " << q;
    }
  }
  EXPECT_GT(withTies, lists / 3);  // the databases did put equal distances to the test
}

// Distances between two points, from one conversion each, to the bit as four
// conversions per distance gave them: random pairs and opposite points (the arc
// cosine's clamp at -1).
TEST(NodeDistance, SameBitsAsConvertingPerDistance) {
  std::mt19937 rng(7);
  int differ = 0, opposite = 0;
  for (int i = 0; i < 100000; ++i) {
    const long lat = RandomLat(rng), lon = RandomLon(rng);
    const Point a = At(lat, lon), b = i % 4 ? RandomPoint(rng) : Opposite(lat, lon);
    const double d = NodeDistance(a.Lat, a.Lon, b.Lat, b.Lon);
    differ += std::bit_cast<uint64_t>(d) != std::bit_cast<uint64_t>(former::NodeDistance(a.Lat, a.Lon, b.Lat, b.Lon));
    opposite += std::fabs(d - 20015.451) < 0.001;
  }
  EXPECT_EQ(differ, 0);
  EXPECT_GT(opposite, 20000);  // the opposite pairs were opposite
}

}  // namespace
}  // namespace network
