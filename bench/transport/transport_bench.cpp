// The cost and the time solvers on random balanced 20 x 20 tasks (amounts 1..100,
// parameters 0..99), without the display; the goal is well under 1 ms a solve.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include "transport/cost_solver.h"
#include "transport/time_solver.h"

namespace {

using transport::SolveState;

// A balanced task: random resources, the same total split at random cut points.
SolveState RandomTask(std::mt19937& rng, int M, int N) {
  SolveState s;
  s.M = static_cast<int16_t>(M);
  s.N = static_cast<int16_t>(N);
  std::uniform_int_distribution<int> amount(1, 100), param(0, 99);
  long total = 0;
  for (int i = 1; i <= M; ++i) total += s.SavedA[i] = static_cast<int16_t>(amount(rng));
  std::vector<long> cuts;
  std::uniform_int_distribution<long> cut(1, total - 1);
  while (static_cast<int>(cuts.size()) < N - 1) {
    const long c = cut(rng);
    if (std::find(cuts.begin(), cuts.end(), c) == cuts.end()) cuts.push_back(c);
  }
  std::sort(cuts.begin(), cuts.end());
  cuts.push_back(total);
  long prev = 0;
  for (int j = 1; j <= N; ++j) s.SavedB[j] = static_cast<int16_t>(cuts[j - 1] - prev), prev = cuts[j - 1];
  for (int i = 1; i <= M; ++i)
    for (int j = 1; j <= N; ++j) s.CT[i][j] = param(rng);
  s.PrepareRun();
  return s;
}

std::vector<SolveState> Tasks() {
  std::mt19937 rng(2026);
  std::vector<SolveState> tasks;
  for (int k = 0; k < 32; ++k) tasks.push_back(RandomTask(rng, 20, 20));
  return tasks;
}

void BM_CostSolve(benchmark::State& st) {
  const auto tasks = Tasks();
  transport::RunView view;
  size_t k = 0;
  for (auto _ : st) {
    SolveState s = tasks[k++ % tasks.size()];
    transport::CostSolve(s, view);
    benchmark::DoNotOptimize(s.X[1][1]);
  }
}
BENCHMARK(BM_CostSolve)->Unit(benchmark::kMicrosecond);

void BM_TimeSolve(benchmark::State& st) {
  auto tasks = Tasks();
  for (auto& t : tasks) transport::TimeLowerBound(t);
  transport::RunView view;
  size_t k = 0;
  for (auto _ : st) {
    SolveState s = tasks[k++ % tasks.size()];
    transport::TimeSolve(s, view);
    benchmark::DoNotOptimize(s.X[1][1]);
  }
}
BENCHMARK(BM_TimeSolve)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
