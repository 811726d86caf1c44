// The final basis inverted again in extended precision from the problem's own
// rows, and the source row of a cut refined from that inverse. See cut_basis.h.
// Compiled with -frounding-math: the FE_INEXACT flag tells exact sums apart.
#include "lp/simplex/cut_basis.h"

#include <cfenv>
#include <cmath>
#include <memory>

#include "platform/files/files.h"

namespace simplex::cutting {

namespace {

// LU factors with partial pivoting of an n x n matrix (0-based, row-major).
class Lu {
 public:
  // At() is 0-based, while the callers' rows and basis positions start at 1, hence their "- 1"
  // shifts.
  explicit Lu(int n) : n_(n), a_(static_cast<size_t>(n) * n, 0.0L), perm_(static_cast<size_t>(n)) {}
  LD& At(int i, int j) { return a_[static_cast<size_t>(i) * n_ + j]; }
  LD At(int i, int j) const { return a_[static_cast<size_t>(i) * n_ + j]; }

  // False when a pivot is exactly zero.
  bool Factor() {
    // Afterwards the multipliers of L lie below the diagonal and U on and above it; perm_[i] is
    // the original row now at position i. For rows (1 2), (4 2) the rows are swapped, the
    // multiplier is 1/4 = 0.25 and the last pivot 2 - 0.25*2 = 1.5.
    for (int i = 0; i < n_; ++i) perm_[i] = i;
    for (int c = 0; c < n_; ++c) {
      int p = c;
      for (int i = c + 1; i < n_; ++i)
        if (std::fabs(At(i, c)) > std::fabs(At(p, c))) p = i;
      // Only an exact zero stops the factoring. A nearly singular matrix gets through, and the
      // residual in InvertBasis has to show the loss of accuracy.
      if (At(p, c) == 0) return false;
      if (p != c) {
        // Whole rows are swapped, with the multipliers already stored in them, so that L stays in
        // step with perm_.
        for (int j = 0; j < n_; ++j) std::swap(At(p, j), At(c, j));
        std::swap(perm_[p], perm_[c]);
      }
      const LD piv = At(c, c);
      for (int i = c + 1; i < n_; ++i) {
        const LD f = At(i, c) / piv;
        At(i, c) = f;
        if (f == 0) continue;
        for (int j = c + 1; j < n_; ++j) At(i, j) -= f * At(c, j);
      }
    }
    return true;
  }

  // Solves A x = b in place.
  void Solve(std::vector<LD>& b) const {
    std::vector<LD> x(static_cast<size_t>(n_));
    // Needs a successful Factor(). The right-hand side is put in pivot order, then solved forward
    // through L (unit diagonal) and backward through U. With the matrix (1 2), (4 2) and b = (5,
    // 8): x starts as (8, 5), becomes (8, 3), then x[1] = 3/1.5 = 2 and x[0] = (8 - 2*2)/4 = 1.
    for (int i = 0; i < n_; ++i) x[i] = b[perm_[i]];
    for (int i = 0; i < n_; ++i)
      for (int j = 0; j < i; ++j) x[i] -= At(i, j) * x[j];
    for (int i = n_ - 1; i >= 0; --i) {
      for (int j = i + 1; j < n_; ++j) x[i] -= At(i, j) * x[j];
      x[i] /= At(i, i);
    }
    b = std::move(x);
  }

