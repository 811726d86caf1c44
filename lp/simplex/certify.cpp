// The checks of a verdict, the equilibrated copy and its re-solve. See certify.h.
#include "lp/simplex/certify.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace simplex {

namespace {

using LD = long double;

// Row sums of A x (rows 1..M) with each row's largest term, in extended precision.
struct RowSums {
  std::vector<LD> sum, big;
};

RowSums Rows(const SimplexProblem& p, const std::vector<LD>& x) {
  const int M = p.M(), NT = p.NT();
  RowSums r{std::vector<LD>(static_cast<size_t>(M) + 1, 0.0L), std::vector<LD>(static_cast<size_t>(M) + 1, 0.0L)};
  for (int j = 1; j <= NT; ++j) {
    const LD xj = x[j];
    if (xj == 0) continue;
    const auto e = p.ColumnEntries(j);
    for (int k = 0; k < e.size; ++k) {
      const int h = e.row[k];
      if (h > M) continue;
      const LD t = static_cast<LD>(e.val[k]) * xj;
      r.sum[h] += t;
      r.big[h] = std::max(r.big[h], std::fabs(t));
    }
  }
  return r;
}

std::vector<LD> Clipped(const std::vector<LD>& v) {
  std::vector<LD> out(v);
  for (LD& a : out) a = std::max(a, 0.0L);
  return out;
}

// sum_k y_k a_kj over the constraint rows, the size of its terms sum_k |y_k a_kj|,
// and a bound on its error from the error of y, sum_k yNoise_k |a_kj|.
void Price(const SimplexProblem& p, const std::vector<LD>& y, const std::vector<LD>& yNoise, int j, LD& s, LD& size,
           LD& noise) {
  s = size = noise = 0;
  const auto e = p.ColumnEntries(j);
  for (int k = 0; k < e.size; ++k) {
    const int h = e.row[k];
    if (h > p.M()) continue;
    const LD a = e.val[k];
    s += y[h] * a;
    size += std::fabs(y[h] * a);
    if (!yNoise.empty()) noise += yNoise[h] * std::fabs(a);
  }
}

LD Largest(const std::vector<LD>& v) {
  LD m = 0;
  for (size_t k = 1; k < v.size(); ++k) m = std::max(m, std::fabs(v[k]));
  return m;
}

// A power of 2 near 1 / sqrt(largest * smallest): the geometric mean of the
// magnitudes brought to 1.
double Pow2Toward1(LD largest, LD smallest) {
  if (!(largest > 0) || !(smallest > 0)) return 1;
  const LD e = -(std::log2(largest) + std::log2(smallest)) / 2;
  const int k = static_cast<int>(std::clamp(std::lround(e), -400L, 400L));
  return std::ldexp(1.0, k);
}

constexpr int kScalingPasses = 6;

}  // namespace

bool PointHolds(const SimplexProblem& p, const std::vector<LD>& x, const std::vector<LD>& xNoise) {
  const int M = p.M(), NT = p.NT();
  auto noise = [&](int j) { return xNoise.empty() ? 0.0L : xNoise[j]; };
  const std::vector<LD> xp = Clipped(x);
  const RowSums r = Rows(p, xp);
  std::vector<LD> sum = r.sum, big = r.big, floor(static_cast<size_t>(M) + 1, 0.0L);
  const auto rhs = p.ColumnEntries(0);
  for (int k = 0; k < rhs.size; ++k) {
    const int h = rhs.row[k];
    if (h > M) continue;
    sum[h] -= rhs.val[k];
    big[h] = std::max(big[h], std::fabs(static_cast<LD>(rhs.val[k])));
  }
  // The rounding residue of the values: each value's own noise, and a few units
  // of the double format of the largest value.
  const LD xmax = Largest(xp);
  for (int j = 1; j <= NT; ++j) {
    const LD n = noise(j) + kPointNoise * xmax;
    if (n == 0) continue;
    const auto e = p.ColumnEntries(j);
    for (int k = 0; k < e.size; ++k)
      if (e.row[k] <= M) floor[e.row[k]] += std::fabs(static_cast<LD>(e.val[k])) * n;
  }
  for (int h = 1; h <= M; ++h)
    if (!(std::fabs(sum[h]) <= kPrimalTolerance * big[h] + floor[h])) return false;
  // A negative value: the point with it set to 0 holds, and the value itself is
  // rounding residue, within its noise or beside the terms of every row it enters.
  for (int j = 1; j <= NT; ++j) {
    if (x[j] >= 0 || -x[j] <= noise(j) + kPointNoise * xmax) continue;
    if (!std::isfinite(x[j])) return false;
    const auto e = p.ColumnEntries(j);
    bool any = false;
    for (int k = 0; k < e.size; ++k) {
      const int h = e.row[k];
      if (h > M || e.val[k] == 0) continue;
      any = true;
      if (!(std::fabs(static_cast<LD>(e.val[k]) * x[j]) <= kPrimalTolerance * big[h])) return false;
    }
    if (!any) return false;
  }
  return true;
}

