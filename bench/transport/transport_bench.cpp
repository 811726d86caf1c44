// The cost and the time solvers on random balanced 20 x 20 tasks (amounts 1..100,
// parameters 0..99), without the display; the goal is well under 1 ms a solve.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "transport/cost_solver.h"
#include "transport/tests/tasks.h"
#include "transport/time_solver.h"

namespace {

using transport::SolveState;

// The same 32 tasks for every run: amounts 1..100, parameters 0..99.
std::vector<SolveState> Tasks() {
  std::mt19937 rng(2026);
  std::vector<SolveState> tasks;
  for (int k = 0; k < 32; ++k)
    tasks.push_back(transport::fixture::MakeState(transport::fixture::RandomTask(
        rng, 20, 20, 100, [](std::mt19937& g) { return std::uniform_int_distribution<int>(0, 99)(g); })));
  return tasks;
}

// Solves the tasks in turn, each from its first state.
template <class Solve>
void SolveInTurn(benchmark::State& st, const std::vector<SolveState>& tasks, Solve solve) {
  transport::RunView view;
  size_t k = 0;
  for (auto _ : st) {
    SolveState s = tasks[k++ % tasks.size()];
    solve(s, view);
    benchmark::DoNotOptimize(s.X[1][1]);
  }
}

void BM_CostSolve(benchmark::State& st) {
  SolveInTurn(st, Tasks(), [](SolveState& s, transport::RunView& view) { transport::CostSolve(s, view); });
}
BENCHMARK(BM_CostSolve)->Unit(benchmark::kMicrosecond);

void BM_TimeSolve(benchmark::State& st) {
  auto tasks = Tasks();
  for (auto& t : tasks) transport::TimeLowerBound(t);
  SolveInTurn(st, tasks, [](SolveState& s, transport::RunView& view) { transport::TimeSolve(s, view); });
}
BENCHMARK(BM_TimeSolve)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
