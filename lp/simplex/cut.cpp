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

#include "lp/simplex/cut_basis.h"
#include "platform/files/files.h"

namespace simplex {

using cutting::BasisInverse;
using cutting::CutEntry;
using cutting::InvertBasis;
using cutting::kCancellationNoise;
using cutting::kExtendedUnits;
using cutting::kFractionHigh;
using cutting::kFractionLow;
using cutting::kResidualLimit;
using cutting::kValueAgreement;
using cutting::LoadState;
using cutting::RoundDown;
using cutting::RoundNearest;
using cutting::RoundUp;
using cutting::SourceRow;

std::string ExactReal(double x) {
  std::string s = files::Exp17(x);
  if (std::strtod(s.c_str(), nullptr) == x) return s;
  char buf[40];
  std::snprintf(buf, sizeof buf, "% .16E", x);
  return buf;
}

namespace {

// The integer marks of the columns: 1 for the integer variables, the sources of
// cuts and the columns whose coefficients take the integer form.
std::vector<char> IntegerMarks(const CutProblem& pb) {
  const int NT = pb.NT, N0 = pb.N0;
  std::vector<char> isInt(static_cast<size_t>(std::max(NT, N0)) + 1, 0);
  for (int s : pb.integers)
    if (s >= 1 && s <= N0 && s <= NT) isInt[s] = 1;
  return isInt;
}

// The source row of the cut: the integer variable with the largest fractional
// part (beyond 0.01 from an integer, or beyond rounding noise under exactIntegrality; ties keep
// the first row), 0 when none.
int SourceRowOf(const SimplexRun& run, const CutProblem& pb, const std::vector<char>& isInt) {
  int r = 0;
  double f0 = 0;
  for (int i = 1; i <= pb.MT; ++i) {
    const int b = run.Basis[i];
    const double v = run.value[i];
    // Under exactIntegrality a value off an integer by rounding noise alone is still
    // integral: its "fraction" would only be the noise, and no cut can be made from it.
    const bool fractional =
        pb.exactIntegrality ? !IntegralUpToNoise(v) : std::fabs(v - RoundAway(v)) > kIntegralityTolerance;
    if (b <= pb.N0 && b >= 1 && isInt[b] == 1 && fractional) {
      const double frac = v - std::trunc(v);
      if (frac > f0) {
        r = i;
        f0 = frac;
      }
    }
  }
  return r;
}

// One cut pass on the final basis of a solve. The steps run in this order and
// share what each works out; GomoryCut returns between them when a step finds
// that no cut can be made.
struct CutPass {
  CutPass(SimplexRun& run, CutProblem& pb)
      : run(run), pb(pb), MT(pb.MT), NT(pb.NT), N0(pb.N0), isInt(IntegerMarks(pb)), r(SourceRowOf(run, pb, isInt)) {}

  void ChooseDrop();
  bool Invert();
  bool BasicValues();
  void MarkBasic();
  bool MakeCut();
  void TableauRows();
  std::shared_ptr<CutState> NextState() const;
  bool DropCut(CutState& ns) const;
  void AppendCut(CutState& ns) const;
  int NewCol(int j) const { return dropped && j > dropCol ? j - 1 : j; }
  void WriteFile() const;

  SimplexRun& run;
  CutProblem& pb;
  const int MT, NT, N0;
  const std::vector<char> isInt;
  const int r;  // the source row of the cut, 0 when none
  // The earlier cut dropped in this pass: its tableau row and its surplus column.
  int dropped = 0, dropRow = 0, dropCol = -1;
  int newRows = 0, newCols = 0;
  const CutState* state = nullptr;  // the problem's own rows before this pass
  BasisInverse bi;
  std::vector<LD> T0;                  // the basic values in the problem's own rows
  std::vector<char> negate;            // the rows written negated
  std::vector<char> basic;             // the basic columns
  std::vector<double> g;               // the cut's coefficients, g[j] for column j
  double f0w = 0;                      // and its right-hand side
  std::vector<std::vector<double>> T;  // the tableau rows of the new file
};

// The first earlier cut whose surplus is basic (not binding) is dropped.
void CutPass::ChooseDrop() {
  for (int i = 1; i <= MT && dropRow == 0; ++i) {
    const int b = run.Basis[i];
    if (b > N0 && b <= NT) {
      dropRow = i;
      dropCol = b;
      dropped = 1;
    }
  }
  newRows = MT - dropped + 1;
  newCols = NT - dropped + 1;
}

// The final basis inverted again from the problem's own rows.
bool CutPass::Invert() {
  if (!pb.state || pb.state->M != MT || pb.state->NT != NT) pb.state = LoadState(pb.file, MT, NT);
  state = pb.state.get();
  return InvertBasis(run, *state, bi) && bi.residual <= kResidualLimit;
}

// The basic values in the problem's own rows: the right-hand sides of the new
// file. They must be the solver's values and not negative.
bool CutPass::BasicValues() {
  const CutState& st = *state;
  T0.assign(static_cast<size_t>(MT) + 1, 0.0L);
  negate.assign(static_cast<size_t>(MT) + 1, 0);
  for (int h = 1; h <= MT; ++h) {
    LD s = 0, sAbs = 0;
    for (int k = 1; k <= MT; ++k) {
      const LD p = bi.At(h, k) * static_cast<LD>(st.rows[k][0]);
      s += p;
      sAbs += std::fabs(p);
    }
    const LD tol = kValueAgreement * (1 + sAbs + std::fabs(static_cast<LD>(run.value[h])));
    if (!(std::fabs(s - static_cast<LD>(run.value[h])) <= tol) || s < -tol) return false;
    T0[h] = s;
    negate[h] = s < 0;  // a row at a rounding's distance below zero is written negated
  }
  return true;
}

void CutPass::MarkBasic() {
  basic.assign(static_cast<size_t>(NT) + 1, 0);
  for (int h = 1; h <= MT; ++h)
    if (run.Basis[h] >= 1 && run.Basis[h] <= NT) basic[run.Basis[h]] = 1;
}

// The cut: sum g_j v_j >= f0 over the current columns, from row r.
bool CutPass::MakeCut() {
  const CutState& st = *state;
  const SourceRow source(bi, r);
  const CutEntry e0 = source.Entry(st, 0);
  const LD f0 = e0.a - std::floor(e0.a);
  if (!(f0 - e0.rad > kFractionLow && f0 + e0.rad < kFractionHigh)) return false;
  const LD w = 1 / (1 - (f0 + e0.rad));  // bounds how fast a coefficient moves with f0 and a
  const LD q = f0 / (1 - f0);
  g.assign(static_cast<size_t>(NT) + 1, 0.0);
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
    g[j] = RoundUp(G + bound + (inexact ? (std::fabs(G) + bound) * kExtendedUnits : 0.0L));
  }
  f0w = RoundDown(f0 - e0.rad - (e0.rad > 0 ? f0 * kExtendedUnits : 0.0L));
  return true;
}

// The tableau rows of the new file, from the problem's own rows.
void CutPass::TableauRows() {
  const CutState& st = *state;
  T.assign(static_cast<size_t>(MT) + 1, {});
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
      if (basic[j] || std::fabs(acc[j]) <= kCancellationNoise * accAbs[j] + known * colScale[j]) continue;
      out[j] = RoundNearest(sign * acc[j]);
    }
  }
  for (int h = 1; h <= MT; ++h)
    if (run.Basis[h] >= 1 && run.Basis[h] <= NT && h != dropRow) T[h][run.Basis[h]] = negate[h] ? -1.0 : 1.0;
}