bool OptimumHolds(const SimplexProblem& p, const std::vector<LD>& x, LD L, const std::vector<LD>& y,
                  const std::vector<LD>& xNoise, const std::vector<LD>& yNoise, const Negligible& negligible) {
  if (!PointHolds(p, x, xNoise)) return false;
  const int M = p.M(), NT = p.NT();
  // L = c0 + c x, the objective row holding -c_j and c0.
  LD Lx = p.At(M + 1, 0), big = std::fabs(Lx), floor = 0;
  for (int j = 1; j <= NT; ++j) {
    const LD o = p.At(M + 1, j);
    if (!xNoise.empty()) floor += std::fabs(o) * xNoise[j];
    if (x[j] <= 0) continue;
    const LD t = -o * x[j];
    Lx += t;
    big = std::max(big, std::fabs(t));
  }
  // L is summed up pivot by pivot: it carries a few units of the double format
  // of the largest numbers it was made of (an L of 0 may come out as 4E-16).
  LD cmax = 0, bmax = 0;
  for (int j = 1; j <= NT; ++j) cmax = std::max(cmax, std::fabs(static_cast<LD>(p.At(M + 1, j))));
  for (int h = 1; h <= M; ++h) bmax = std::max(bmax, std::fabs(static_cast<LD>(p.At(h, 0))));
  floor += kPointNoise * cmax * std::max(Largest(x), bmax);
  if (!(std::fabs(L - Lx) <= kPrimalTolerance * std::max(big, std::fabs(Lx)) + floor)) return false;
  // Dual feasibility: the reduced cost -c_j + y a_j of every column.
  for (int j = 1; j <= NT; ++j) {
    LD s, size, noise;
    Price(p, y, yNoise, j, s, size, noise);
    const LD o = p.At(M + 1, j);
    const LD d = o + s;
    if (!(d >= -kDualTolerance * (std::fabs(o) + size) - noise) && !(negligible && negligible(j))) return false;
  }
  return true;
}

bool FarkasHolds(const SimplexProblem& p, const std::vector<LD>& y, const std::vector<LD>& yNoise,
                 const Negligible& negligible) {
  const int NT = p.NT();
  LD w, wSize, wNoise;
  Price(p, y, {}, 0, w, wSize, wNoise);
  if (!(w < -kSignMargin * wSize)) return false;
  for (int j = 1; j <= NT; ++j) {
    LD s, size, noise;
    Price(p, y, yNoise, j, s, size, noise);
    if (!(s >= -kDualTolerance * size - noise) && !(negligible && negligible(j))) return false;
  }
  return true;
}

bool RayHolds(const SimplexProblem& p, const std::vector<LD>& x, const std::vector<LD>& d,
              const std::vector<LD>& xNoise, const std::vector<LD>& dNoise) {
  if (!PointHolds(p, x, xNoise)) return false;
  const int M = p.M(), NT = p.NT();
  const std::vector<LD> dp = Clipped(d);
  const RowSums r = Rows(p, dp);
  // The rounding residue of the ray: each entry's own noise and a few units of
  // the double format of its largest entry, through the rows.
  const LD dmax = Largest(dp);
  std::vector<LD> floor(static_cast<size_t>(M) + 1, 0.0L);
  for (int j = 1; j <= NT; ++j) {
    const LD n = (dNoise.empty() ? 0.0L : dNoise[j]) + kPointNoise * dmax;
    const auto e = p.ColumnEntries(j);
    for (int k = 0; k < e.size; ++k)
      if (e.row[k] <= M) floor[e.row[k]] += std::fabs(static_cast<LD>(e.val[k])) * n;
  }
  for (int h = 1; h <= M; ++h)
    if (!(std::fabs(r.sum[h]) <= kRayTolerance * r.big[h] + floor[h])) return false;
  LD cd = 0, size = 0;
  for (int j = 1; j <= NT; ++j) {
    if (dp[j] == 0) continue;
    const LD t = -static_cast<LD>(p.At(M + 1, j)) * dp[j];
    cd += t;
    size += std::fabs(t);
  }
  return cd > kSignMargin * size;
}

