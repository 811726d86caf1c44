#include "lp/simplex/ranges.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "lp/simplex/cut_basis.h"

namespace simplex {

namespace {

using cutting::BasisInverse;

constexpr double kInf = std::numeric_limits<double>::infinity();
// A sum within this fraction of the size of its terms is rounding noise. The size
// is that of the vectors multiplied (the largest entry of one times the sum of the
// other's), so that an entry of the inverse that should be zero does not count.
constexpr LD kSumNoise = 1e-11L;
// An entry of a column of the inverse within this fraction of the column's largest is
// rounding noise.
constexpr LD kInverseNoise = 1e-12L;

LD Clean(LD sum, LD size) { return std::fabs(sum) <= kSumNoise * size ? 0.0L : sum; }

}  // namespace

std::shared_ptr<CutState> ProblemRows(const std::string& file, int M, int NT) {
  return cutting::LoadState(file, M, NT);
}

namespace {

// The problem of `st` with every cut row written in the problem's variables: the
// slack and surplus columns of the original rows and the surpluses of the other
// cuts substituted out through the rows that hold them, so that a cut reads
// g x - s = f0 over the columns 1..structural and its own surplus s alone. Each
// step subtracts a multiple of one row from another, so the basis, its values and
// every reduced cost stay as they were; what changes is what a row's dual value
// and the range of its right-hand side speak of. A cut is an inequality in x: the
// right-hand side of an original row moves with the cuts fixed in x, not with the
// cuts made to follow that row's slack. P is carried along (the file's rows are P
// times these). False when a column cannot be substituted out.
bool CutsInVariables(const CutState& st, int structural, CutState& out) {
  const int M = st.M, NT = st.NT;
  std::vector<std::vector<LD>> a(static_cast<size_t>(M) + 1), size(static_cast<size_t>(M) + 1);
  for (int h = 1; h <= M; ++h) {
    a[h].assign(st.rows[h].begin(), st.rows[h].end());
    size[h].resize(a[h].size());
    for (int j = 0; j <= NT; ++j) size[h][j] = std::fabs(a[h][j]);
  }
  std::vector<std::vector<LD>> P(static_cast<size_t>(M) + 1);
  for (int h = 1; h <= M; ++h) {
    P[h].assign(static_cast<size_t>(M) + 1, 0.0L);
    for (int k = 1; k <= M; ++k) P[h][k] = st.P.empty() ? (h == k ? 1.0L : 0.0L) : st.P[h][k];
  }
  // The row that holds column j: the cut whose surplus it is, else the one original
  // row it appears in (a slack or surplus column). 0 when there is none.
  auto holder = [&](int j) {
    int r = 0, originals = 0;
    for (int h = 1; h <= M; ++h) {
      if (st.ownSurplus[h] == j) return h;
      if (st.ownSurplus[h] == 0 && a[h][j] != 0) {
        r = h;
        ++originals;
      }
    }
    return originals == 1 ? r : 0;
  };
  // Cuts are written over the columns that came before them, so one pass in order
  // suffices; a row reached again through a later one takes another pass.
  for (int pass = 0;; ++pass) {
    bool clean = true;
    for (int h = 1; h <= M; ++h) {
      if (st.ownSurplus[h] == 0) continue;
      for (int j = structural + 1; j <= NT; ++j) {
        if (j == st.ownSurplus[h] || a[h][j] == 0) continue;
        clean = false;
        const int r = holder(j);
        if (r == 0 || r == h || a[r][j] == 0) return false;
        const LD f = a[h][j] / a[r][j];
        for (int l = 0; l <= NT; ++l) {
          if (a[r][l] == 0) continue;
          a[h][l] -= f * a[r][l];
          size[h][l] += std::fabs(f * a[r][l]);
        }
        a[h][j] = 0;
        // Row h became row h - f row r: the file's rows keep their value when
        // column r of P takes f times column h.
        for (int i = 1; i <= M; ++i) P[i][r] += f * P[i][h];
      }
    }
    if (clean) break;
    if (pass > M) return false;
  }
  out = st;
  for (int h = 1; h <= M; ++h) {
    if (st.ownSurplus[h] == 0) continue;
    for (int j = 0; j <= NT; ++j)
      out.rows[h][j] =
          std::fabs(a[h][j]) <= cutting::kCancellationNoise * size[h][j] ? 0.0 : static_cast<double>(a[h][j]);
  }
  out.P = std::move(P);
  return true;
}

// The final basis in the problem's own rows: its inverse, basic values, dual values
// and reduced costs.
struct Optimum {
  BasisInverse bi;
  std::vector<int> basis;        // [1..M]
  std::vector<int> rowOf;        // [1..NT]: the basic row of a column, 0 if non-basic
  std::vector<char> artificial;  // [1..M]: an artificial variable is basic in the row
  std::vector<LD> xB, y, d;

