// Both solvers stop on Space, typed while the run polls for a key or at a chain
// prompt, and leave a feasible plan; other keys typed during a run are read and
// ignored.
#include <gtest/gtest.h>

#include "transport/cost_solver.h"
#include "transport/tests/task_helpers.h"
#include "transport/time_solver.h"

namespace transport {
namespace {

using fixture::Feasible;
using fixture::MakeState;
using fixture::RecordingView;

struct Solver {
  const char* name;
  void (*run)(SolveState&, RunView&);
  const char* chainEvent;  // what a chain prompt records
  double (*planValue)(const SolveState&);
  double optimum;  // of the task below
};

const Solver kSolvers[] = {
    {"cost", [](SolveState& s, RunView& v) { CostSolve(s, v); }, "chain", PlanCost, 160},
    {"time",
     [](SolveState& s, RunView& v) {
       TimeLowerBound(s);
       TimeSolve(s, v);
     },
     "closed", PlanTime, 4},
};

const fixture::Task kTask{{20, 30, 25}, {25, 30, 20}, {{3, 8, 5}, {6, 2, 7}, {4, 9, 1}}};

TEST(Stopping, SpaceTypedWhileTheRunPollsStopsIt) {
  for (const Solver& solver : kSolvers) {
    SCOPED_TRACE(solver.name);
    SolveState s = MakeState(kTask);
    RecordingView view;
    view.polls = {kSpaceKey};
    solver.run(s, view);
    EXPECT_EQ(s.RunState, -1);
    EXPECT_EQ(view.pollCalls, 1);
    EXPECT_TRUE(Feasible(s));
  }
}

TEST(Stopping, SpaceAtTheChainPromptStopsAfterThatStep) {
  for (const Solver& solver : kSolvers) {
    SCOPED_TRACE(solver.name);
    SolveState s = MakeState(kTask, true);
    RecordingView view;
    view.stepAnswers = {kSpaceKey};
    solver.run(s, view);
    EXPECT_EQ(s.RunState, -1);
    EXPECT_EQ(view.Count(solver.chainEvent), 1);
    EXPECT_EQ(view.Count("stop"), 1);
    EXPECT_EQ(view.Count("end"), 0);
    ASSERT_FALSE(view.events.empty());
    EXPECT_EQ(view.events.back(), "stop");
    EXPECT_TRUE(Feasible(s));
  }
}

TEST(Stopping, OtherKeysAreReadAndIgnored) {
  for (const Solver& solver : kSolvers) {
    SCOPED_TRACE(solver.name);
    SolveState s = MakeState(kTask);
    RecordingView view;
    view.polls = {'x', kEnterKey};
    solver.run(s, view);
    EXPECT_EQ(s.RunState, 1);
    EXPECT_GE(view.pollCalls, 2) << "both keys read";
    EXPECT_DOUBLE_EQ(solver.planValue(s), solver.optimum);
  }
}

}  // namespace
}  // namespace transport