std::vector<LD> RunPoint(const SimplexRun& run) {
  std::vector<LD> x(static_cast<size_t>(run.NT) + 1, 0.0L);
  for (int h = 1; h <= run.M; ++h) {
    const int b = run.Basis[h];
    if (b >= 1 && b <= run.NT) x[b] = run.value[h];
  }
  return x;
}

bool BasisMultipliers(const SimplexRun& run, const SimplexProblem& p, const std::vector<double>& weight,
                      std::vector<LD>& y, std::vector<LD>& yNoise, std::vector<std::vector<LD>>* inverse) {
  const int M = run.M, NT = run.NT;
  if (p.M() != M || p.NT() != NT) return false;
  // y B = cost, that is B^T y = cost: row h of B^T is column Basis[h] of the
  // problem (e_a for the artificial variable of row a). Gauss-Jordan elimination
  // with partial pivoting on [B^T | cost | I], in extended precision, which also
  // gives B^-1 for the bound on the error of y.
  const bool phaseOne = run.status == kInfeasible;
  const int W = 2 * M + 1;
  std::vector<std::vector<LD>> T(static_cast<size_t>(M), std::vector<LD>(static_cast<size_t>(W), 0.0L));
  for (int h = 1; h <= M; ++h) {
    std::vector<LD>& row = T[h - 1];
    const int b = run.Basis[h];
    if (b >= 1 && b <= NT) {
      const auto e = p.ColumnEntries(b);
      for (int k = 0; k < e.size; ++k)
        if (e.row[k] <= M) row[e.row[k] - 1] = e.val[k];
      row[M] = phaseOne ? 0.0L : -static_cast<LD>(p.At(M + 1, b));
    } else if (b > NT && b <= NT + M) {
      row[b - NT - 1] = 1;
      row[M] = !phaseOne ? 0.0L : weight.empty() ? -1.0L : -static_cast<LD>(weight[b - NT]);
    } else {
      return false;
    }
    row[M + h] = 1;
  }
  const std::vector<std::vector<LD>> Bt = T;
  for (int c = 0; c < M; ++c) {
    int piv = c;
    for (int i = c + 1; i < M; ++i)
      if (std::fabs(T[i][c]) > std::fabs(T[piv][c])) piv = i;
    if (T[piv][c] == 0) return false;
    std::swap(T[piv], T[c]);
    const LD d = T[c][c];
    for (int k = c; k < W; ++k) T[c][k] /= d;
    for (int i = 0; i < M; ++i) {
      const LD f = T[i][c];
      if (i == c || f == 0) continue;
      for (int k = c; k < W; ++k) T[i][k] -= f * T[c][k];
    }
  }
  // T = [I | y | (B^T)^-1]: (B^T)^-1 [m][l] = B^-1 [l][m].
  y.assign(static_cast<size_t>(M) + 1, 0.0L);
  for (int i = 0; i < M; ++i) {
    y[i + 1] = T[i][M];
    if (!std::isfinite(y[i + 1])) return false;
  }
  // The error of y = cost B^-1 as the elimination computes it: at most gamma
  // (|cost| + |y| |B|) |B^-1| (to first order). The first term is the rounding of
  // the sums that cancel to a multiplier near 0, the second that of B itself.
  const LD gamma = 8 * (M + 1) * 0x1p-64L;
  std::vector<LD> u(static_cast<size_t>(M), 0.0L);
  for (int l = 0; l < M; ++l) {
    u[l] = std::fabs(Bt[l][M]);
    for (int k = 0; k < M; ++k) u[l] += std::fabs(y[k + 1]) * std::fabs(Bt[l][k]);
  }
  yNoise.assign(static_cast<size_t>(M) + 1, 0.0L);
  for (int m = 0; m < M; ++m) {
    LD f = 0;
    for (int l = 0; l < M; ++l) f += u[l] * std::fabs(T[m][M + 1 + l]);
    yNoise[m + 1] = gamma * f;
  }
  if (inverse) {
    inverse->assign(static_cast<size_t>(M) + 1, std::vector<LD>(static_cast<size_t>(M) + 1, 0.0L));
    for (int m = 0; m < M; ++m)
      for (int l = 0; l < M; ++l) (*inverse)[l + 1][m + 1] = T[m][M + 1 + l];
  }
  return true;
}

