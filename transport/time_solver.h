// The plan of least delivery time (the bottleneck criterion): the largest time of
// an occupied cell is emptied along improving chains found by a depth-first search,
// until the plan reaches the lower bound or no chain exists.
#pragma once
#include <cstdint>

#include "transport/solve_state.h"

namespace transport {

// One cell of the chain being searched. Position 0 is the head (the cell of T);
// odd positions are row steps (a cell of the previous node's row with a time below
// T), even positions column steps (an occupied cell of the previous node's column).
struct ChainNode {
  int16_t ShownRow = 0, ShownCol = 0;  // the cell this node last highlighted
  int16_t Row = 0, Col = 0;            // the search advances them
  int16_t Amount = 0;                  // X of the cell when the node was accepted
};

// The chain: nodes 0 .. length-1, the last one current. A chain never holds more
// than M + N nodes; the array has room to spare.
struct Chain {
  static constexpr int kCapacity = 2 * (kMaxM + kMaxN) + 2;
  ChainNode node[kCapacity];
  int length = 0;
  ChainNode& Current() { return node[length - 1]; }
  void Drop() { length = 0; }
};

// What the search may skip without changing the first chain it finds: the rows
// and columns whose search has been exhausted in this iteration. A row or column
// that found no way to the head's column under one chain prefix finds none under
// any prefix met later in the same search: a way through an earlier node of the
// chain would have closed the chain from that node before the search left it.
struct ChainReach {
  bool enabled = false;
  bool deadRow[kMaxM + 1] = {};
  bool deadCol[kMaxN + 1] = {};
  // Starts an iteration's search with nothing marked.
  void Start() {
    enabled = true;
    for (bool& d : deadRow) d = false;
    for (bool& d : deadCol) d = false;
  }
};

// LowerBound from CT, A and B: for every source the least time within which the
// consumers it can reach take all of its resource, and likewise for every consumer;
// the largest of these.
void TimeLowerBound(SolveState& s);

// The two search steps on the current (last) node of the chain. RowStep advances
// its column and returns whether it found a cell. ColumnStep advances its row; on
// success it appends a row-step node, otherwise it removes its node (the previous
// row step becomes current and its highlight is restored). Returns whether it found.
bool RowStep(const SolveState& s, Chain& chain, ChainReach& reach, RunView& view);
bool ColumnStep(const SolveState& s, Chain& chain, ChainReach& reach, RunView& view);

// The run. Preconditions as for CostSolve and LowerBound computed. On return X
// holds the plan, T its largest time; RunState 1, or -1 when stopped by the user.
// The search skips branches that cannot close (see ChainReach) unless the steps are
// shown, where every cell the literal search tries is highlighted as it goes.
void TimeSolve(SolveState& s, RunView& view);
void TimeSolve(SolveState& s, RunView& view, bool skipDeadBranches);

// The largest time over the occupied cells of X (0 when none).
double PlanTime(const SolveState& s);
// The total cost of X under CT.
double PlanCost(const SolveState& s);

}  // namespace transport
