// SimplexSolve on dense feasible problems, priced by one thread and by the pool
// (pool = 0 / 1: where the pool pays); the cost of one pricing pass set against
// one read and parse of the simplex file (which a solve does once).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "bench/lp/problems.h"
#include "lp/simplex/simplex.h"

namespace {

std::string Dir() {
  static const std::string dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("lp_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d.string();
  }();
  return dir;
}

std::string WriteProblem(int M, int N) {
  const std::string name = Dir() + "/p" + std::to_string(M) + "x" + std::to_string(N) + ".isx";
  if (!std::filesystem::exists(name))
    std::ofstream(name, std::ios::binary) << lpbench::SimplexFileText(lpbench::Generate(M, N));
  return name;
}

// One read and parse of the whole file, as a pricing pass does it, without the
// pricing arithmetic.
double ReadOnceSeconds(const std::string& name, int reps = 5) {
  std::vector<double> v(simplex::kSuiteCapacity + 3);
  double best = 1e9;
  for (int r = 0; r < reps; ++r) {
    const auto t0 = std::chrono::steady_clock::now();
    simplex::SimplexReader f(name);
    for (int j = 0; j <= f.NT(); ++j) f.ReadColumn(j, f.M(), v);
    benchmark::DoNotOptimize(v.data());
    best = std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  return best;
}

void BM_SimplexSolve(benchmark::State& state) {
  const int M = static_cast<int>(state.range(0)), N = static_cast<int>(state.range(1));
  const std::string name = WriteProblem(M, N);
  simplex::SimplexRun run;
  // pool 1: the pool on every size, whatever the threshold says.
  run.parallelPricing = state.range(2) != 0;
  run.poolFrom = 0;
  double seconds = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (simplex::SimplexSolve(run, name, simplex::kEps) != simplex::kOptimal) state.SkipWithError("not optimal");
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double perPass = seconds / static_cast<double>(state.iterations()) / static_cast<double>(run.pricingPasses);
  const double read = ReadOnceSeconds(name);
  state.counters["passes"] = static_cast<double>(run.pricingPasses);
  state.counters["pooled"] = static_cast<double>(run.pooledPasses);
  state.counters["pass_ms"] = perPass * 1e3;
  state.counters["read_ms"] = read * 1e3;
  state.counters["pass/read"] = perPass / read;
}

void BM_ReadAndParse(benchmark::State& state) {
  const std::string name = WriteProblem(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::vector<double> v(simplex::kSuiteCapacity + 3);
  for (auto _ : state) {
    simplex::SimplexReader f(name);
    for (int j = 0; j <= f.NT(); ++j) f.ReadColumn(j, f.M(), v);
    benchmark::DoNotOptimize(v.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(std::filesystem::file_size(name)));
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int M : {20, 40, 73})
    for (int N : {100, 500, 2000, 5000}) b->Args({M, N});
  b->Unit(benchmark::kMillisecond);
}

// One thread against the pool on each size: where the pool pays
// (simplex::kPoolPassSize is set from this).
void PoolSizes(benchmark::internal::Benchmark* b) {
  for (int M : {20, 40, 73})
    for (int N : {500, 1000, 2000, 5000, 10000, 20000})
      for (int pool : {0, 1}) b->Args({M, N, pool});
  b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SimplexSolve)->Apply(PoolSizes);
BENCHMARK(BM_ReadAndParse)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::filesystem::remove_all(Dir());
  return 0;
}