std::vector<LD> RunValueNoise(const SimplexRun& run, const SimplexProblem& p) {
  const int M = run.M, NT = run.NT;
  std::vector<LD> noise(static_cast<size_t>(NT) + 1, 0.0L);
  if (!run.HasInverse() || p.M() != M || p.NT() != NT) return noise;
  std::vector<LD> b(static_cast<size_t>(M) + 1, 0.0L);
  for (int k = 1; k <= M; ++k) b[k] = std::fabs(static_cast<LD>(p.At(k, 0)));
  for (int h = 1; h <= M; ++h) {
    const int j = run.Basis[h];
    if (j < 1 || j > NT) continue;
    LD s = 0;
    for (int k = 1; k <= M; ++k) s += std::fabs(static_cast<LD>(run.inverse[h][k])) * b[k];
    noise[j] = kValueNoise * s;
  }
  return noise;
}

std::vector<LD> RunRayNoise(const SimplexRun& run, const SimplexProblem& p) {
  const int M = run.M, NT = run.NT;
  std::vector<LD> noise(static_cast<size_t>(NT) + 1, 0.0L);
  const int e = run.enteringColumn;
  if (!run.HasInverse() || p.M() != M || p.NT() != NT || e < 1 || e > NT) return noise;
  std::vector<LD> a(static_cast<size_t>(M) + 1, 0.0L);
  const auto col = p.ColumnEntries(e);
  for (int k = 0; k < col.size; ++k)
    if (col.row[k] <= M) a[col.row[k]] = std::fabs(static_cast<LD>(col.val[k]));
  for (int h = 1; h <= M; ++h) {
    const int j = run.Basis[h];
    if (j < 1 || j > NT) continue;
    LD s = 0;
    for (int k = 1; k <= M; ++k) s += std::fabs(static_cast<LD>(run.inverse[h][k])) * a[k];
    noise[j] = kValueNoise * s;
  }
  return noise;
}

std::vector<LD> RunRay(const SimplexRun& run) {
  std::vector<LD> d(static_cast<size_t>(run.NT) + 1, 0.0L);
  if (run.enteringColumn < 1 || run.enteringColumn > run.NT) return d;
  d[run.enteringColumn] = 1;
  for (int h = 1; h <= run.M; ++h) {
    const int b = run.Basis[h];
    if (b >= 1 && b <= run.NT) d[b] -= run.alpha[h];
  }
  return d;
}

bool VerdictHolds(const SimplexRun& run, const SimplexProblem& p, const std::vector<double>& weight) {
  if (run.M != p.M() || run.NT != p.NT() || !run.HasInverse()) return false;
  switch (run.status) {
    case kOptimal:
    case kInfeasible: {
      // The multipliers of the final basis computed afresh: the run's own carry
      // the rounding of every pivot that made them.
      std::vector<LD> y, yNoise;
      std::vector<std::vector<LD>> inv;
      if (!BasisMultipliers(run, p, weight, y, yNoise, &inv)) return false;
      // A column whose price fails: read again from B^-1 a_j.
      const bool phaseOne = run.status == kInfeasible;
      const Negligible negligible = [&](int j) {
        const int M = run.M, NT = run.NT;
        // A basic column prices at 0 by the making of y: what is left is rounding.
        if (run.BasicRow(j) != 0) return true;
        std::vector<LD> a(static_cast<size_t>(M) + 1, 0.0L);
        const auto e = p.ColumnEntries(j);
        for (int k = 0; k < e.size; ++k)
          if (e.row[k] <= M) a[e.row[k]] = e.val[k];
        std::vector<LD> alpha(static_cast<size_t>(M) + 1, 0.0L);
        for (int h = 1; h <= M; ++h)
          for (int k = 1; k <= M; ++k) alpha[h] += inv[h][k] * a[k];
        // The reduced cost as the tableau makes it, c_j - c_B B^-1 a_j (for an
        // infeasible end with the costs of the Farkas vector: 0 on the problem's
        // columns, the weight on an artificial variable): a second reading, in
        // which a multiplier's rounding does not enter; within kDualTolerance of
        // its terms it holds.
        LD own = phaseOne ? 0.0L : static_cast<LD>(p.At(M + 1, j));
        LD dt = own, terms = std::fabs(own);
        for (int h = 1; h <= M; ++h) {
          const int b = run.Basis[h];
          const LD cost = b >= 1 && b <= NT ? (phaseOne ? 0.0L : static_cast<LD>(p.At(M + 1, b)))
                          : !phaseOne       ? 0.0L
                          : weight.empty()  ? 1.0L
                                            : static_cast<LD>(weight[b - NT]);
          dt -= cost * alpha[h];
          terms += std::fabs(cost * alpha[h]);
        }
        return dt >= -kDualTolerance * terms;
      };
      return run.status == kInfeasible
                 ? FarkasHolds(p, y, yNoise, negligible)
                 : OptimumHolds(p, RunPoint(run), run.L(), y, RunValueNoise(run, p), yNoise, negligible);
    }
    case kUnbounded:
      return RayHolds(p, RunPoint(run), RunRay(run), RunValueNoise(run, p), RunRayNoise(run, p));
    default:
      return false;
  }
}

