// The network computations on generated networks of 1 000 nodes and 5 000 lines:
// the maximum connected flow, the shortest routes and the nearest nodes, each with
// the list walks the program has always made (target: well under a second each).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "network/exact_flow.h"
#include "network/netalgo.h"

namespace {

using namespace network;

// A connected network: a random spanning tree, then random extra lines, no two
// lines between the same pair of nodes; each line carries 1 to 3 groups of kinds 1..4.
void Generate(NetDatabase& db, int nodes, int lines, unsigned seed) {
  std::mt19937 rng(seed);
  for (int n = nodes; n >= 1; --n) {
    NetNode* x = db.AddNode(int16_t(n));
    x->Lat = -60 + double(rng() % 120);
    x->Lon = -170 + double(rng() % 340);
    x->Marker = 0;
  }
  std::set<std::pair<int, int>> used;
  auto add = [&](int a, int b) {
    if (a == b || !used.insert({std::min(a, b), std::max(a, b)}).second) return false;
    NetLine* l = db.AddLine(db.FindNumber(a), db.FindNumber(b));
    const int groups = 1 + int(rng() % 3);
    for (int g = 0; g < groups; ++g) {
      const int16_t kind = int16_t(1 + rng() % 4);
      if (!NetDatabase::FindGroup(l, kind)) NetDatabase::AddGroup(l, kind, int16_t(1 + rng() % 60));
    }
    return true;
  };
  int made = 0;
  for (int n = 2; n <= nodes; ++n) made += add(n, 1 + int(rng() % (n - 1)));
  while (made < lines) made += add(1 + int(rng() % nodes), 1 + int(rng() % nodes));
  db.NodeCount = int16_t(nodes);
  db.LineCount = int16_t(made);
}

struct Network {
  Network() { Generate(db, 1000, 5000, 2024); }
  NetDatabase db;
};

Network& Shared() {
  static Network net;
  return net;
}

void BM_MaxConnectedFlow(benchmark::State& state) {
  NetDatabase& db = Shared().db;
  NetNode* source = db.FindNumber(1);
  NetNode* sink = db.FindNumber(1000);
  const FlowKinds kinds = {1, 2, 3};
  const int relays = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(MaxConnectedFlow(db, source, sink, relays, kinds));
}
BENCHMARK(BM_MaxConnectedFlow)->Arg(3)->Arg(32767)->Unit(benchmark::kMillisecond);

// The exact maximum beside it on the same network, 3 relays and 5: the layered
// model (some 50 arcs with 3 relays, 1 600 with 5, the layers cut to the nodes near
// enough to both ends) by the simplex method, its rational check and, when the whole
// flow found from the split one falls short, the search. The counters say what was
// obtained (integral: 0 proven, 1 not proven in time, 2 not attempted) and the
// labelling method's value beside it.
void BM_ExactConnectedFlow(benchmark::State& state) {
  NetDatabase& db = Shared().db;
  const NetNode* source = db.FindNumber(1);
  const NetNode* sink = db.FindNumber(1000);
  const FlowKinds kinds = {1, 2, 3};
  ExactFlowResult r;
  for (auto _ : state) {
    r = ExactConnectedFlow(db, source, sink, state.range(0), kinds);
    // The whole result, through memory: a double lvalue handed to this library's
    // DoNotOptimize may go to a general register the empty asm is said to change,
    // and g++ -O2 then keeps a garbled value.
    benchmark::DoNotOptimize(r);
  }
  state.counters["arcs"] = r.Arcs;
  state.counters["lp"] = r.LpValue;
  state.counters["rational"] = r.LpRational;
  state.counters["integral"] = double(int(r.Integral));
  state.counters["value"] = double(r.Integral == IntegralOutcome::kProven ? r.IntegralValue : r.BestFound);
  state.counters["labelling"] =
      double(MaxConnectedFlow(db, db.FindNumber(1), db.FindNumber(1000), int(state.range(0)), kinds));
}
BENCHMARK(BM_ExactConnectedFlow)->Arg(3)->Arg(5)->Unit(benchmark::kMillisecond);

void BM_ShortestRoutes(benchmark::State& state) {
  NetDatabase& db = Shared().db;
  for (auto _ : state) {
    ShortestRoutes(db, 1, 1000);
    benchmark::DoNotOptimize(db.Lines->Display);
  }
}
BENCHMARK(BM_ShortestRoutes)->Unit(benchmark::kMillisecond);

void BM_NearestNodes(benchmark::State& state) {
  NetDatabase& db = Shared().db;
  NetNode* ref = db.FindNumber(500);
  const int q = int(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(NearestNodes(db, ref, q));
}
BENCHMARK(BM_NearestNodes)->Arg(15)->Arg(999)->Unit(benchmark::kMicrosecond);

// The plain computation to hold BM_NearestNodes against: the other nodes' radians in
// arrays made beforehand (outside the timing), one loop of all the distances into an
// array, then a stable partial sort of the positions by distance. BM_NearestNodes
// also converts every node's degree notation and walks the node list each time.
void BM_NearestNodesBaseline(benchmark::State& state) {
  NetDatabase& db = Shared().db;
  NetNode* ref = db.FindNumber(500);
  const int q = int(state.range(0));
  std::vector<double> lat, lon;
  std::vector<int16_t> number;
  for (NetNode* n = db.Nodes; n; n = n->Next)
    if (n != ref) lat.push_back(DmsToRad(n->Lat)), lon.push_back(DmsToRad(n->Lon)), number.push_back(n->Number);
  const double f0 = DmsToRad(ref->Lat), l0 = DmsToRad(ref->Lon);
  const size_t n = lat.size(), keep = std::min(n, size_t(q));
  std::vector<double> d(n);
  std::vector<uint32_t> at(n);
  for (auto _ : state) {
    for (size_t i = 0; i < n; ++i) {
      double x = std::cos(f0) * std::cos(lat[i]) * std::cos(lon[i] - l0) + std::sin(f0) * std::sin(lat[i]);
      x = std::clamp(x, -1.0, 1.0);
      d[i] = std::acos(x) * kEarthRadius;
    }
    for (size_t i = 0; i < n; ++i) at[i] = uint32_t(i);
    std::partial_sort(at.begin(), at.begin() + long(keep), at.end(),
                      [&](uint32_t a, uint32_t b) { return d[a] < d[b] || (d[a] == d[b] && a < b); });
    std::vector<NearEntry> list(keep);
    for (size_t i = 0; i < keep; ++i) list[i] = {number[at[i]], d[at[i]]};
    benchmark::DoNotOptimize(list.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_NearestNodesBaseline)->Arg(15)->Arg(999)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
