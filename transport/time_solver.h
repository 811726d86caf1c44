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

// How much of the depth-first search may be skipped. Each mode finds the same
// chains in the same order as the search that tries every cell; they differ only
// in the dead ends they walk into (and so in the cells a shown run highlights).
//  - kEveryCell: every cell the search rules allow is tried.
//  - kSkipUnreachable: a row or column from which the head's column cannot be
//    reached at all (even ignoring the rows and columns already on the chain) is
//    never entered.
//  - kSkipExhausted: in addition, a row or column whose search has been exhausted
//    in this iteration is not entered again. A row or column that found no way to
//    the head's column under one chain prefix finds none under any prefix met later
//    in the same search: a way through an earlier node of the chain would have
//    closed the chain from that node before the search left it.
enum class ChainSearch { kEveryCell, kSkipUnreachable, kSkipExhausted };

struct ChainReach {
  ChainSearch mode = ChainSearch::kEveryCell;
  bool reachRow[kMaxM + 1] = {};  // the head's column can be reached from the row
  bool reachCol[kMaxN + 1] = {};
  bool deadRow[kMaxM + 1] = {};
  bool deadCol[kMaxN + 1] = {};
  // Per column, the rows with a time below fasterT there (kept while T stays).
  uint32_t faster[kMaxN + 1] = {};
  double fasterT = 0;
  bool fasterKnown = false;
  // Starts an iteration's search on the plan of s and its cell of T;
  // occupiedCols[i] has bit j set when X[i,j] > 0.
  void Start(const SolveState& s, ChainSearch m, const uint32_t* occupiedCols);
  bool SkipRow(int i) const {
    return (mode != ChainSearch::kEveryCell && !reachRow[i]) || (mode == ChainSearch::kSkipExhausted && deadRow[i]);
  }
  bool SkipCol(int j) const {
    return (mode != ChainSearch::kEveryCell && !reachCol[j]) || (mode == ChainSearch::kSkipExhausted && deadCol[j]);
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
// Every run, shown or not, skips both the unreachable and the exhausted branches:
// a search that tries every cell can take hundreds of millions of steps in one
// iteration of a 20 x 15 task, and a shown run would freeze on it.
void TimeSolve(SolveState& s, RunView& view);
void TimeSolve(SolveState& s, RunView& view, ChainSearch search);

// The largest time over the occupied cells of X (0 when none).
double PlanTime(const SolveState& s);
// The total cost of X under CT.
double PlanCost(const SolveState& s);

}  // namespace transport