Scaling Equilibrate(const SimplexProblem& p, const std::vector<int>& unscaled) {
  const int M = p.M(), NT = p.NT();
  Scaling s;
  s.row.assign(static_cast<size_t>(M) + 1, 1.0);
  s.col.assign(static_cast<size_t>(NT) + 1, 1.0);
  std::vector<char> fixed(static_cast<size_t>(NT) + 1, 0);
  for (int j : unscaled)
    if (j >= 1 && j <= NT) fixed[j] = 1;
  constexpr LD kInf = std::numeric_limits<LD>::infinity();
  std::vector<LD> hi(static_cast<size_t>(M) + 1), lo(static_cast<size_t>(M) + 1);
  for (int pass = 0; pass < kScalingPasses; ++pass) {
    std::fill(hi.begin(), hi.end(), 0.0L);
    std::fill(lo.begin(), lo.end(), kInf);
    for (int j = 1; j <= NT; ++j) {
      const auto e = p.ColumnEntries(j);
      for (int k = 0; k < e.size; ++k) {
        const int h = e.row[k];
        if (h > M || e.val[k] == 0) continue;
        const LD a = std::fabs(static_cast<LD>(e.val[k])) * s.col[j];
        hi[h] = std::max(hi[h], a);
        lo[h] = std::min(lo[h], a);
      }
    }
    for (int h = 1; h <= M; ++h) s.row[h] = Pow2Toward1(hi[h], lo[h]);
    for (int j = 1; j <= NT; ++j) {
      if (fixed[j]) continue;
      LD chi = 0, clo = kInf;
      const auto e = p.ColumnEntries(j);
      for (int k = 0; k < e.size; ++k) {
        const int h = e.row[k];
        if (h > M || e.val[k] == 0) continue;
        const LD a = std::fabs(static_cast<LD>(e.val[k])) * s.row[h];
        chi = std::max(chi, a);
        clo = std::min(clo, a);
      }
      s.col[j] = Pow2Toward1(chi, clo);
    }
  }
  LD chi = 0, clo = kInf;
  for (int j = 1; j <= NT; ++j) {
    const LD a = std::fabs(static_cast<LD>(p.At(M + 1, j))) * s.col[j];
    if (a == 0) continue;
    chi = std::max(chi, a);
    clo = std::min(clo, a);
  }
  s.objective = Pow2Toward1(chi, clo);
  return s;
}

SimplexProblem ScaledCopy(const SimplexProblem& p, const Scaling& s) {
  const int M = p.M();
  return SimplexProblem::FromColumns(M, p.NT(), [&](int j, double* col) {
    const double cs = j == 0 ? 1.0 : s.col[j];
    const auto e = p.ColumnEntries(j);
    for (int k = 0; k < e.size; ++k) {
      const int h = e.row[k];
      if (h <= M)
        col[h] = e.val[k] * s.row[h] * cs;
      else if (h == M + 1)
        col[h] = e.val[k] * s.objective * cs;
    }
  });
}

