// The time solver: the lower bound, the worked tasks with the chains they show,
// stopping, and random tasks checked by a max-flow criterion.
#include "transport/time_solver.h"

#include <gtest/gtest.h>

#include "transport/cost_solver.h"
#include "transport/tests/task_helpers.h"

namespace transport {
namespace {

using fixture::Feasible;
using fixture::MakeState;
using fixture::MaxFlowBelow;
using fixture::PlanText;
using fixture::RecordingView;
using fixture::Task;

long Total(const SolveState& s) {
  long t = 0;
  for (int i = 1; i <= s.M; ++i) t += s.SavedA[i];
  return t;
}

TEST(TimeLowerBound, SourcesAndConsumers) {
  struct Case {
    const char* name;
    Task task;
    double bound;
  };
  const Case cases[] = {
      {"two by two", {{5, 5}, {5, 5}, {{9, 1}, {1, 9}}}, 1},
      {"three by three", {{20, 30, 25}, {25, 30, 20}, {{3, 8, 5}, {6, 2, 7}, {4, 9, 1}}}, 4},
      {"a source that needs its slower consumer", {{10, 10}, {3, 17}, {{1, 5}, {4, 2}}}, 5},
      {"a consumer that needs two sources", {{4, 4}, {8}, {{2}, {7}}}, 7},
      {"equal times take the lower index first", {{6}, {3, 3}, {{4, 4}}}, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolveState s = MakeState(c.task);
    TimeLowerBound(s);
    EXPECT_DOUBLE_EQ(s.LowerBound, c.bound);
  }
}

struct TimeCase {
  const char* name;
  Task task;
  std::string plan;
  double tmax;
  std::vector<std::string> events;  // what the display shows, in order (empty: not checked)
  long chains;
  bool endPrompt;
};

TEST(TimeSolve, WorkedTasks) {
  const TimeCase cases[] = {
      {"two by two: one chain, the head is the bottleneck",
       {{5, 5}, {5, 5}, {{9, 1}, {1, 9}}},
       "1,2=5 2,1=5",
       1,
       {"table T=9 at 1,1", "hi 1,2", "hi 2,2", "hi 2,1", "closed bottleneck 1,1", "table T=1 at 1,2", "end"},
       1,
       true},
      {"three by three",
       {{20, 30, 25}, {25, 30, 20}, {{3, 8, 5}, {6, 2, 7}, {4, 9, 1}}},
       "1,1=20 2,2=30 3,1=5 3,3=20",
       4,
       {},
       2,
       true},
      {"first plan reaches the bound",
       {{10, 10}, {3, 17}, {{1, 5}, {4, 2}}},
       "1,1=3 1,2=7 2,2=10",
       5,
       {"table T=5 at 1,2", "end"},
       0,
       true},
      {"largest time on two cells: the first in row order, then the other",
       {{1, 1, 1}, {1, 1, 1}, {{9, 9, 1}, {1, 9, 5}, {1, 1, 1}}},
       "1,3=1 2,1=1 3,2=1",
       1,
       {"table T=9 at 1,1", "hi 1,3", "hi 3,3", "hi 3,1", "closed bottleneck 1,1", "table T=9 at 2,2", "hi 2,1",
        "hi 3,1", "hi 3,2", "closed bottleneck 2,2", "table T=1 at 1,3", "end"},
       2,
       true},
      {"no improving chain: the first plan stays, no end prompt",
       {{1, 1, 1}, {1, 1, 1}, {{1, 1, 1}, {9, 1, 9}, {9, 1, 9}}},
       "1,1=1 2,2=1 3,3=1",
       9,
       {"table T=9 at 3,3"},  // no branch from row 3 can reach column 3, so none is entered
       0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SolveState s = MakeState(c.task, true);
    TimeLowerBound(s);
    RecordingView view;
    TimeSolve(s, view);
    EXPECT_EQ(s.RunState, 1);
    EXPECT_EQ(PlanText(s), c.plan);
    EXPECT_DOUBLE_EQ(PlanTime(s), c.tmax);
    EXPECT_TRUE(Feasible(s));
    if (!c.events.empty()) {
      EXPECT_EQ(view.events, c.events);
    }
    EXPECT_EQ(view.Count("closed"), c.chains);
    EXPECT_EQ(view.Count("end"), c.endPrompt ? 1 : 0);
  }
}

TEST(TimeSolve, ThetaIsTheLeastLosingAmount) {
  // The first plan puts 2 on the head (1,1) and 1 on (2,2); the chain (1,1) (1,2)
  // (2,2) (2,1) loses at both, so theta is 1 and (2,2) is the bottleneck.
  SolveState s = MakeState({{2, 1, 1}, {2, 1, 1}, {{9, 1, 1}, {1, 1, 9}, {1, 9, 1}}}, true);
  TimeLowerBound(s);
  RecordingView view;
  TimeSolve(s, view);
  ASSERT_GE(view.Count("closed"), 1);
  EXPECT_EQ(view.events[4], "closed bottleneck 2,2");
  EXPECT_TRUE(Feasible(s));
}

TEST(TimeSolve, RandomTasksAreFeasibleAndOptimal) {
  std::mt19937 rng(1222);
  struct Kind {
    const char* name;
    int minSize, maxSize, maxAmount, maxTime;
  };
  const Kind kinds[] = {
      {"small, few distinct times", 1, 6, 20, 4},
      {"medium", 2, 10, 50, 30},
      {"unit amounts", 2, 12, 1, 20},
      {"full size", 20, 20, 300, 99},
  };
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.name);
    std::uniform_int_distribution<int> size(k.minSize, k.maxSize);
    for (int rep = 0; rep < 60; ++rep) {
      Task t = fixture::RandomTask(rng, size(rng), size(rng), k.maxAmount, [&](std::mt19937& g) {
        return static_cast<double>(std::uniform_int_distribution<int>(0, k.maxTime)(g));
      });
      SolveState s = MakeState(t);
      TimeLowerBound(s);
      // The bound is a bound: nothing can be delivered faster than it.
      ASSERT_LT(MaxFlowBelow(s, s.LowerBound), Total(s)) << "rep " << rep;
      RunView view;
      TimeSolve(s, view);
      ASSERT_EQ(s.RunState, 1);
      ASSERT_TRUE(Feasible(s)) << "rep " << rep;
      const double tmax = PlanTime(s);
      ASSERT_GE(tmax, s.LowerBound);
      ASSERT_LT(MaxFlowBelow(s, tmax), Total(s)) << "a faster plan exists, rep " << rep;
    }
  }
}

TEST(TimeSolve, SkippingBranchesFindsTheSameChains) {
  // The search that tries every cell and the ones that skip unreachable or
  // exhausted rows and columns must close the same chains in the same order (same
  // tables, same bottlenecks) and end with the same plan; the skipping searches
  // highlight fewer cells.
  auto chains = [](const RecordingView& v) {
    std::vector<std::string> out;
    for (const auto& e : v.events)
      if (e.rfind("hi", 0) != 0 && e.rfind("restore", 0) != 0) out.push_back(e);
    return out;
  };
  std::mt19937 rng(99);
  struct Kind {
    int maxSize, maxAmount, maxTime;
  };
  long skippedByUnreachable = 0;
  for (const Kind k : {Kind{12, 30, 12}, Kind{8, 60, 99}, Kind{10, 1, 20}}) {
    std::uniform_int_distribution<int> size(2, k.maxSize);
    for (int rep = 0; rep < 300; ++rep) {
      Task t = fixture::RandomTask(rng, size(rng), size(rng), k.maxAmount, [&](std::mt19937& g) {
        return static_cast<double>(std::uniform_int_distribution<int>(0, k.maxTime)(g));
      });
      SolveState every = MakeState(t, true);
      TimeLowerBound(every);
      RecordingView everyView;
      TimeSolve(every, everyView, ChainSearch::kEveryCell);
      for (ChainSearch mode : {ChainSearch::kSkipUnreachable, ChainSearch::kSkipExhausted}) {
        SolveState pruned = MakeState(t, true);
        TimeLowerBound(pruned);
        RecordingView prunedView;
        TimeSolve(pruned, prunedView, mode);
        ASSERT_EQ(chains(everyView), chains(prunedView))
            << "mode " << static_cast<int>(mode) << ", sizes up to " << k.maxSize << ", rep " << rep;
        ASSERT_EQ(PlanText(every), PlanText(pruned));
        ASSERT_LE(prunedView.Count("hi"), everyView.Count("hi"));
        if (mode == ChainSearch::kSkipUnreachable)
          skippedByUnreachable += everyView.Count("hi") - prunedView.Count("hi");
        if (mode == ChainSearch::kSkipExhausted) {
          // A shown run searches this way, highlights included.
          SolveState shown = MakeState(t, true);
          TimeLowerBound(shown);
          RecordingView shownView;
          TimeSolve(shown, shownView);
          ASSERT_EQ(shownView.events, prunedView.events) << "rep " << rep;
        }
      }
    }
  }
  EXPECT_GT(skippedByUnreachable, 0) << "the tasks never had a branch to skip";
}

TEST(TimeSolve, NoBranchThatCannotCloseIsEntered) {
  // First plan (1,1)=1 (2,2)=1 (3,3)=1; T = 9 at (3,3). From row 3 the search
  // tries column 1 first, but the one occupied cell of column 1 is in row 1, and
  // row 1 has no cell faster than 9 outside column 1: the head's column cannot be
  // reached that way. The search that skips unreachable branches goes straight to
  // column 2; the one that tries every cell walks into column 1 and back first.
  // Both close the same chain.
  const Task task{{1, 1, 1}, {1, 1, 1}, {{1, 9, 9}, {9, 1, 1}, {1, 1, 9}}};
  const std::vector<std::string> chain = {"hi 3,2", "hi 2,2", "hi 2,3", "closed bottleneck 3,3"};
  struct Case {
    ChainSearch mode;
    std::vector<std::string> deadEnd;
  };
  const Case cases[] = {
      {ChainSearch::kEveryCell, {"hi 3,1", "hi 1,1", "restore 1,1", "restore 3,1"}},
      {ChainSearch::kSkipUnreachable, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    SolveState s = MakeState(task, true);
    TimeLowerBound(s);
    RecordingView view;
    TimeSolve(s, view, c.mode);
    std::vector<std::string> want = {"table T=9 at 3,3"};
    want.insert(want.end(), c.deadEnd.begin(), c.deadEnd.end());
    want.insert(want.end(), chain.begin(), chain.end());
    want.insert(want.end(), {"table T=1 at 1,1", "end"});
    EXPECT_EQ(view.events, want);
    EXPECT_EQ(PlanText(s), "1,1=1 2,3=1 3,2=1");
  }
  // A shown run skips the dead end too.
  SolveState s = MakeState(task, true);
  TimeLowerBound(s);
  RecordingView view;
  TimeSolve(s, view);
  EXPECT_EQ(view.Count("hi"), 3);
}

}  // namespace
}  // namespace transport