// The problem's own rows after this pass: the dropped cut eliminated, the new
// cut appended exactly as written. Null when the dropped cut cannot be eliminated.
std::shared_ptr<CutState> CutPass::NextState() const {
  auto next = std::make_shared<CutState>(*state);
  CutState& ns = *next;
  ns.P.assign(static_cast<size_t>(MT) + 1, std::vector<LD>(static_cast<size_t>(MT) + 1, 0.0L));
  for (int h = 1; h <= MT; ++h)
    for (int k = 1; k <= MT; ++k) ns.P[h][k] = negate[h] ? -bi.At(h, k) : bi.At(h, k);
  ns.P[0].clear();
  if (dropped && !DropCut(ns)) return nullptr;
  AppendCut(ns);
  return next;
}

// The cut whose surplus is basic is not binding: its row and its surplus go.
// The surplus is eliminated from the other rows first through the row that
// holds it (its own row when it has one).
bool CutPass::DropCut(CutState& ns) const {
  int p = 0;
  for (int h = 1; h <= MT && p == 0; ++h)
    if (ns.ownSurplus[h] == dropCol && ns.rows[h][dropCol] != 0) p = h;
  for (int h = 1; h <= MT && ns.ownSurplus[p] != dropCol; ++h)
    if (ns.rows[h][dropCol] != 0 && (p == 0 || std::fabs(ns.rows[h][dropCol]) > std::fabs(ns.rows[p][dropCol]))) p = h;
  if (p == 0) return false;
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
  return true;
}

// The new cut with its surplus, in the column numbers after the drop.
void CutPass::AppendCut(CutState& ns) const {
  std::vector<double> cutRow(static_cast<size_t>(newCols) + 1, 0.0);
  cutRow[0] = f0w;
  for (int j = 1; j <= NT; ++j)
    if (j != dropCol) cutRow[NewCol(j)] = g[j];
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
void CutPass::WriteFile() const {
  const CutState& st = *state;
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
    const int c = NewCol(j);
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
}

}  // namespace

bool NeedsCut(const SimplexRun& run, const CutProblem& pb) { return SourceRowOf(run, pb, IntegerMarks(pb)) != 0; }

int GomoryCut(SimplexRun& run, CutProblem& pb) {
  CutPass pass(run, pb);
  pass.ChooseDrop();
  if (pass.r == 0) return kNoCut;
  if (pass.newRows > MaxRows(run.capacity)) return kCapacityFull;
  if (!run.HasInverse()) throw std::logic_error("GomoryCut needs the basis of the last solve");
  if (!pass.Invert() || !pass.BasicValues()) return kPrecisionLost;
  pass.MarkBasic();
  if (!pass.MakeCut()) return kPrecisionLost;
  pass.TableauRows();
  std::shared_ptr<CutState> next = pass.NextState();
  if (!next) return kPrecisionLost;
  pass.WriteFile();
  run.Release();
  pb.MT = pass.newRows;
  pb.NT = pass.newCols;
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
    if (d < -kCertificateColumnTolerance * (1 + dAbs)) return false;
  }
  LD wv = 0, wAbs = 0;
  for (int k = 1; k <= M; ++k) {
    const LD t = y[k] * static_cast<LD>(st.rows[k][0]);
    wv += t;
    wAbs += std::fabs(t);
  }
  return wv < -kCertificateMargin * (1 + wAbs);
}

}  // namespace simplex