void Unscale(const SimplexRun& sr, const Scaling& s, SimplexRun& run) {
  const int M = sr.M, NT = sr.NT;
  run.M = M;
  run.NT = NT;
  run.status = sr.status;
  run.interrupted = sr.interrupted;
  run.enteringColumn = sr.enteringColumn;
  std::fill(run.Basis.begin(), run.Basis.end(), 0);
  std::fill(run.value.begin(), run.value.end(), 0.0);
  // The scale of the variable basic in row h: x = S_h x'. An artificial variable
  // of row a stands for r_a times the unscaled one.
  std::vector<double> S(static_cast<size_t>(M) + 1, 1.0);
  for (int h = 1; h <= M; ++h) {
    const int b = sr.Basis[h];
    S[h] = b >= 1 && b <= NT ? s.col[b] : b > NT && b <= NT + M ? 1.0 / s.row[b - NT] : 1.0;
  }
  for (int h = 1; h <= M + 2; ++h) run.Basis[h] = sr.Basis[h];
  double phase1 = 0;
  for (int h = 1; h <= M; ++h) {
    run.value[h] = sr.value[h] * S[h];
    if (run.Basis[h] > NT) phase1 -= run.value[h];
  }
  run.value[M + 1] = sr.value[M + 1] / s.objective;
  run.value[M + 2] = phase1;
  if (sr.HasInverse()) {
    run.inverse.assign(static_cast<size_t>(M) + 3, {});
    for (int h = 1; h <= M + 2; ++h) {
      run.inverse[h].assign(static_cast<size_t>(run.capacity) + 1, 0.0);
      for (int k = 1; k <= M; ++k) {
        const double v = sr.inverse[h][k];
        if (h <= M)
          run.inverse[h][k] = S[h] * v * s.row[k];
        else if (h == M + 1)
          run.inverse[h][k] = v * s.row[k] / s.objective;
        else
          run.inverse[h][k] = (v - 1) * s.row[k] + 1;
      }
      if (h > M) run.inverse[h][h] = 1.0;
    }
  } else {
    run.Release();
  }
  // The entering column and its transformed column (the ray: d_enter = 1,
  // d_basic(h) = -alpha_h) in unscaled terms, d_enter kept 1.
  const int e = sr.enteringColumn;
  const double se = e >= 1 && e <= NT ? s.col[e] : 1.0;
  double sum = 0;
  for (int h = 1; h <= M; ++h) {
    run.entering[h] = sr.entering[h] / (s.row[h] * se);
    sum += run.entering[h];
    run.alpha[h] = sr.alpha[h] * S[h] / se;
  }
  run.entering[M + 1] = sr.entering[M + 1] / (s.objective * se);
  run.entering[M + 2] = -sum;
  for (int h = M + 1; h <= M + 2; ++h) {
    double a = 0;
    if (run.HasInverse())
      for (int k = 1; k <= M + 2; ++k) a += run.inverse[h][k] * run.entering[k];
    run.alpha[h] = a;
  }
}

int16_t CertifiedSolve(SimplexRun& run, const SimplexProblem& p, const std::vector<int>& integers, double eps,
                       CertifyReport* report) {
  CertifyReport local;
  CertifyReport& rep = report ? *report : local;
  rep = {};
  int16_t status = SimplexSolve(run, p, eps);
  rep.firstStatus = status;
  if (run.interrupted || (status != kOptimal && status != kInfeasible && status != kUnbounded)) return status;
  if (VerdictHolds(run, p)) return status;

  // The copy is solved with the run's own knobs, and the answer checked unscaled.
  rep.rescaled = true;
  SimplexRun sr(run.capacity);
  sr.cyclingGuard = run.cyclingGuard;
  sr.iterationLimit = run.iterationLimit;
  sr.pivotLimit = run.pivotLimit;
  sr.interrupt = run.interrupt;
  sr.interruptEveryMs = run.interruptEveryMs;
  sr.parallelPricing = run.parallelPricing;
  sr.poolFrom = run.poolFrom;
  sr.pricingLayout = run.pricingLayout;
  sr.rowwisePhaseOne = true;
  const Scaling sc = Equilibrate(p, integers);
  status = SimplexSolve(sr, ScaledCopy(p, sc), eps * kRescaledEps);
  rep.scaledPivots = sr.iterations;
  Unscale(sr, sc, run);
  if (run.interrupted || (status != kOptimal && status != kInfeasible && status != kUnbounded)) return status;
  // The copy's phase 1 weighs its artificial variables as its rows are scaled.
  if (VerdictHolds(run, p, sc.row)) return status;
  run.status = kStalled;
  return kStalled;
}