 private:
  int n_;
  std::vector<LD> a_;
  std::vector<int> perm_;
};

}  // namespace

// P is left empty, which the readers of the state take as the identity: the file's rows are
// themselves the problem's own rows. A file whose size differs from the solved problem throws
// instead of giving mismatched rows.
std::shared_ptr<CutState> LoadState(const std::string& file, int MT, int NT) {
  SimplexReader in(file);
  if (in.M() != MT || in.NT() != NT)
    throw files::FileError("read", file, "Файл " + file + " не соответствует решённой задаче");
  auto st = std::make_shared<CutState>();
  st->M = MT;
  st->NT = NT;
  st->rows.assign(static_cast<size_t>(MT) + 1, std::vector<double>(static_cast<size_t>(NT) + 1, 0.0));
  st->objective.assign(static_cast<size_t>(NT) + 1, 0.0);
  st->rows[0].clear();  // index 0 is no row: kept empty
  st->ownSurplus.assign(static_cast<size_t>(MT) + 1, 0);
  std::vector<double> col(static_cast<size_t>(MT) + 3, 0.0);
  for (int j = 0; j <= NT; ++j) {
    in.ReadColumn(j, MT, col);
    for (int h = 1; h <= MT; ++h) st->rows[h][j] = col[h];
    // The objective coefficient follows the MT row entries of the column; for j = 0 it is the
    // constant term.
    st->objective[j] = col[MT + 1];
  }
  return st;
}

// Column h of B is the column of the variable basic in tableau row h, so row h of the inverse
// produces that tableau row. Returns false for a basis index outside 1..NT+M, a zero pivot or a
// residual that is not finite.
bool InvertBasis(const SimplexRun& run, const CutState& st, BasisInverse& out) {
  const int M = st.M, NT = st.NT;
  Lu B(M);
  // P is factored at most once, and only when an artificial variable is basic and P is not empty.
  std::unique_ptr<Lu> Pf;
  for (int h = 1; h <= M; ++h) {
    const int b = run.Basis[h];
    if (b >= 1 && b <= NT) {
      for (int k = 1; k <= M; ++k) B.At(k - 1, h - 1) = st.rows[k][b];
    } else if (b > NT && b <= NT + M) {
      // The artificial variable of file row a: its column is e_a in the file's rows,
      // P^-1 e_a in the problem's own.
      std::vector<LD> e(static_cast<size_t>(M), 0.0L);
      // With NT = 5, basis index 7 is the artificial of file row 2, so e[1] is set.
      e[b - NT - 1] = 1;
      if (!st.P.empty()) {
        if (!Pf) {
          Pf = std::make_unique<Lu>(M);
          for (int i = 1; i <= M; ++i)
            for (int k = 1; k <= M; ++k) Pf->At(i - 1, k - 1) = st.P[i][k];
          if (!Pf->Factor()) return false;
        }
        Pf->Solve(e);
      }
      for (int k = 1; k <= M; ++k) B.At(k - 1, h - 1) = e[k - 1];
    } else {
      return false;
    }
  }
  // A copy is factored because Factor() overwrites its matrix, and B itself is still needed for
  // the residual.
  Lu F = B;
  if (!F.Factor()) return false;
  out.n = M;
  out.B.resize(static_cast<size_t>(M) * M);
  for (int h = 0; h < M; ++h)
    for (int k = 0; k < M; ++k) out.B[static_cast<size_t>(h) * M + k] = B.At(h, k);
  out.inv.assign(static_cast<size_t>(M) * M, 0.0L);
  std::vector<LD> e(static_cast<size_t>(M));
  // Solving for the unit vector e_k gives column k of the inverse.
  for (int k = 0; k < M; ++k) {
    std::fill(e.begin(), e.end(), 0.0L);
    e[k] = 1;
    F.Solve(e);
    for (int h = 0; h < M; ++h) out.inv[static_cast<size_t>(h) * M + k] = e[h];
  }
  // The residual, and whether computing it rounded at all.
  std::feclearexcept(FE_INEXACT);
  out.absR.assign(static_cast<size_t>(M) * M, 0.0L);
  std::vector<LD> absSum(static_cast<size_t>(M) * M, 0.0L);
  for (int h = 0; h < M; ++h) {
    for (int k = 0; k < M; ++k) {
      // Starting from -1 on the diagonal makes r an entry of B * inv - I.
      LD r = h == k ? -1.0L : 0.0L, a = 0;
      for (int l = 0; l < M; ++l) {
        const LD p = B.At(h, l) * out.inv[static_cast<size_t>(l) * M + k];
        r += p;
        a += std::fabs(p);
      }
      out.absR[static_cast<size_t>(h) * M + k] = std::fabs(r);
      absSum[static_cast<size_t>(h) * M + k] = a;
    }
  }
  // The flag is read before the sums below, whose own rounding would set it. If nothing rounded,
  // the residual is exact and needs no allowance.
  const bool inexact = std::fetestexcept(FE_INEXACT) != 0;
  LD worst = 0;
  // The residual is the largest row sum of the entries, each widened by its rounding allowance.
  for (int h = 0; h < M; ++h) {
    LD sum = 0;
    for (int k = 0; k < M; ++k) {
      LD& e = out.absR[static_cast<size_t>(h) * M + k];
      if (inexact) e += 4 * (M + 1) * kUnit * absSum[static_cast<size_t>(h) * M + k];
      sum += e;
    }
    worst = std::max(worst, sum);
  }
  out.residual = worst * (1 + kBoundWidening);
  return std::isfinite(static_cast<double>(out.residual));
}

SourceRow::SourceRow(const BasisInverse& bi, int r) : M_(bi.n) {
  const int M = M_;
  auto Bat = [&](int h, int k) { return bi.B[static_cast<size_t>(h - 1) * M + (k - 1)]; };
  yl_.assign(static_cast<size_t>(M) + 1, 0.0L);
  for (int k = 1; k <= M; ++k) yl_[k] = bi.At(r, k);
  // Is the extended row exact? Then y B = e_r holds without a rounding.
  auto exact = [&] {
    std::feclearexcept(FE_INEXACT);
    bool zero = true;
    for (int k = 1; k <= M && zero; ++k) {
      LD res = k == r ? 1.0L : 0.0L;
      for (int h = 1; h <= M; ++h) res -= yl_[h] * Bat(h, k);
      zero = res == 0;
    }
    return zero && std::fetestexcept(FE_INEXACT) == 0;
  };
  exact_ = exact();
  if (exact_) return;
  y_.assign(static_cast<size_t>(M) + 1, 0);
  for (int k = 1; k <= M; ++k) y_[k] = yl_[k];
  std::vector<Quad> res(static_cast<size_t>(M) + 1);
  std::vector<LD> slack(static_cast<size_t>(M) + 1);
  auto residual = [&] {
    for (int k = 1; k <= M; ++k) {
      Quad v = k == r ? 1 : 0, size = 0;
      for (int h = 1; h <= M; ++h) {
        const Quad t = y_[h] * static_cast<Quad>(Bat(h, k));
        v -= t;
        size += Abs(t);
      }
      res[k] = v;
      slack[k] = static_cast<LD>(size) * (M + 2) * kQuadUnit;  // the rounding of this sum
    }
  };
  for (int pass = 0; pass < 2; ++pass) {
    residual();
    std::vector<Quad> dy(static_cast<size_t>(M) + 1, 0);
    for (int h = 1; h <= M; ++h)
      for (int k = 1; k <= M; ++k) dy[k] += res[h] * static_cast<Quad>(bi.At(h, k));
    for (int k = 1; k <= M; ++k) y_[k] += dy[k];
  }
  // The elimination may round (a pivot of 6 makes sixths) where the row itself is
  // exact (eighths): the refined row, rounded back, may then satisfy y B = e_r
  // exactly, and the cut is made without error bounds, as the plain method makes it.
  for (int k = 1; k <= M; ++k) yl_[k] = static_cast<LD>(y_[k]);
  exact_ = exact();
  if (exact_) return;
  residual();
  // The true row is y + res B^-1, with |B^-1| <= |Pinv| (I + 2|R|) for |R| <= 1/2.
  std::vector<LD> t(static_cast<size_t>(M) + 1, 0.0L);
  for (int h = 1; h <= M; ++h) {
    const LD v = static_cast<LD>(Abs(res[h])) * (1 + kExtendedUnits) + slack[h];
    if (v == 0) continue;
    for (int k = 1; k <= M; ++k) t[k] += v * std::fabs(bi.At(h, k));
  }
  w_ = t;
  for (int h = 1; h <= M; ++h) {
    if (t[h] == 0) continue;
    for (int k = 1; k <= M; ++k) w_[k] += 2 * t[h] * bi.absR[static_cast<size_t>(h - 1) * M + (k - 1)];
  }
  for (LD& v : w_) v *= 1 + kBoundWidening;
}

// Entry j of tableau row r, j = 0 being the right-hand side: the true value lies within rad of a.
// A radius of 0 means that no step rounded, which lets MakeCut take the coefficient without
// widening.
CutEntry SourceRow::Entry(const CutState& st, int j) const {
  const int M = M_;
  CutEntry e;
  if (exact_) {
    LD s = 0, sAbs = 0;
    std::feclearexcept(FE_INEXACT);
    for (int k = 1; k <= M; ++k) {
      const LD p = yl_[k] * static_cast<LD>(st.rows[k][j]);
      s += p;
      sAbs += std::fabs(p);
    }
    const bool inexact = std::fetestexcept(FE_INEXACT) != 0;
    e.a = s;
    e.rad = inexact ? 4 * (M + 1) * kUnit * sAbs : 0.0L;
    return e;
  }
  Quad s = 0, sAbs = 0;
  LD ws = 0;
  for (int k = 1; k <= M; ++k) {
    const double a = st.rows[k][j];
    if (a == 0) continue;
    const Quad p = y_[k] * static_cast<Quad>(a);
    s += p;
    sAbs += Abs(p);
    ws += w_[k] * std::fabs(static_cast<LD>(a));
  }
  e.a = static_cast<LD>(s);
  // Three errors add up: that of the refined row, the rounding of the quadruple sum and the final
  // conversion to extended precision.
  e.rad = ws + static_cast<LD>(sAbs) * (M + 2) * kQuadUnit + std::fabs(e.a) * 2 * kUnit;
  return e;
}

}  // namespace simplex::cutting