  bool Compute(const SimplexRun& run, const CutState& st);
  // The tableau entry of non-basic column k in basic row r (noise made zero).
  LD Alpha(const CutState& st, int r, int k) const;
};

bool Optimum::Compute(const SimplexRun& run, const CutState& st) {
  const int M = st.M, NT = st.NT;
  SimplexRun b(run.capacity);
  b.M = M;
  b.NT = NT;
  b.Basis = run.Basis;
  for (int h = 1; h <= M; ++h) b.Basis[h] = basis[h];
  if (!cutting::InvertBasis(b, st, bi) || !(bi.residual <= cutting::kResidualLimit)) return false;
  rowOf.assign(static_cast<size_t>(NT) + 1, 0);
  artificial.assign(static_cast<size_t>(M) + 1, 0);
  std::vector<LD> cB(static_cast<size_t>(M) + 1, 0.0L);
  xB.assign(static_cast<size_t>(M) + 1, 0.0L);
  for (int h = 1; h <= M; ++h) {
    if (basis[h] >= 1 && basis[h] <= NT) {
      rowOf[basis[h]] = h;
      cB[h] = -static_cast<LD>(st.objective[basis[h]]);
    } else {
      artificial[h] = 1;
    }
  }
  LD bMax = 0;
  for (int k = 1; k <= M; ++k) bMax = std::max(bMax, std::fabs(static_cast<LD>(st.rows[k][0])));
  for (int h = 1; h <= M; ++h) {
    LD sum = 0, invSum = 0;
    for (int k = 1; k <= M; ++k) {
      sum += bi.At(h, k) * st.rows[k][0];
      invSum += std::fabs(bi.At(h, k));
    }
    xB[h] = std::max(Clean(sum, invSum * bMax), 0.0L);
  }
  y.assign(static_cast<size_t>(M) + 1, 0.0L);
  LD cSum = 0;
  for (int h = 1; h <= M; ++h) cSum += std::fabs(cB[h]);
  for (int k = 1; k <= M; ++k) {
    LD sum = 0, invMax = 0;
    for (int h = 1; h <= M; ++h) {
      sum += cB[h] * bi.At(h, k);
      invMax = std::max(invMax, std::fabs(bi.At(h, k)));
    }
    y[k] = Clean(sum, cSum * invMax);
  }
  LD ySum = 0;
  for (int k = 1; k <= M; ++k) ySum += std::fabs(y[k]);
  // Reduced costs d_j = c_j - y a_j; at the optimum none is above zero beyond the
  // solver's tolerance, and what is there counts as zero.
  d.assign(static_cast<size_t>(NT) + 1, 0.0L);
  for (int j = 1; j <= NT; ++j) {
    if (rowOf[j]) continue;
    const LD c = -static_cast<LD>(st.objective[j]);
    LD sum = c, aMax = 0;
    for (int k = 1; k <= M; ++k) {
      sum -= y[k] * st.rows[k][j];
      aMax = std::max(aMax, std::fabs(static_cast<LD>(st.rows[k][j])));
    }
    d[j] = std::min(Clean(sum, std::fabs(c) + ySum * aMax), 0.0L);
  }
  return true;
}

LD Optimum::Alpha(const CutState& st, int r, int k) const {
  LD sum = 0, invSum = 0, aMax = 0;
  for (int l = 1; l <= st.M; ++l) {
    sum += bi.At(r, l) * st.rows[l][k];
    invSum += std::fabs(bi.At(r, l));
    aMax = std::max(aMax, std::fabs(static_cast<LD>(st.rows[l][k])));
  }
  return Clean(sum, invSum * aMax);
}

}  // namespace

bool ComputeSensitivity(const SimplexRun& run, const CutState& own, int structural, Sensitivity& out) {
  out = {};
  if (run.status != kOptimal || own.M != run.M || own.NT != run.NT) return false;
  // The ranges are of the problem in its variables: the cuts of an integer problem
  // rewritten over x (a continuous problem's rows are that already).
  CutState rewritten;
  const bool cuts = std::any_of(own.ownSurplus.begin(), own.ownSurplus.end(), [](int s) { return s != 0; });
  if (cuts && !CutsInVariables(own, structural, rewritten)) return false;
  const CutState& st = cuts ? rewritten : own;
  const int M = st.M, NT = st.NT;
  Optimum o;
  o.basis.assign(run.Basis.begin(), run.Basis.begin() + M + 1);
  if (!o.Compute(run, st)) return false;
  // An artificial variable left basic at zero would pin every right-hand side it
  // depends on, though the problem has a basis without it at the same point. It is
  // pivoted out for the non-basic column of least |d_k / alpha_hk|, which keeps every
  // reduced cost at or below zero; a row where no column can replace it is redundant.
  for (int h = 1; h <= M; ++h) {
    if (!o.artificial[h]) continue;
    int enter = 0;
    LD best = 0;
    for (int k = 1; k <= NT; ++k) {
      if (o.rowOf[k]) continue;
      const LD alpha = o.Alpha(st, h, k);
      if (alpha == 0) continue;
      const LD ratio = std::fabs(o.d[k] / alpha);
      if (!enter || ratio < best) {
        enter = k;
        best = ratio;
      }
    }
    if (!enter) continue;
    Optimum next = o;
    next.basis[h] = enter;
    if (next.Compute(run, st)) o = std::move(next);
  }
  out.basis = o.basis;
  out.problemRows = st.rows;
  const BasisInverse& bi = o.bi;
  const std::vector<int>& rowOf = o.rowOf;
  const std::vector<char>& artificial = o.artificial;
  const std::vector<LD>& xB = o.xB;
  const std::vector<LD>& y = o.y;
  const std::vector<LD>& d = o.d;
  auto value = [&](int j) { return rowOf[j] ? xB[rowOf[j]] : 0.0L; };

  out.columns.assign(static_cast<size_t>(NT) + 1, {});
  for (int j = 1; j <= NT; ++j) {
    RangeLine& line = out.columns[j];
    const LD c = -static_cast<LD>(st.objective[j]);
    line.activity = static_cast<double>(value(j));
    line.marginal = static_cast<double>(d[j]);
    line.coefficient = static_cast<double>(c);
    if (!rowOf[j]) {
      line.lower = -kInf;
      line.upper = static_cast<double>(c - d[j]);
      continue;
    }
    // Row r of the tableau over the non-basic columns.
    const int r = rowOf[j];
    LD up = kInf, down = -kInf;
    for (int k = 1; k <= NT; ++k) {
      if (rowOf[k]) continue;
      const LD alpha = o.Alpha(st, r, k);
      if (alpha > 0) down = std::max(down, d[k] / alpha);
      if (alpha < 0) up = std::min(up, d[k] / alpha);
    }
    line.lower = static_cast<double>(c + down);
    line.upper = static_cast<double>(c + up);
  }

  out.rows.assign(static_cast<size_t>(M) + 1, {});
  for (int k = 1; k <= M; ++k) {
    RangeLine& line = out.rows[k];
    const LD b = st.rows[k][0];
    LD activity = 0;
    for (int j = 1; j <= std::min(structural, NT); ++j) activity += static_cast<LD>(st.rows[k][j]) * value(j);
    line.activity = static_cast<double>(activity);
    line.marginal = static_cast<double>(y[k]);
    line.coefficient = static_cast<double>(b);
    LD largest = 0;
    for (int h = 1; h <= M; ++h) largest = std::max(largest, std::fabs(bi.At(h, k)));
    LD up = kInf, down = -kInf;
    for (int h = 1; h <= M; ++h) {
      LD beta = bi.At(h, k);
      if (std::fabs(beta) <= kInverseNoise * largest) beta = 0;
      if (beta == 0) continue;
      if (artificial[h]) {
        up = 0;
        down = 0;
        break;
      }
      const LD t = -xB[h] / beta;
      if (beta > 0) down = std::max(down, t);
      if (beta < 0) up = std::min(up, t);
    }
    line.lower = static_cast<double>(b + down);
    line.upper = static_cast<double>(b + up);
  }
  return true;
}

}  // namespace simplex
