// The cost solver: the first plan, the worked tasks, tie-breaks, stopping, and
// random tasks checked by potentials computed afresh.
#include "transport/cost_solver.h"

#include <gtest/gtest.h>

#include "transport/tests/task_helpers.h"
#include "transport/time_solver.h"

namespace transport {
namespace {

using fixture::CostOptimal;
using fixture::Feasible;
using fixture::MakeState;
using fixture::PlanText;
using fixture::RecordingView;
using fixture::Task;

TEST(NorthWestCorner, TiesLeaveAZeroCellInTheNextColumn) {
  struct Case {
    const char* name;
    Task task;
    std::vector<std::array<int, 3>> slots;  // row, col, amount in slot order
  };
  const Case cases[] = {
      {"single cell", {{5}, {5}, {{3}}}, {{1, 1, 5}}},
      {"tie moves right", {{10, 10}, {10, 10}, {{1, 5}, {5, 1}}}, {{1, 1, 10}, {1, 2, 0}, {2, 2, 10}}},
      {"staircase",
       {{20, 30, 25}, {25, 30, 20}, {{3, 8, 5}, {6, 2, 7}, {4, 9, 1}}},
       {{1, 1, 20}, {2, 1, 5}, {2, 2, 25}, {3, 2, 5}, {3, 3, 20}}},
      {"two ties",
       {{3, 3, 3}, {3, 3, 3}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
       {{1, 1, 3}, {1, 2, 0}, {2, 2, 3}, {2, 3, 0}, {3, 3, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolveState s = MakeState(c.task);
    CostWork w;
    NorthWestCorner(s, w);
    ASSERT_EQ(static_cast<int>(c.slots.size()), s.M + s.N - 1);
    for (size_t k = 0; k < c.slots.size(); ++k) {
      EXPECT_EQ(w.slot[k + 1].row, c.slots[k][0]) << "slot " << k + 1;
      EXPECT_EQ(w.slot[k + 1].col, c.slots[k][1]) << "slot " << k + 1;
      EXPECT_EQ(w.slot[k + 1].amount, c.slots[k][2]) << "slot " << k + 1;
    }
  }
}

struct CostCase {
  const char* name;
  Task task;
  std::string plan;  // occupied cells of the final plan
  double cost;
  long chains;  // chain prompts shown with the display on
};

TEST(CostSolve, WorkedTasks) {
  const CostCase cases[] = {
      {"one by one", {{5}, {5}, {{3}}}, "1,1=5", 15, 0},
      {"first plan already optimal", {{10, 10}, {10, 10}, {{1, 5}, {5, 1}}}, "1,1=10 2,2=10", 20, 0},
      {"one pivot", {{5, 5}, {5, 5}, {{9, 1}, {1, 9}}}, "1,2=5 2,1=5", 10, 1},
      {"three by three",
       {{20, 30, 25}, {25, 30, 20}, {{3, 8, 5}, {6, 2, 7}, {4, 9, 1}}},
       "1,1=20 2,2=30 3,1=5 3,3=20",
       160,
       -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolveState s = MakeState(c.task, true);
    RecordingView view;
    CostSolve(s, view);
    EXPECT_EQ(s.RunState, 1);
    EXPECT_EQ(PlanText(s), c.plan);
    EXPECT_DOUBLE_EQ(PlanCost(s), c.cost);
    EXPECT_TRUE(Feasible(s));
    EXPECT_EQ(view.Count("end"), 1);
    if (c.chains >= 0) {
      EXPECT_EQ(view.Count("chain"), c.chains);
    }
  }
}

TEST(CostSolve, OnePivotEntersTheMostNegativeCell) {
  // First plan 5 at (1,1), 0 at (1,2), 5 at (2,2) costs 90; with U = (0, 8) and
  // V = (-9, -1) cell (2,1) has the reduced cost 1 - 8 - 9 = -16 and enters.
  SolveState s = MakeState({{5, 5}, {5, 5}, {{9, 1}, {1, 9}}}, true);
  RecordingView view;
  CostWork w;
  CostSolve(s, view, w);
  ASSERT_GE(view.events.size(), 2u);
  EXPECT_EQ(view.events[0], "table enter 2,1");
  // (2,2) and (1,1) both lose 5: the first on the chain, (2,2), leaves.
  EXPECT_EQ(view.events[1], "chain leave 2,2 theta 5");
  EXPECT_EQ(w.pivots, 1);
}

TEST(CostSolve, TiesEnterTheFirstCellInRowOrder) {
  // The first plan (1,1)=1 (1,2)=0 (2,2)=1 (2,3)=0 (3,3)=1 gives U = (0, 0, 0) and
  // V = (-5, -5, -5): cells (1,3) and (2,1) both have the reduced cost -5, and the
  // first in row order enters.
  SolveState s = MakeState({{1, 1, 1}, {1, 1, 1}, {{5, 5, 0}, {0, 5, 5}, {5, 5, 5}}}, true);
  RecordingView view;
  CostSolve(s, view);
  ASSERT_FALSE(view.events.empty());
  EXPECT_EQ(view.events[0], "table enter 1,3");
  EXPECT_TRUE(CostOptimal(s));
  EXPECT_TRUE(Feasible(s));
}

TEST(CostSolve, RandomTasksAreFeasibleAndOptimal) {
  std::mt19937 rng(20261222);
  struct Kind {
    const char* name;
    int maxSize, maxAmount;
    bool integerCosts;
  };
  const Kind kinds[] = {
      {"integer costs", 8, 40, true},
      {"non-integer costs", 8, 40, false},
      {"degenerate unit amounts", 10, 1, true},
      {"degenerate, non-integer", 10, 2, false},
      {"full size", 20, 200, true},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    std::uniform_int_distribution<int> size(1, k.maxSize);
    for (int rep = 0; rep < 60; ++rep) {
      const int M = k.maxSize == 20 ? 20 : size(rng), N = k.maxSize == 20 ? 20 : size(rng);
      Task t = fixture::RandomTask(rng, M, N, k.maxAmount, [&](std::mt19937& g) {
        if (k.integerCosts) return static_cast<double>(std::uniform_int_distribution<int>(0, 30)(g));
        return std::uniform_real_distribution<double>(0, 10)(g) / 3.0;
      });
      SolveState s = MakeState(t);
      RunView view;
      CostSolve(s, view);
      ASSERT_EQ(s.RunState, 1);
      ASSERT_TRUE(Feasible(s)) << "rep " << rep;
      ASSERT_TRUE(CostOptimal(s)) << "rep " << rep;
    }
  }
}

TEST(CostSolve, NonIntegerCostsEndWithoutPivotingOnNoise) {
  // Costs CT[i,j] = 3 + u_i - v_j with random real u and v: every reduced cost is
  // 0 in exact arithmetic, so the first plan is optimal and no pivot may happen;
  // the rounding of the potentials leaves reduced costs of about 1e-16 of either
  // sign, which must not count as improvements.
  std::mt19937 rng(1);
  for (int rep = 0; rep < 200; ++rep) {
    const int M = 3 + static_cast<int>(rng() % 6), N = 3 + static_cast<int>(rng() % 6);
    Task t = fixture::RandomTask(rng, M, N, 9, [](std::mt19937&) { return 0.0; });
    std::vector<double> u(M), v(N);
    for (auto& x : u) x = std::uniform_real_distribution<double>(0, 1)(rng);
    for (auto& x : v) x = std::uniform_real_distribution<double>(0, 1)(rng);
    for (int i = 0; i < M; ++i)
      for (int j = 0; j < N; ++j) t.CT[i][j] = 3 + u[i] - v[j];
    SolveState s = MakeState(t);
    RunView view;
    CostWork w;
    CostSolve(s, view, w);
    ASSERT_EQ(w.pivots, 0) << "rep " << rep;
    ASSERT_EQ(s.RunState, 1);
  }
}

TEST(CostSolve, DegenerateStreaksEnd) {
  // All amounts 1 on a square task: every basis is highly degenerate. The run
  // must end and be optimal whatever the cost pattern, with the usual choices and
  // with the row-order choices that take over after a long degenerate streak
  // (limit 0: from the first pivot on).
  std::mt19937 rng(7);
  for (int limit : {-1, 0, 3}) {
    SCOPED_TRACE(limit);
    for (int rep = 0; rep < 40; ++rep) {
      const int n = 6 + rep % 7;
      Task t{std::vector<int>(n, 1), std::vector<int>(n, 1),
             std::vector<std::vector<double>>(n, std::vector<double>(n))};
      for (auto& row : t.CT)
        for (auto& c : row) c = std::uniform_int_distribution<int>(0, 3)(rng);
      SolveState s = MakeState(t);
      RunView view;
      CostWork w;
      CostSolve(s, view, w, limit);
      ASSERT_EQ(s.RunState, 1);
      ASSERT_TRUE(CostOptimal(s)) << "rep " << rep;
      ASSERT_TRUE(Feasible(s));
    }
  }
}

TEST(CostSolve, RowOrderChoicesEnterTheFirstImprovingCell) {
  // First plan (1,1)=1 (1,2)=1 (1,3)=0 (2,3)=1: U = (0, 0), V = (-2, -5, -1), so
  // (2,1) has the reduced cost -2 and (2,2) -5. The usual choice takes (2,2); the
  // row-order choice the first improving cell, (2,1). Both end at the cost 3.
  const Task task{{2, 1}, {1, 1, 1}, {{2, 5, 1}, {0, 0, 1}}};
  struct Case {
    int limit;
    const char* first;
  };
  for (const Case c : {Case{-1, "table enter 2,2"}, Case{0, "table enter 2,1"}}) {
    SCOPED_TRACE(c.limit);
    SolveState s = MakeState(task, true);
    RecordingView view;
    CostWork w;
    CostSolve(s, view, w, c.limit);
    ASSERT_FALSE(view.events.empty());
    EXPECT_EQ(view.events[0], c.first);
    EXPECT_TRUE(CostOptimal(s));
    EXPECT_DOUBLE_EQ(PlanCost(s), 3);
  }
}

}  // namespace
}  // namespace transport
