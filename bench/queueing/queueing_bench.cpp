// A full evaluation (characteristics, the quantile search of all 18 rows and the
// waiting-time column) of large finite systems: 50 channels and 1000 places or
// sources. Target: well under 50 ms each.
#include <benchmark/benchmark.h>

#include "queueing/laws.h"

namespace {

using queueing::QueueParams;

void Evaluate(benchmark::State& state, QueueParams q) {
  for (auto _ : state) {
    auto ev = queueing::EvaluateSystem(q);
    if (ev.outcome != queueing::Outcome::kOk) state.SkipWithError("evaluation refused");
    benchmark::DoNotOptimize(ev);
  }
}

// Type 4 at three loads: below, near and above the channel count (RO = 40, 50, 60).
void BM_MultichannelLoss(benchmark::State& state) {
  Evaluate(state, QueueParams{4, static_cast<double>(state.range(0)), 1, 50, 1000});
}
BENCHMARK(BM_MultichannelLoss)->Arg(40)->Arg(50)->Arg(60)->Unit(benchmark::kMillisecond);

// Type 5 with 1000 sources: the load of the channels is about N LA / (c MU) while
// they are not saturated (LA = 0.04, 0.05, 0.06 per source).
void BM_Closed(benchmark::State& state) { Evaluate(state, QueueParams{5, state.range(0) / 1000.0, 1, 50, 1000}); }
BENCHMARK(BM_Closed)->Arg(40)->Arg(50)->Arg(60)->Unit(benchmark::kMillisecond);

}  // namespace
