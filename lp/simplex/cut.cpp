// Gomory's mixed-integer cut on the final basis of a solve, made so that it never
// cuts off an integer point and so that the rewritten problem stays the problem.
//
// The simplex file is rewritten at every cut pass into the coordinates of the
// last basis. Computed from the file's own rows, the rewritten rows would carry
// the rounding of every earlier pass; so the problem is also kept beside the file
// in its own rows (the original rows and each cut exactly as it was written),
// together with the matrix P that turns those rows into the file's rows. At a
// pass the basis is inverted again from the problem's own rows in extended
// precision, and the new file is computed from them.
//
// The cut row comes from one row of that inverse, refined in quadruple precision
// unless the extended computation was exact. Its coefficients are computed each
// with a bound on its error (from the residual of the refined row and from the
// rounding of the products; the FE_INEXACT flag tells exact sums apart, so that
// small integral problems get exact cuts), and are then rounded only in the
// direction that weakens the cut: the coefficients up, the right-hand side down.
// No coefficient is dropped. This translation unit is compiled with
// -frounding-math, so that the compiler keeps the floating-point flags meaningful.
#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "lp/simplex/simplex.h"
#include "platform/files/files.h"

namespace simplex {

using LD = long double;

struct CutState {
  int M = 0, NT = 0;
  // rows[h][j], h = 1..M, j = 0..NT: the problem's own rows (j = 0: the right-hand side).
  std::vector<std::vector<double>> rows;
  // objective[j], j = 0..NT: the objective row as the simplex file holds it.
  std::vector<double> objective;
  // ownSurplus[h]: the surplus column of a cut row (the row reads sum g v - s = f0,
  // that is sum g v >= f0), 0 for the other rows.
  std::vector<int> ownSurplus;
  // P[h][k], h, k = 1..M: row h of the simplex file is sum_k P[h][k] rows[k]. Empty:
  // the identity (the file holds the problem's own rows).
  std::vector<std::vector<LD>> P;
};

namespace {

// The unit roundoff of long double (64-bit mantissa).
constexpr LD kUnit = 0x1p-64L;

inline double RoundAway(double a) { return a < 0 ? -std::floor(-a + 0.5) : std::floor(a + 0.5); }

inline double RoundUp(LD x) {
  double d = static_cast<double>(x);
  if (static_cast<LD>(d) < x) d = std::nextafter(d, HUGE_VAL);
  return d;
}

inline double RoundDown(LD x) {
  double d = static_cast<double>(x);
  if (static_cast<LD>(d) > x) d = std::nextafter(d, -HUGE_VAL);
  return d;
}

inline double RoundNearest(LD x) { return static_cast<double>(x); }

// LU factors with partial pivoting of an n x n matrix (0-based, row-major).
class Lu {
 public:
  explicit Lu(int n) : n_(n), a_(static_cast<size_t>(n) * n, 0.0L), perm_(static_cast<size_t>(n)) {}
  LD& At(int i, int j) { return a_[static_cast<size_t>(i) * n_ + j]; }
  LD At(int i, int j) const { return a_[static_cast<size_t>(i) * n_ + j]; }

