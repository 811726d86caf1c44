// The method of potentials on the transport table.
#include "transport/cost_solver.h"

#include <cmath>
#include <cstdlib>

namespace transport {

int DegenerateLimit(int M, int N) { return M * N + 10; }

namespace {

int16_t Abs16(int16_t v) { return static_cast<int16_t>(v < 0 ? -v : v); }

bool Marked(const BasisSlot& sl) { return sl.row < 0 && sl.col < 0; }

void Unmark(BasisSlot& sl) {
  sl.row = Abs16(sl.row);
  sl.col = Abs16(sl.col);
}

void MarkSlot(BasisSlot& sl) {
  sl.row = static_cast<int16_t>(-Abs16(sl.row));
  sl.col = static_cast<int16_t>(-Abs16(sl.col));
}

// The basic slots of each row and each column (the tree's adjacency).
struct TreeLists {
  int rowCount[kMaxM + 1] = {}, colCount[kMaxN + 1] = {};
  int rowSlot[kMaxM + 1][CostWork::kSlots] = {}, colSlot[kMaxN + 1][CostWork::kSlots] = {};
  TreeLists(const SolveState& s, const CostWork& w) {
    for (int k = 1; k <= s.M + s.N - 1; ++k) {
      const int i = Abs16(w.slot[k].row), j = Abs16(w.slot[k].col);
      rowSlot[i][rowCount[i]++] = k;
      colSlot[j][colCount[j]++] = k;
    }
  }
};

// Potentials by levels: U[1] = 0, then the columns reached from rows of level L,
// the rows reached from columns of level L+1, and so on; every slot ends marked.
// The basis is a tree, so each potential is computed from the one of its parent
// in that order whichever way the tree is walked; a breadth-first walk over the
// slots of each row and column does it without rescanning every slot per level.
void Potentials(const SolveState& s, CostWork& w) {
  const int M = s.M, N = s.N;
  const TreeLists t(s, w);
  for (int i = 1; i <= M; ++i) w.rowLevel[i] = 0, w.U[i] = 0;
  for (int j = 1; j <= N; ++j) w.colLevel[j] = 0, w.V[j] = 0;
  w.U[1] = 0;
  w.rowLevel[1] = 1;
  int queue[kMaxM + kMaxN];  // rows as i, columns as -j
  int head = 0, tail = 0;
  queue[tail++] = 1;
  while (head < tail) {
    const int node = queue[head++];
    if (node > 0) {
      const int i = node;
      for (int n = 0; n < t.rowCount[i]; ++n) {
        BasisSlot& sl = w.slot[t.rowSlot[i][n]];
        if (sl.row < 0) continue;
        const int col = sl.col;
        w.V[col] = w.U[i] - s.CT[i][col];
        w.colLevel[col] = static_cast<int16_t>(w.rowLevel[i] + 1);
        MarkSlot(sl);
        queue[tail++] = -col;
      }
    } else {
      const int j = -node;
      for (int n = 0; n < t.colCount[j]; ++n) {
        BasisSlot& sl = w.slot[t.colSlot[j][n]];
        if (sl.row < 0) continue;
        const int row = sl.row;
        w.U[row] = s.CT[row][j] + w.V[j];
        w.rowLevel[row] = static_cast<int16_t>(w.colLevel[j] + 1);
        MarkSlot(sl);
        queue[tail++] = row;
      }
    }
  }
}

// Leaves the slots of the closed chain marked and unmarks the rest: repeatedly
// unmarking leaves (a row other than the entering row, or a column other than the
// entering column, with exactly one marked slot) leaves exactly the path of the
// tree between the entering row and the entering column, which is found here
// directly.
void PruneLeaves(const SolveState& s, CostWork& w) {
  const int nb = s.M + s.N - 1;
  const TreeLists t(s, w);
  int viaSlot[kMaxM + kMaxN + 1] = {};  // the slot that reached a node: rows i, columns M + j
  bool seen[kMaxM + kMaxN + 1] = {};
  int queue[kMaxM + kMaxN];
  int head = 0, tail = 0;
  queue[tail++] = s.EnteringRow;
  seen[s.EnteringRow] = true;
  const int target = s.M + s.EnteringCol;
  while (head < tail && !seen[target]) {
    const int node = queue[head++];
    const bool isRow = node <= s.M;
    const int idx = isRow ? node : node - s.M;
    const int count = isRow ? t.rowCount[idx] : t.colCount[idx];
    for (int n = 0; n < count; ++n) {
      const int k = isRow ? t.rowSlot[idx][n] : t.colSlot[idx][n];
      const int other = isRow ? s.M + Abs16(w.slot[k].col) : Abs16(w.slot[k].row);
      if (seen[other]) continue;
      seen[other] = true;
      viaSlot[other] = k;
      queue[tail++] = other;
    }
  }
  bool onPath[CostWork::kSlots + 1] = {};
  if (seen[target]) {
    for (int node = target; node != s.EnteringRow;) {
      const int k = viaSlot[node];
      onPath[k] = true;
      node = node > s.M ? Abs16(w.slot[k].row) : s.M + Abs16(w.slot[k].col);
    }
  }
  for (int k = 1; k <= nb; ++k)
    if (!onPath[k]) Unmark(w.slot[k]);
}

int CellIndex(const SolveState& s, const BasisSlot& sl) { return (Abs16(sl.row) - 1) * s.N + Abs16(sl.col); }

// Walks the chain from the entering row: theta is the least amount among the
// losing slots, the first such in chain order (the first in row order when
// `bland`). Returns false when the marked slots do not form a chain.
bool ThetaWalk(const SolveState& s, CostWork& w, bool bland) {
  const int nb = s.M + s.N - 1;
  for (int k = 0; k <= CostWork::kSlots; ++k) w.visit[k] = 0;
  int cur = 0;
  for (int k = 1; k <= nb; ++k)
    if (Marked(w.slot[k]) && w.slot[k].row == -s.EnteringRow) {
      cur = k;
      break;
    }
  if (cur == 0) return false;
  w.theta = w.slot[cur].amount;
  w.leave = cur;
  w.visit[cur] = -1;
  for (int steps = 0; Abs16(w.slot[cur].col) != s.EnteringCol; ++steps) {
    if (steps > nb) return false;
    int gain = 0;
    for (int k = 1; k <= nb; ++k)
      if (Marked(w.slot[k]) && !w.visit[k] && w.slot[k].col == w.slot[cur].col) {
        gain = k;
        break;
      }
    if (gain == 0) return false;
    w.visit[gain] = -1;
    int lose = 0;
    for (int k = 1; k <= nb; ++k)
      if (Marked(w.slot[k]) && !w.visit[k] && w.slot[k].row == w.slot[gain].row) {
        lose = k;
        break;
      }
    if (lose == 0) return false;
    w.visit[lose] = -1;
    cur = lose;
    const BasisSlot& sl = w.slot[cur];
    if (sl.amount < w.theta || (bland && sl.amount == w.theta && CellIndex(s, sl) < CellIndex(s, w.slot[w.leave]))) {
      w.theta = sl.amount;
      w.leave = cur;
    }
  }
  return true;
}

// Moves theta around the chain through the entering cell (slot M+N) and puts the
// entering cell into the leaving slot. Returns false on a broken chain.
bool Pivot(const SolveState& s, CostWork& w) {
  const int E = s.M + s.N;
  w.slot[E] = {static_cast<int16_t>(-s.EnteringRow), static_cast<int16_t>(-s.EnteringCol), 0};
  int cur = E;
  for (int steps = 0;; ++steps) {
    if (steps > E) return false;
    w.slot[cur].amount = static_cast<int16_t>(w.slot[cur].amount + w.theta);
    int k = 1;
    while (k <= E && !(w.slot[k].row == w.slot[cur].row && w.slot[k].col != w.slot[cur].col)) ++k;
    if (k > E) return false;
    w.slot[k].row = Abs16(w.slot[k].row);
    w.slot[cur].row = Abs16(w.slot[cur].row);
    cur = k;
    w.slot[cur].amount = static_cast<int16_t>(w.slot[cur].amount - w.theta);
    k = 1;
    while (k <= E && !(w.slot[k].col == w.slot[cur].col && w.slot[k].row != w.slot[cur].row)) ++k;
    if (k > E) return false;
    w.slot[k].col = Abs16(w.slot[k].col);
    w.slot[cur].col = Abs16(w.slot[cur].col);
    cur = k;
    if (cur == E) break;
  }
  w.slot[w.leave] = w.slot[E];
  w.slot[E] = {};
  return true;
}

}  // namespace

void NorthWestCorner(SolveState& s, CostWork& w) {
  const int nb = s.M + s.N - 1;
  int i = 1, j = 1;
  for (int k = 1; k <= nb; ++k) {
    // A balanced task with positive A and B never runs off the table; the clamp
    // only keeps bad input inside the arrays.
    if (i > s.M) i = s.M;
    if (j > s.N) j = s.N;
    BasisSlot& sl = w.slot[k];
    sl.row = static_cast<int16_t>(i);
    sl.col = static_cast<int16_t>(j);
    if (s.A[i] < s.B[j]) {
      sl.amount = s.A[i];
      s.B[j] = static_cast<int16_t>(s.B[j] - s.A[i]);
      ++i;
    } else {
      sl.amount = s.B[j];
      s.A[i] = static_cast<int16_t>(s.A[i] - s.B[j]);
      ++j;
    }
  }
}

void CostSolve(SolveState& s, RunView& view) {
  CostWork work;
  CostSolve(s, view, work);
}

void CostSolve(SolveState& s, RunView& view, CostWork& w, int degenerateLimit) {
  w = CostWork{};
  const int M = s.M, N = s.N, nb = M + N - 1;
  const int limit = degenerateLimit < 0 ? DegenerateLimit(M, N) : degenerateLimit;
  s.RunState = 1;
  s.StepKey = '1';
  NorthWestCorner(s, w);

  double maxCost = 0;
  for (int i = 1; i <= M; ++i)
    for (int j = 1; j <= N; ++j) maxCost = std::fmax(maxCost, std::fabs(s.CT[i][j]));
  const double eps = kReducedCostTolerance * maxCost;

  do {
    Potentials(s, w);

    bool basic[kMaxM + 1][kMaxN + 1] = {};
    for (int k = 1; k <= nb; ++k) basic[Abs16(w.slot[k].row)][Abs16(w.slot[k].col)] = true;

    // The most negative reduced cost enters; ties keep the first cell in row order.
    // A basic cell never enters: its reduced cost is 0 by definition, whatever the
    // rounding of the potentials says.
    const bool bland = w.degenerateRun >= limit;
    s.T = 0;
    for (int i = 1; i <= M; ++i)
      for (int j = 1; j <= N; ++j) {
        if (basic[i][j]) {
          w.delta[i][j] = 0;
          continue;
        }
        const double d = s.CT[i][j] - w.U[i] + w.V[j];
        w.delta[i][j] = d;
        if (d < -eps && d < s.T && !(bland && s.T < 0)) {
          s.T = d;
          s.EnteringRow = static_cast<int16_t>(i);
          s.EnteringCol = static_cast<int16_t>(j);
        }
      }

    if (s.Visualize) view.CostTable(s, w);

    if (s.T >= 0) {
      if (s.Visualize) s.StepKey = view.EndPrompt(s);
    } else {
      PruneLeaves(s, w);
      if (!ThetaWalk(s, w, bland)) {
        s.T = 0;  // no chain through the entering cell: keep the plan as it is
      } else {
        if (s.Visualize) s.StepKey = view.CostChain(s, w);
        if (!Pivot(s, w)) s.T = 0;
        ++w.pivots;
        w.degenerateRun = w.theta == 0 ? w.degenerateRun + 1 : 0;
      }
      for (int k = 1; k <= nb; ++k) Unmark(w.slot[k]);
    }

    s.PressedKey = view.PollKey();
    if (s.PressedKey == kSpaceKey || s.StepKey == kSpaceKey) {
      s.RunState = -1;
      s.T = 0;
      if (s.Visualize) view.StopMessage(s);
    }
  } while (s.T < 0);

  for (int k = 1; k <= nb; ++k) {
    const BasisSlot& sl = w.slot[k];
    s.X[Abs16(sl.row)][Abs16(sl.col)] = sl.amount;
  }
}

}  // namespace transport
