// The bottleneck transport solver: lower bound, first plan, and the improving
// chains found depth first with backtracking.
#include "transport/time_solver.h"

#include <algorithm>
#include <cstdint>

namespace transport {

void TimeLowerBound(SolveState& s) {
  s.LowerBound = 0;
  int order[kMaxN > kMaxM ? kMaxN : kMaxM];
  for (int i = 1; i <= s.M; ++i) {
    for (int j = 0; j < s.N; ++j) order[j] = j + 1;
    // Equal times keep increasing j.
    std::stable_sort(order, order + s.N, [&](int a, int b) { return s.CT[i][a] < s.CT[i][b]; });
    long R = s.A[i];
    double bound = s.N > 0 ? s.CT[i][order[s.N - 1]] : 0;
    for (int k = 0; k < s.N; ++k) {
      R -= s.B[order[k]];
      if (R <= 0) {
        bound = s.CT[i][order[k]];
        break;
      }
    }
    if (bound > s.LowerBound) s.LowerBound = bound;
  }
  for (int j = 1; j <= s.N; ++j) {
    for (int i = 0; i < s.M; ++i) order[i] = i + 1;
    std::stable_sort(order, order + s.M, [&](int a, int b) { return s.CT[a][j] < s.CT[b][j]; });
    long R = s.B[j];
    double bound = s.M > 0 ? s.CT[order[s.M - 1]][j] : 0;
    for (int k = 0; k < s.M; ++k) {
      R -= s.A[order[k]];
      if (R <= 0) {
        bound = s.CT[order[k]][j];
        break;
      }
    }
    if (bound > s.LowerBound) s.LowerBound = bound;
  }
}

void ChainReach::Start(const SolveState& s, ChainSearch m, const uint32_t* occupiedCols) {
  mode = m;
  for (int i = 0; i <= kMaxM; ++i) deadRow[i] = reachRow[i] = false;
  for (int j = 0; j <= kMaxN; ++j) deadCol[j] = reachCol[j] = false;
  if (mode == ChainSearch::kEveryCell) return;
  // Backwards from the head's column: a row reaches it through a cell faster than
  // T in that column or in a column that reaches it; a column through an occupied
  // cell in a row that reaches it. Rows and columns as bit sets.
  const int M = std::min<int>(s.M, kMaxM), N = std::min<int>(s.N, kMaxN);
  const int head = s.EnteringCol;
  const uint32_t notHead = ~(1u << head);
  if (!fasterKnown || fasterT != s.T) {  // T changes far less often than the plan
    for (int j = 1; j <= N; ++j) {
      uint32_t bits = 0;
      uint32_t bit = 2;
      for (int i = 1; i <= M; ++i, bit <<= 1)
        if (s.CT[i][j] < s.T) bits |= bit;
      faster[j] = bits;
    }
    fasterT = s.T;
    fasterKnown = true;
  }
  uint32_t rows = faster[head], cols = 0, pending = rows;
  while (pending) {
    const int i = __builtin_ctz(pending);
    pending &= pending - 1;
    uint32_t fresh = occupiedCols[i] & notHead & ~cols;
    cols |= fresh;
    while (fresh) {
      const int j = __builtin_ctz(fresh);
      fresh &= fresh - 1;
      const uint32_t more = faster[j] & ~rows;
      rows |= more;
      pending |= more;
    }
  }
  for (int i = 1; i <= M; ++i) reachRow[i] = (rows >> i) & 1u;
  for (int j = 1; j <= N; ++j) reachCol[j] = (cols >> j) & 1u;
}

bool RowStep(const SolveState& s, Chain& chain, ChainReach& reach, RunView& view) {
  const int pos = chain.length - 1;
  ChainNode& n = chain.node[pos];
  const ChainNode& p = chain.node[pos - 1];
  bool used[kMaxN + 1] = {};  // columns of the nodes between the head and n
  for (int k = 1; k < pos; ++k) used[chain.node[k].Col] = true;
  while (n.Col < s.N) {
    ++n.Col;
    if (n.Col == p.Col) continue;
    if (s.CT[n.Row][n.Col] >= s.T) continue;
    if (used[n.Col]) continue;
    if (n.Col != s.EnteringCol && reach.SkipCol(n.Col)) continue;
    n.Amount = s.X[n.Row][n.Col];
    if (s.Visualize) {
      n.ShownRow = n.Row;
      n.ShownCol = n.Col;
      view.Highlight(s, n.Row, n.Col);
    }
    return true;
  }
  reach.deadRow[n.Row] = true;
  return false;
}

bool ColumnStep(const SolveState& s, Chain& chain, ChainReach& reach, RunView& view) {
  const int pos = chain.length - 1;
  ChainNode& n = chain.node[pos];
  const ChainNode& p = chain.node[pos - 1];
  bool used[kMaxM + 1] = {};  // rows of the nodes between the head and n
  for (int k = 1; k < pos; ++k) used[chain.node[k].Row] = true;
  while (n.Row < s.M) {
    ++n.Row;
    if (n.Row == p.Row) continue;
    if (s.X[n.Row][n.Col] <= 0) continue;
    if (used[n.Row]) continue;
    if (reach.SkipRow(n.Row)) continue;
    n.Amount = s.X[n.Row][n.Col];
    if (s.Visualize) {
      n.ShownRow = n.Row;
      n.ShownCol = n.Col;
      view.Highlight(s, n.Row, n.Col);
    }
    ChainNode& next = chain.node[chain.length++];
    next = ChainNode{};
    next.Row = n.Row;
    return true;
  }
  reach.deadCol[n.Col] = true;
  --chain.length;
  const ChainNode& back = chain.node[chain.length - 1];
  if (s.Visualize) view.Restore(s, back.ShownRow, back.ShownCol);
  return false;
}

double PlanTime(const SolveState& s) {
  double t = 0;
  for (int i = 1; i <= s.M; ++i)
    for (int j = 1; j <= s.N; ++j)
      if (s.X[i][j] > 0 && s.CT[i][j] > t) t = s.CT[i][j];
  return t;
}

double PlanCost(const SolveState& s) {
  double c = 0;
  for (int i = 1; i <= s.M; ++i)
    for (int j = 1; j <= s.N; ++j)
      if (s.X[i][j] > 0) c += s.X[i][j] * s.CT[i][j];
  return c;
}

namespace {

// A closed chain: theta is the least amount of the head and the column steps (the
// first such on ties); the head and the column steps lose it, the row steps gain.
void ShiftTheta(SolveState& s, Chain& chain, RunView& view) {
  int16_t theta = chain.node[0].Amount;
  int bottleneck = 0;
  for (int k = 2; k < chain.length; k += 2)
    if (chain.node[k].Amount < theta) theta = chain.node[k].Amount, bottleneck = k;
  const ChainNode& b = chain.node[bottleneck];
  if (s.Visualize) s.StepKey = view.ChainClosed(s, b.Row, b.Col);
  for (int k = 0; k < chain.length; ++k) {
    int16_t& x = s.X[chain.node[k].Row][chain.node[k].Col];
    x = static_cast<int16_t>(k % 2 == 0 ? x - theta : x + theta);
  }
  if (s.Visualize) view.ClearBottleneck(s, b.Row, b.Col);
}

}  // namespace

void TimeSolve(SolveState& s, RunView& view) { TimeSolve(s, view, ChainSearch::kSkipExhausted); }

void TimeSolve(SolveState& s, RunView& view, ChainSearch search) {
  s.RunState = 1;
  s.StepKey = '1';
  // The first plan by the north-west corner, straight into X.
  for (int i = 1, j = 1; i <= s.M && j <= s.N;) {
    if (s.A[i] < s.B[j]) {
      s.X[i][j] = s.A[i];
      s.B[j] = static_cast<int16_t>(s.B[j] - s.A[i]);
      ++i;
    } else {
      s.X[i][j] = s.B[j];
      s.A[i] = static_cast<int16_t>(s.A[i] - s.B[j]);
      ++j;
    }
  }
  Chain chain;
  ChainReach reach;

  for (;;) {
    // The first occupied cell in row order with the largest time.
    s.T = 0;
    uint32_t occupied[kMaxM + 1] = {};  // per row, its occupied columns as bits
    for (int i = 1; i <= s.M; ++i)
      for (int j = 1; j <= s.N; ++j)
        if (s.X[i][j] > 0) {
          occupied[i] |= 1u << j;
          if (s.CT[i][j] > s.T) {
            s.T = s.CT[i][j];
            s.EnteringRow = static_cast<int16_t>(i);
            s.EnteringCol = static_cast<int16_t>(j);
          }
        }
    if (s.Visualize) view.TimeTable(s);
    if (s.T <= s.LowerBound) {
      if (s.Visualize) s.StepKey = view.EndPrompt(s);
      chain.Drop();
      return;
    }

    chain.Drop();
    ChainNode& head = chain.node[chain.length++];
    head = ChainNode{};
    head.Row = s.EnteringRow;
    head.Col = s.EnteringCol;
    head.Amount = s.X[s.EnteringRow][s.EnteringCol];
    ChainNode& first = chain.node[chain.length++];
    first = ChainNode{};
    first.Row = s.EnteringRow;
    reach.Start(s, search, occupied);

    for (;;) {
      bool closed = false;
      if (RowStep(s, chain, reach, view)) {
        if (chain.Current().Col == s.EnteringCol) {
          closed = true;
          ShiftTheta(s, chain, view);
        } else {
          const int16_t col = chain.Current().Col;
          ChainNode& cs = chain.node[chain.length++];
          cs = ChainNode{};
          cs.Col = col;
          ColumnStep(s, chain, reach, view);
        }
      } else {
        --chain.length;
        if (chain.length > 1) {
          const ChainNode& back = chain.Current();
          if (s.Visualize) view.Restore(s, back.ShownRow, back.ShownCol);
          ColumnStep(s, chain, reach, view);
        }
      }

      s.PressedKey = view.PollKey();
      if (s.PressedKey == kSpaceKey || s.StepKey == kSpaceKey) {
        s.RunState = -1;
        if (s.Visualize) view.StopMessage(s);
        chain.Drop();
        s.T = PlanTime(s);
        return;
      }
      if (closed) break;
      if (chain.length <= 1) {
        chain.Drop();
        return;  // no improving chain for the cell of T: the plan is optimal
      }
    }
  }
}

}  // namespace transport