  // False when a pivot is exactly zero.
  bool Factor() {
    for (int i = 0; i < n_; ++i) perm_[i] = i;
    for (int c = 0; c < n_; ++c) {
      int p = c;
      for (int i = c + 1; i < n_; ++i)
        if (std::fabs(At(i, c)) > std::fabs(At(p, c))) p = i;
      if (At(p, c) == 0) return false;
      if (p != c) {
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
    st->objective[j] = col[MT + 1];
  }
  return st;
}

// The inverse of the final basis in the problem's own rows, with a bound on the
// norm of its residual B Pinv - I. False when the basis cannot be inverted.
struct BasisInverse {
  int n = 0;
  std::vector<LD> inv;   // [h][k], 0-based, row-major
  LD residual = 0;       // a bound on max_h sum_k |(B inv - I)[h][k]|
  std::vector<LD> absR;  // [h][k], 0-based: bounds on |(B inv - I)[h][k]|
  std::vector<LD> B;     // [h][k], 0-based: the basis itself
  LD At(int h, int k) const { return inv[static_cast<size_t>(h - 1) * n + (k - 1)]; }
};

bool InvertBasis(const SimplexRun& run, const CutState& st, BasisInverse& out) {
  const int M = st.M, NT = st.NT;
  Lu B(M);
  std::unique_ptr<Lu> Pf;
  for (int h = 1; h <= M; ++h) {
    const int b = run.Basis[h];
    if (b >= 1 && b <= NT) {
      for (int k = 1; k <= M; ++k) B.At(k - 1, h - 1) = st.rows[k][b];
    } else if (b > NT && b <= NT + M) {
      // The artificial variable of file row a: its column is e_a in the file's rows,
      // P^-1 e_a in the problem's own.
      std::vector<LD> e(static_cast<size_t>(M), 0.0L);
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
  Lu F = B;
  if (!F.Factor()) return false;
  out.n = M;
  out.B.resize(static_cast<size_t>(M) * M);
  for (int h = 0; h < M; ++h)
    for (int k = 0; k < M; ++k) out.B[static_cast<size_t>(h) * M + k] = B.At(h, k);
  out.inv.assign(static_cast<size_t>(M) * M, 0.0L);
  std::vector<LD> e(static_cast<size_t>(M));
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
  const bool inexact = std::fetestexcept(FE_INEXACT) != 0;
  LD worst = 0;
  for (int h = 0; h < M; ++h) {
    LD sum = 0;
    for (int k = 0; k < M; ++k) {
      LD& e = out.absR[static_cast<size_t>(h) * M + k];
      if (inexact) e += 4 * (M + 1) * kUnit * absSum[static_cast<size_t>(h) * M + k];
      sum += e;
    }
    worst = std::max(worst, sum);
  }
  out.residual = worst * (1 + 0x1p-50L);
  return std::isfinite(static_cast<double>(out.residual));
}

// One value of the cut row: the coefficient of a column, or the right-hand side.
struct CutEntry {
  LD a = 0;    // the tableau entry
  LD rad = 0;  // a bound on its error
};

#if defined(__SIZEOF_FLOAT128__)
using Quad = __float128;
constexpr LD kQuadUnit = 0x1p-112L;
#else  // where long double is already the quadruple format (or all there is)
using Quad = long double;
constexpr LD kQuadUnit = kUnit;
#endif
inline Quad Abs(Quad x) { return x < 0 ? -x : x; }

// Row r of the basis inverse, from which the cut is made. When the extended
// computation of the inverse is exact (it is for small integral problems), the
// row is used as it is; otherwise it is refined in quadruple precision (residual
// e_r - y B, correction through the inverse, twice), so that the error bound of
// the cut is some 1E-30 instead of the extended precision's conditioning.
class SourceRow {
 public:
  SourceRow(const BasisInverse& bi, int r) : M_(bi.n) {
    const int M = M_;
    auto Bat = [&](int h, int k) { return bi.B[static_cast<size_t>(h - 1) * M + (k - 1)]; };
    yl_.assign(static_cast<size_t>(M) + 1, 0.0L);
    for (int k = 1; k <= M; ++k) yl_[k] = bi.At(r, k);
    // Is the extended row exact? Then y B = e_r holds without a rounding.
    std::feclearexcept(FE_INEXACT);
    bool zero = true;
    for (int k = 1; k <= M && zero; ++k) {
      LD res = k == r ? 1.0L : 0.0L;
      for (int h = 1; h <= M; ++h) res -= yl_[h] * Bat(h, k);
      zero = res == 0;
    }
    exact_ = zero && std::fetestexcept(FE_INEXACT) == 0;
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
    residual();
    // The true row is y + res B^-1, with |B^-1| <= |Pinv| (I + 2|R|) for |R| <= 1/2.
    std::vector<LD> t(static_cast<size_t>(M) + 1, 0.0L);
    for (int h = 1; h <= M; ++h) {
      const LD v = static_cast<LD>(Abs(res[h])) * (1 + 0x1p-60L) + slack[h];
      if (v == 0) continue;
      for (int k = 1; k <= M; ++k) t[k] += v * std::fabs(bi.At(h, k));
    }
    w_ = t;
    for (int h = 1; h <= M; ++h) {
      if (t[h] == 0) continue;
      for (int k = 1; k <= M; ++k) w_[k] += 2 * t[h] * bi.absR[static_cast<size_t>(h - 1) * M + (k - 1)];
    }
    for (LD& v : w_) v *= 1 + 0x1p-50L;
  }

  // Row r applied to column j of the problem's rows (j = 0: the right-hand side).
  CutEntry Entry(const CutState& st, int j) const {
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
    e.rad = ws + static_cast<LD>(sAbs) * (M + 2) * kQuadUnit + std::fabs(e.a) * 2 * kUnit;
    return e;
  }

 private:
  int M_;
  bool exact_ = false;
  std::vector<LD> yl_;
  std::vector<Quad> y_;
  std::vector<LD> w_;
};

}  // namespace

std::string ExactReal(double x) {
  std::string s = files::Exp17(x);
  if (std::strtod(s.c_str(), nullptr) == x) return s;
  char buf[40];
  std::snprintf(buf, sizeof buf, "% .16E", x);
  return buf;
}

namespace {

// The integer marks of the columns: 1 for the integer variables (sources of
// cuts), 2 for the columns integral only as a consequence (integer form of the
// coefficient).
std::vector<char> IntegerMarks(const CutProblem& pb) {
  const int NT = pb.NT, N0 = pb.N0;
  std::vector<char> isInt(static_cast<size_t>(std::max(NT, N0)) + 1, 0);
  for (int s : pb.alsoInteger)
    if (s >= 1 && s <= N0 && s <= NT) isInt[s] = 2;
  for (int s : pb.integers)
    if (s >= 1 && s <= N0 && s <= NT) isInt[s] = 1;
  return isInt;
}

// The source row of the cut: the integer variable with the largest fractional
// part (beyond 0.01 from an integer; ties keep the first row), 0 when none.
int SourceRowOf(const SimplexRun& run, int MT, int N0, const std::vector<char>& isInt) {
  int r = 0;
  double f0 = 0;
  for (int i = 1; i <= MT; ++i) {
    const int b = run.Basis[i];
    const double v = run.value[i];
    if (b <= N0 && b >= 1 && isInt[b] == 1 && std::fabs(v - RoundAway(v)) > 0.01) {
      const double frac = v - std::trunc(v);
      if (frac > f0) {
        r = i;
        f0 = frac;
      }
    }
  }
  return r;
}

}  // namespace

bool NeedsCut(const SimplexRun& run, const CutProblem& pb) {
  return SourceRowOf(run, pb.MT, pb.N0, IntegerMarks(pb)) != 0;
}

int GomoryCut(SimplexRun& run, CutProblem& pb) {
  const int MT = pb.MT, NT = pb.NT, N0 = pb.N0;
  const std::vector<char> isInt = IntegerMarks(pb);
  const int r = SourceRowOf(run, MT, N0, isInt);
  // The first earlier cut whose surplus is basic (not binding) is dropped.
  int dropped = 0, dropRow = 0, dropCol = -1;
  for (int i = 1; i <= MT && dropRow == 0; ++i) {
    const int b = run.Basis[i];
    if (b > N0 && b <= NT) {
      dropRow = i;
      dropCol = b;
      dropped = 1;
    }
  }
  if (r == 0) return kNoCut;
  if (MT - dropped + 1 > MaxRows(run.capacity)) return kCapacityFull;
  if (!run.HasInverse()) throw std::logic_error("GomoryCut needs the basis of the last solve");

  if (!pb.state || pb.state->M != MT || pb.state->NT != NT) pb.state = LoadState(pb.file, MT, NT);
  const CutState& st = *pb.state;

  BasisInverse bi;
  if (!InvertBasis(run, st, bi) || !(bi.residual <= 1e-6L)) return kPrecisionLost;

  // The basic values in the problem's own rows: the right-hand sides of the new
  // file. They must be the solver's values and not negative.
  std::vector<LD> T0(static_cast<size_t>(MT) + 1, 0.0L);
  std::vector<char> negate(static_cast<size_t>(MT) + 1, 0);
  for (int h = 1; h <= MT; ++h) {
    LD s = 0, sAbs = 0;
    for (int k = 1; k <= MT; ++k) {
      const LD p = bi.At(h, k) * static_cast<LD>(st.rows[k][0]);
      s += p;
      sAbs += std::fabs(p);
    }
    const LD tol = 1e-6L * (1 + sAbs + std::fabs(static_cast<LD>(run.value[h])));
    if (!(std::fabs(s - static_cast<LD>(run.value[h])) <= tol) || s < -tol) return kPrecisionLost;
    T0[h] = s;
    negate[h] = s < 0;  // a row at a rounding's distance below zero is written negated
  }

  std::vector<char> basic(static_cast<size_t>(NT) + 1, 0);
  for (int h = 1; h <= MT; ++h)
    if (run.Basis[h] >= 1 && run.Basis[h] <= NT) basic[run.Basis[h]] = 1;

  // The cut: sum g_j v_j >= f0 over the current columns, from row r.
  const SourceRow source(bi, r);
  const CutEntry e0 = source.Entry(st, 0);
  const LD f0 = e0.a - std::floor(e0.a);
  if (!(f0 - e0.rad > 0.005L && f0 + e0.rad < 0.995L)) return kPrecisionLost;
  const LD w = 1 / (1 - (f0 + e0.rad));  // bounds how fast a coefficient moves with f0 and a
  const LD q = f0 / (1 - f0);
  std::vector<double> g(static_cast<size_t>(NT) + 1, 0.0);
  for (int j = 1; j <= NT; ++j) {
    if (j == dropCol || basic[j]) continue;  // basic columns have exact 0 (or 1 at the source) in row r
    const CutEntry e = source.Entry(st, j);
    std::feclearexcept(FE_INEXACT);
    LD G, bound;
    if (isInt[j]) {
      const LD fr = e.a - std::floor(e.a);
      G = fr <= f0 ? fr : (1 - fr) * q;
      bound = e.rad * w + e0.rad * w * w;
    } else {
      G = e.a >= 0 ? e.a : -e.a * q;
      bound = e.rad * w + e0.rad * std::fabs(e.a) * w * w;
    }
    const bool inexact = std::fetestexcept(FE_INEXACT) != 0 || bound > 0;
    // The sums here round too: a few units of the extended precision more.
    g[j] = RoundUp(G + bound + (inexact ? (std::fabs(G) + bound) * 0x1p-60L : 0.0L));
  }
  const double f0w = RoundDown(f0 - e0.rad - (e0.rad > 0 ? f0 * 0x1p-60L : 0.0L));

  // The tableau rows of the new file, from the problem's own rows.
  const int newRows = MT - dropped + 1;
  const int newCols = NT - dropped + 1;
  std::vector<std::vector<double>> T(static_cast<size_t>(MT) + 1);
  {
    std::vector<LD> acc(static_cast<size_t>(NT) + 1), accAbs(static_cast<size_t>(NT) + 1);
    // An entry is known only up to the error of its row of the inverse, about
    // |R| sum_k |Pinv[h][k]| times the column's largest entry: below that it is noise.
    std::vector<LD> colScale(static_cast<size_t>(NT) + 1, 0.0L);
    for (int k = 1; k <= MT; ++k)
      for (int j = 1; j <= NT; ++j) colScale[j] = std::max(colScale[j], static_cast<LD>(std::fabs(st.rows[k][j])));
    for (int h = 1; h <= MT; ++h) {
      if (h == dropRow) continue;
      LD rowScale = 0;
      for (int k = 1; k <= MT; ++k) rowScale += std::fabs(bi.At(h, k));
      const LD known = 4 * bi.residual * rowScale;
      std::fill(acc.begin(), acc.end(), 0.0L);
      std::fill(accAbs.begin(), accAbs.end(), 0.0L);
      for (int k = 1; k <= MT; ++k) {
        const LD p = bi.At(h, k);
        if (p == 0) continue;
        const double* row = st.rows[k].data();
        for (int j = 1; j <= NT; ++j) {
          if (row[j] == 0) continue;
          const LD t = p * static_cast<LD>(row[j]);
          acc[j] += t;
          accAbs[j] += std::fabs(t);
        }
      }
      std::vector<double>& out = T[h];
      out.assign(static_cast<size_t>(NT) + 1, 0.0);
      const LD sign = negate[h] ? -1.0L : 1.0L;
      out[0] = RoundNearest(sign * T0[h]);
      for (int j = 1; j <= NT; ++j) {
        // Cancellation noise (far below the rounding of the file's values) is zero.
        if (basic[j] || std::fabs(acc[j]) <= 1e-14L * accAbs[j] + known * colScale[j]) continue;
        out[j] = RoundNearest(sign * acc[j]);
      }
    }
    for (int h = 1; h <= MT; ++h)
      if (run.Basis[h] >= 1 && run.Basis[h] <= NT && h != dropRow) T[h][run.Basis[h]] = negate[h] ? -1.0 : 1.0;
  }

  // The problem's own rows after this pass: the dropped cut eliminated, the new
  // cut appended exactly as written.
  auto next = std::make_shared<CutState>(st);
  CutState& ns = *next;
  ns.P.assign(static_cast<size_t>(MT) + 1, std::vector<LD>(static_cast<size_t>(MT) + 1, 0.0L));
  for (int h = 1; h <= MT; ++h)
    for (int k = 1; k <= MT; ++k) ns.P[h][k] = negate[h] ? -bi.At(h, k) : bi.At(h, k);
  ns.P[0].clear();
  if (dropped) {
    // The cut whose surplus is basic is not binding: its row and its surplus go.
    // The surplus is eliminated from the other rows first through the row that
    // holds it (its own row when it has one).
    int p = 0;
    for (int h = 1; h <= MT && p == 0; ++h)
      if (ns.ownSurplus[h] == dropCol && ns.rows[h][dropCol] != 0) p = h;
    for (int h = 1; h <= MT && ns.ownSurplus[p] != dropCol; ++h)
      if (ns.rows[h][dropCol] != 0 && (p == 0 || std::fabs(ns.rows[h][dropCol]) > std::fabs(ns.rows[p][dropCol])))
        p = h;
    if (p == 0) return kPrecisionLost;
    const LD up = ns.rows[p][dropCol];
    for (int l = 1; l <= MT; ++l) {
      if (l == p || ns.rows[l][dropCol] == 0) continue;
      const LD factor = static_cast<LD>(ns.rows[l][dropCol]) / up;
      const int own = ns.ownSurplus[l];
      for (int j = 0; j <= NT; ++j) {
        if (j == dropCol || ns.rows[p][j] == 0) continue;
        const LD v = static_cast<LD>(ns.rows[l][j]) - factor * static_cast<LD>(ns.rows[p][j]);
        // A cut row is an inequality over non-negative columns: it may only weaken.
        if (own == 0 || j == own)
          ns.rows[l][j] = RoundNearest(v);
        else
          ns.rows[l][j] = j == 0 ? RoundDown(v) : RoundUp(v);
      }
      ns.rows[l][dropCol] = 0;
    }
    ns.rows.erase(ns.rows.begin() + p);
    ns.ownSurplus.erase(ns.ownSurplus.begin() + p);
    for (auto& row : ns.rows)
      if (!row.empty()) row.erase(row.begin() + dropCol);
    ns.objective.erase(ns.objective.begin() + dropCol);
    for (int& own : ns.ownSurplus)
      if (own > dropCol) --own;
    // P loses the dropped tableau row and the eliminated row's column.
    ns.P.erase(ns.P.begin() + dropRow);
    for (auto& row : ns.P)
      if (!row.empty()) row.erase(row.begin() + p);
  }
  // Column numbers after the drop.
  auto newCol = [&](int j) { return dropped && j > dropCol ? j - 1 : j; };
  {
    std::vector<double> cutRow(static_cast<size_t>(newCols) + 1, 0.0);
    cutRow[0] = f0w;
    for (int j = 1; j <= NT; ++j)
      if (j != dropCol) cutRow[newCol(j)] = g[j];
    cutRow[newCols] = -1;
    for (size_t h = 1; h < ns.rows.size(); ++h) ns.rows[h].push_back(0.0);
    ns.rows.push_back(cutRow);
    ns.ownSurplus.push_back(newCols);
    ns.objective.push_back(0.0);
    for (size_t h = 1; h < ns.P.size(); ++h) ns.P[h].push_back(0.0L);
    std::vector<LD> last(static_cast<size_t>(newRows) + 1, 0.0L);
    last[newRows] = 1;
    ns.P.push_back(last);
    ns.M = newRows;
    ns.NT = newCols;
  }

  // The new file: the tableau rows (the dropped one left out), the cut row, the
  // objective row with its initial coefficients and its constant term.
  files::TempFile tmp(pb.temp);
  files::TextWriter& out = tmp.Out();
  out.WriteLine(std::to_string(newRows));
  out.WriteLine(std::to_string(newCols));
  std::string line;
  auto put = [&](int row, int col, double v) {
    line.clear();
    line += std::to_string(row);
    line += ' ';
    line += std::to_string(col);
    line += ' ';
    line += ExactReal(v);
    out.WriteLine(line);
  };
  for (int j = 0; j <= NT; ++j) {
    if (j == dropCol) continue;
    const int c = newCol(j);
    int row = 0;
    for (int h = 1; h <= MT; ++h) {
      if (h == dropRow) continue;
      ++row;
      if (T[h][j] != 0) put(row, c, T[h][j]);
    }
    const double cut = j == 0 ? f0w : g[j];
    if (cut != 0) put(newRows, c, cut);
    if (st.objective[j] != 0) put(newRows + 1, c, st.objective[j]);
  }
  // The surplus of the new cut: "MT NT -1".
  out.WriteLine(std::to_string(newRows) + " " + std::to_string(newCols) + " -1");
  tmp.Commit(pb.file, true);
  run.Release();
  pb.MT = newRows;
  pb.NT = newCols;
  pb.state = std::move(next);
  return kCutAdded;
}

bool InfeasibilityHolds(const SimplexRun& run, const CutProblem& pb) {
  if (!run.HasInverse()) return false;
  std::shared_ptr<CutState> own = pb.state;
  if (!own || own->M != run.M || own->NT != run.NT) own = LoadState(pb.file, run.M, run.NT);
  const CutState& st = *own;
  const int M = st.M, NT = st.NT;
  // Phase-1 multipliers of the file's rows: the phase-1 price of column j is
  // sum_h (inverse[M+2][h] - 1) a_hj.
  std::vector<LD> yf(static_cast<size_t>(M) + 1), y(static_cast<size_t>(M) + 1, 0.0L);
  for (int h = 1; h <= M; ++h) yf[h] = static_cast<LD>(run.inverse[M + 2][h]) - 1;
  for (int k = 1; k <= M; ++k)
    for (int h = 1; h <= M; ++h) y[k] += yf[h] * (st.P.empty() ? (h == k ? 1.0L : 0.0L) : st.P[h][k]);
  for (int j = 1; j <= NT; ++j) {
    LD d = 0, dAbs = 0;
    for (int k = 1; k <= M; ++k) {
      const LD t = y[k] * static_cast<LD>(st.rows[k][j]);
      d += t;
      dAbs += std::fabs(t);
    }
    if (d < -1e-7L * (1 + dAbs)) return false;
  }
  LD wv = 0, wAbs = 0;
  for (int k = 1; k <= M; ++k) {
    const LD t = y[k] * static_cast<LD>(st.rows[k][0]);
    wv += t;
    wAbs += std::fabs(t);
  }
  return wv < -1e-6L * (1 + wAbs);
}

}  // namespace simplex
