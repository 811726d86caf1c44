// The plan of least total cost by the method of potentials: a north-west corner
// first plan, potentials of rows and columns on the basic cells, the most negative
// reduced cost enters, and a closed chain of basic cells moves theta around it.
#pragma once
#include <cstdint>

#include "transport/solve_state.h"

namespace transport {

struct BasisSlot {
  int16_t row = 0, col = 0;  // negative while the slot is marked
  int16_t amount = 0;
};

// The cost solver's working data for one run (the view reads it to draw).
struct CostWork {
  static constexpr int kSlots = kMaxM + kMaxN;
  BasisSlot slot[kSlots + 1];  // 1 .. M+N-1 the basis; M+N the entering cell during a pivot
  double U[kMaxM + 1] = {}, V[kMaxN + 1] = {};
  int16_t rowLevel[kMaxM + 1] = {}, colLevel[kMaxN + 1] = {};
  int16_t visit[kSlots + 1] = {};           // -1: on the chain walked for theta
  double delta[kMaxM + 1][kMaxN + 1] = {};  // reduced costs; exactly 0 on basic cells
  int leave = 0;                            // the slot that leaves the basis
  int16_t theta = 0;
  int degenerateRun = 0;  // consecutive pivots with theta 0
  long pivots = 0;
};

// Reduced costs are compared with this tolerance times the largest cost, so that
// rounding noise of non-integer costs never looks like an improvement. Integer
// costs give integer reduced costs, which the tolerance does not touch.
inline constexpr double kReducedCostTolerance = 1e-9;

// After this many consecutive pivots that move nothing, the entering cell is the
// first improving cell in row order and the leaving cell the first of the tied
// cells in row order, which cannot cycle; the first pivot that moves an amount
// brings back the most negative reduced cost.
int DegenerateLimit(int M, int N);

// The first plan: M+N-1 cells into the basis slots 1.. of work, in corner order; a
// tie (A[i] = B[j]) moves to the next column and leaves a zero cell in the basis.
// Consumes s.A and s.B.
void NorthWestCorner(SolveState& s, CostWork& work);

// The run. Before the call: M, N, CT, A, B restored, X all 0, RunState 0. On return
// X holds the plan; RunState is 1, or -1 when the user stopped it (the plan reached
// is feasible). work, when given, keeps the solver's data of the last iteration.
void CostSolve(SolveState& s, RunView& view);
// degenerateLimit < 0 takes DegenerateLimit(M, N); 0 makes every choice by row order.
void CostSolve(SolveState& s, RunView& view, CostWork& work, int degenerateLimit = -1);

}  // namespace transport