namespace {

// The continuous columns solved for with the integer columns fixed at z: a point
// of the problem (x[1..NT]) when one is found and holds.
bool CompleteIntegerPoint(const SimplexProblem& p, const std::vector<char>& isInt, const std::vector<LD>& z,
                          int capacity, std::vector<LD>& x) {
  const int M = p.M(), NT = p.NT();
  std::vector<LD> b(static_cast<size_t>(M) + 1, 0.0L);
  for (int h = 1; h <= M; ++h) b[h] = p.At(h, 0);
  for (int j = 1; j <= NT; ++j) {
    if (!isInt[j] || z[j] == 0) continue;
    const auto e = p.ColumnEntries(j);
    for (int k = 0; k < e.size; ++k)
      if (e.row[k] <= M) b[e.row[k]] -= static_cast<LD>(e.val[k]) * z[j];
  }
  std::vector<int> cols;  // the continuous columns, in order
  for (int j = 1; j <= NT; ++j)
    if (!isInt[j]) cols.push_back(j);
  x.assign(static_cast<size_t>(NT) + 1, 0.0L);
  for (int j = 1; j <= NT; ++j)
    if (isInt[j]) x[j] = z[j];
  if (!cols.empty()) {
    // Rows with a negative right-hand side are negated; the objective is 0 (a
    // feasible point is all that is asked).
    std::vector<double> sign(static_cast<size_t>(M) + 1, 1.0);
    for (int h = 1; h <= M; ++h)
      if (b[h] < 0) sign[h] = -1.0;
    const int nc = static_cast<int>(cols.size());
    const SimplexProblem sub = SimplexProblem::FromColumns(M, nc, [&](int j, double* col) {
      if (j == 0) {
        for (int h = 1; h <= M; ++h) col[h] = static_cast<double>(std::fabs(b[h]));
        return;
      }
      const auto e = p.ColumnEntries(cols[j - 1]);
      for (int k = 0; k < e.size; ++k)
        if (e.row[k] <= M) col[e.row[k]] = sign[e.row[k]] * e.val[k];
    });
    SimplexRun run(capacity);
    if (CertifiedSolve(run, sub, {}) != kOptimal) return false;
    const std::vector<LD> xs = RunPoint(run);
    for (int k = 1; k <= nc; ++k) x[cols[k - 1]] = xs[k];
  }
  return PointHolds(p, x);
}

}  // namespace

bool IntegerPointFound(const SimplexRun& run, const SimplexProblem& p, const std::vector<int>& integers) {
  const int NT = p.NT();
  std::vector<char> isInt(static_cast<size_t>(NT) + 1, 0);
  for (int j : integers)
    if (j >= 1 && j <= NT) isInt[j] = 1;
  const std::vector<LD> x0 = RunPoint(run);
  const std::vector<LD> d = run.status == kUnbounded ? RunRay(run) : std::vector<LD>(x0.size(), 0.0L);
  // The final point and points along the ray, t = 1, 2, 4, ... 2^20, their
  // integer columns rounded to the nearest integer, down and up.
  const bool moves = std::any_of(d.begin() + 1, d.end(), [](LD v) { return v > 0; });
  std::vector<LD> z(static_cast<size_t>(NT) + 1, 0.0L), x;
  for (int step = -1; step <= (moves ? 20 : -1); ++step) {
    const LD t = step < 0 ? 0.0L : std::ldexp(1.0L, step);
    for (auto round : {+[](LD v) { return std::round(v); }, +[](LD v) { return std::floor(v); },
                       +[](LD v) { return std::ceil(v); }}) {
      bool ok = true;
      for (int j = 1; j <= NT && ok; ++j) {
        if (!isInt[j]) continue;
        z[j] = round(std::max(0.0L, x0[j] + t * std::max(0.0L, d[j])));
        ok = z[j] < 0x1p53L;
      }
      if (ok && CompleteIntegerPoint(p, isInt, z, run.capacity, x)) return true;
    }
  }
  return false;
}

}  // namespace simplex
