// Transport tasks for the solvers' tests and benchmarks: a task as plain data, the
// solver state made from it, and random balanced tasks.
#pragma once
#include <algorithm>
#include <random>
#include <vector>

#include "transport/solve_state.h"

namespace transport::fixture {

struct Task {
  std::vector<int> A, B;
  std::vector<std::vector<double>> CT;
};

inline SolveState MakeState(const Task& t, bool visualize = false) {
  SolveState s;
  s.M = static_cast<int16_t>(t.A.size());
  s.N = static_cast<int16_t>(t.B.size());
  for (int i = 1; i <= s.M; ++i) s.SavedA[i] = static_cast<int16_t>(t.A[i - 1]);
  for (int j = 1; j <= s.N; ++j) s.SavedB[j] = static_cast<int16_t>(t.B[j - 1]);
  for (int i = 1; i <= s.M; ++i)
    for (int j = 1; j <= s.N; ++j) s.CT[i][j] = t.CT[i - 1][j - 1];
  s.Visualize = visualize;
  s.PrepareRun();
  return s;
}

// A random balanced task: amounts 1..maxAmount, costs from `cost`.
template <class CostGen>
Task RandomTask(std::mt19937& rng, int M, int N, int maxAmount, CostGen cost) {
  Task t;
  std::uniform_int_distribution<int> amt(1, maxAmount);
  for (int i = 0; i < M; ++i) t.A.push_back(amt(rng));
  long total = 0;
  for (int a : t.A) total += a;
  // Split the total over N consumers, each at least 1.
  while (total < N) {
    t.A[0] += 1;
    ++total;
  }
  std::vector<long> cuts;
  std::uniform_int_distribution<long> cut(1, total - 1);
  while (static_cast<int>(cuts.size()) < N - 1) {
    const long c = cut(rng);
    if (std::find(cuts.begin(), cuts.end(), c) == cuts.end()) cuts.push_back(c);
  }
  std::sort(cuts.begin(), cuts.end());
  long prev = 0;
  for (long c : cuts) t.B.push_back(static_cast<int>(c - prev)), prev = c;
  t.B.push_back(static_cast<int>(total - prev));
  t.CT.assign(M, std::vector<double>(N));
  for (auto& row : t.CT)
    for (auto& c : row) c = cost(rng);
  return t;
}

}  // namespace transport::fixture
