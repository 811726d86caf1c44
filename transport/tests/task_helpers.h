// For the solver tests: a view that records what a run shows, and independent
// checks of a plan (feasibility, cost optimality by potentials computed
// afresh, time optimality by a max-flow check).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <random>
#include <string>
#include <vector>

#include "transport/cost_solver.h"
#include "transport/solve_state.h"
#include "transport/tests/tasks.h"

namespace transport::fixture {

// The occupied cells of a plan in row order, as "i,j=x" joined by blanks.
inline std::string PlanText(const SolveState& s) {
  std::string out;
  for (int i = 1; i <= s.M; ++i)
    for (int j = 1; j <= s.N; ++j)
      if (s.X[i][j] != 0) {
        if (!out.empty()) out += ' ';
        out += std::to_string(i) + "," + std::to_string(j) + "=" + std::to_string(s.X[i][j]);
      }
  return out;
}

inline ::testing::AssertionResult Feasible(const SolveState& s) {
  for (int i = 1; i <= s.M; ++i) {
    long sum = 0;
    for (int j = 1; j <= s.N; ++j) {
      if (s.X[i][j] < 0) return ::testing::AssertionFailure() << "negative X at " << i << "," << j;
      sum += s.X[i][j];
    }
    if (sum != s.SavedA[i]) return ::testing::AssertionFailure() << "row " << i << " sums to " << sum;
  }
  for (int j = 1; j <= s.N; ++j) {
    long sum = 0;
    for (int i = 1; i <= s.M; ++i) sum += s.X[i][j];
    if (sum != s.SavedB[j]) return ::testing::AssertionFailure() << "column " << j << " sums to " << sum;
  }
  return ::testing::AssertionSuccess();
}

// Cost optimality: potentials are shortest distances in the residual graph of the
// plan (row i -> column j at cost CT, column j -> row i at cost -CT where X > 0),
// found by Bellman-Ford; a plan is optimal when no negative cycle exists, i.e. the
// reduced costs CT - u_i + v_j on those potentials are >= 0 on every cell and 0 on
// every occupied cell.
inline ::testing::AssertionResult CostOptimal(const SolveState& s, double tol = 1e-7) {
  const int M = s.M, N = s.N, V = M + N;
  std::vector<double> dist(V, 0.0);  // all sources at 0: a virtual root
  for (int round = 0; round <= V; ++round) {
    bool changed = false;
    for (int i = 0; i < M; ++i)
      for (int j = 0; j < N; ++j) {
        const double c = s.CT[i + 1][j + 1];
        if (dist[i] + c < dist[M + j] - tol) dist[M + j] = dist[i] + c, changed = true;
        if (s.X[i + 1][j + 1] > 0 && dist[M + j] - c < dist[i] - tol) dist[i] = dist[M + j] - c, changed = true;
      }
    if (!changed) break;
    if (round == V) return ::testing::AssertionFailure() << "negative cycle: the plan can be made cheaper";
  }
  // u_i = -dist(row i), v_j = -dist(column j): reduced cost CT - u + v = CT + dist_i - dist_j >= 0.
  for (int i = 0; i < M; ++i)
    for (int j = 0; j < N; ++j) {
      const double d = s.CT[i + 1][j + 1] + dist[i] - dist[M + j];
      if (d < -tol) return ::testing::AssertionFailure() << "reduced cost " << d << " at " << i + 1 << "," << j + 1;
      if (s.X[i + 1][j + 1] > 0 && std::fabs(d) > tol)
        return ::testing::AssertionFailure() << "occupied cell " << i + 1 << "," << j + 1 << " has reduced cost " << d;
    }
  return ::testing::AssertionSuccess();
}

// The largest amount that can be shipped using only cells with CT < limit (a small
// max flow: source -> rows (A) -> columns (cells, unbounded) -> sink (B)).
inline long MaxFlowBelow(const SolveState& s, double limit) {
  const int M = s.M, N = s.N, V = M + N + 2, src = M + N, snk = M + N + 1;
  std::vector<std::vector<long>> cap(V, std::vector<long>(V, 0));
  for (int i = 0; i < M; ++i) cap[src][i] = s.SavedA[i + 1];
  for (int j = 0; j < N; ++j) cap[M + j][snk] = s.SavedB[j + 1];
  for (int i = 0; i < M; ++i)
    for (int j = 0; j < N; ++j)
      if (s.CT[i + 1][j + 1] < limit) cap[i][M + j] = 1L << 40;
  long flow = 0;
  for (;;) {
    std::vector<int> prev(V, -1);
    std::deque<int> q{src};
    prev[src] = src;
    while (!q.empty() && prev[snk] < 0) {
      const int u = q.front();
      q.pop_front();
      for (int v = 0; v < V; ++v)
        if (prev[v] < 0 && cap[u][v] > 0) prev[v] = u, q.push_back(v);
    }
    if (prev[snk] < 0) return flow;
    long f = 1L << 40;
    for (int v = snk; v != src; v = prev[v]) f = std::min(f, cap[prev[v]][v]);
    for (int v = snk; v != src; v = prev[v]) cap[prev[v]][v] -= f, cap[v][prev[v]] += f;
    flow += f;
  }
}

// A view that records what the run shows and answers its prompts from a script.
struct RecordingView : RunView {
  std::vector<std::string> events;
  std::deque<int> polls;        // keys that PollKey hands out, one per call
  std::deque<int> stepAnswers;  // keys typed at the chain prompts (Enter when empty)
  int pollCalls = 0;

  int PollKey() override {
    ++pollCalls;
    if (polls.empty()) return kNoKey;
    const int k = polls.front();
    polls.pop_front();
    return k;
  }
  int Answer() {
    if (stepAnswers.empty()) return kEnterKey;
    const int k = stepAnswers.front();
    stepAnswers.pop_front();
    return k;
  }
  static std::string Cell(int r, int c) { return std::to_string(r) + "," + std::to_string(c); }
  void CostTable(const SolveState& s, const CostWork&) override {
    events.push_back("table enter " + Cell(s.EnteringRow, s.EnteringCol));
  }
  int CostChain(const SolveState&, const CostWork& w) override {
    const BasisSlot& leave = w.slot[w.leave];
    events.push_back("chain leave " + Cell(std::abs(leave.row), std::abs(leave.col)) + " theta " +
                     std::to_string(w.theta));
    return Answer();
  }
  void TimeTable(const SolveState& s) override {
    events.push_back("table T=" + std::to_string(static_cast<int>(s.T)) + " at " + Cell(s.EnteringRow, s.EnteringCol));
  }
  void Highlight(const SolveState&, int r, int c) override { events.push_back("hi " + Cell(r, c)); }
  void Restore(const SolveState&, int r, int c) override { events.push_back("restore " + Cell(r, c)); }
  int ChainClosed(const SolveState&, int r, int c) override {
    events.push_back("closed bottleneck " + Cell(r, c));
    return Answer();
  }
  void ClearBottleneck(const SolveState&, int, int) override {}
  int EndPrompt(const SolveState&) override {
    events.push_back("end");
    return kEnterKey;
  }
  void StopMessage(const SolveState&) override { events.push_back("stop"); }
  long Count(const std::string& prefix) const {
    return std::count_if(events.begin(), events.end(), [&](const std::string& e) { return e.rfind(prefix, 0) == 0; });
  }
};

}  // namespace transport::fixture
