#include "games/game_lp.h"

#include <algorithm>
#include <cmath>

#include "games/value_lines.h"

namespace games {

GameSource ReadGameSource(files::TextReader& in) {
  ValueLines f(in);
  GameSource s;
  if (f.AtEnd()) throw files::FormatError(f.Name(), f.Line(), "нет числа M");
  s.M = f.ReadInt();
  if (f.AtEnd()) throw files::FormatError(f.Name(), f.Line(), "нет числа N");
  s.N = f.ReadInt();
  while (!f.AtEnd()) s.values.push_back(f.ReadReal());
  return s;
}

std::string CountLine(long n) { return files::Int(n); }
std::string PayoffLine(double c) { return files::Exp17(c); }

std::vector<std::string> GameSourceLines(int M, int N, const std::vector<double>& C) {
  std::vector<std::string> lines = {CountLine(M), CountLine(N)};
  for (double c : C) lines.push_back(PayoffLine(c));
  return lines;
}

double GameShift(const std::vector<double>& values) {
  if (values.empty()) return 0;
  return std::fabs(*std::min_element(values.begin(), values.end()));
}

namespace {
std::string Element(long i, long j, double a) { return files::Int(i) + " " + files::Int(j) + " " + files::Exp17(a); }
}  // namespace

double GameScale(int M, int N, const std::vector<double>& C, double d) {
  double top = 0;
  const size_t count = static_cast<size_t>(M) * N;
  for (size_t k = 0; k < count && k < C.size(); ++k) top = std::max(top, C[k] + d);
  if (!(top > 0) || !std::isfinite(top) || (top >= kUnscaledFrom && top <= kUnscaledTo)) return 1;
  int e = static_cast<int>(std::floor(std::log10(top)));
  // log10 may be off by one next to a power of ten.
  while (top / std::pow(10.0, e) >= 10) ++e;
  while (top / std::pow(10.0, e) < 1) --e;
  return std::pow(10.0, e);
}

std::vector<std::string> GameLpLines(int M, int N, const std::vector<double>& C, double d, double scale) {
  std::vector<std::string> out;
  out.reserve(3 + N + static_cast<size_t>(M) * (N + 1) + N);
  out.push_back(files::Int(N));
  out.push_back(files::Int(N + M));
  out.push_back("0");
  for (int i = 1; i <= N; ++i) out.push_back(Element(i, 0, 1));
  for (int j = 1; j <= M; ++j) {
    // Column j: strategy j of side A against every strategy of side B, then its
    // entry in the objective row (stored with the opposite sign: L = -sum x).
    for (int i = 1; i <= N; ++i)
      out.push_back(Element(i, j, (C[static_cast<size_t>(j - 1) * N + (i - 1)] + d) / scale));
    out.push_back(Element(N + 1, j, 1));
  }
  for (int i = 1; i <= N; ++i) out.push_back(Element(i, M + i, -1));
  return out;
}

double Snap(double x) {
  double r = std::round(x);  // halves away from zero
  return std::fabs(x - r) <= kSnapDistance ? r : x;
}

namespace {
// The value of the game that L gives, V = -scale / L - d.
double ValueOf(double L, double d, double scale) { return -scale / L - d; }
}  // namespace

double SnapL(double L, double d, double scale) {
  const double r = Snap(L);
  if (r == L || r == 0) return L;
  // V is a difference of -scale/L and the shift: a snap that L's own size allows
  // may move V by a unit of the shift's size, so it is taken only where it keeps V
  // (within kSnapDistance of V's size, or rounding residue of the shift's).
  const double V = ValueOf(L, d, scale);
  const double moved = std::fabs(ValueOf(r, d, scale) - V);
  return moved <= kSnapDistance * std::fabs(V) + kResidueFraction * (scale + d) ? r : L;
}

double SnapShare(double x, bool withL) {
  const double r = Snap(x);
  const double within = withL ? kSnapDistance : kResidueFraction * std::max(1.0, std::fabs(x));
  return std::fabs(r - x) <= within ? r : x;
}

LpOutcome OutcomeFromBasis(const LpBasis& b, const GameUnits* units) {
  LpOutcome o;
  o.status = b.status;
  o.basic.assign(b.columns, false);
  o.integer.assign(b.columns, false);
  o.value.assign(b.columns, 0.0);
  for (int v : b.integerList)
    if (v >= 1 && v <= b.columns) o.integer[v - 1] = true;
  if (b.status != 4) return o;
  o.L = units ? SnapL(b.value[b.rows], units->shift, units->scale) : Snap(b.value[b.rows]);
  const bool lSnapped = o.L == std::round(o.L);
  for (int h = 1; h <= b.rows; ++h) {
    int var = b.basis[h - 1];
    if (var < 1 || var > b.columns) continue;  // an artificial variable left basic at zero
    o.basic[var - 1] = true;
    o.value[var - 1] = units ? SnapShare(b.value[h - 1], lSnapped) : Snap(b.value[h - 1]);
  }
  o.multiplier.assign(b.objectiveRow.begin(), b.objectiveRow.begin() + b.rows);
  return o;
}

std::vector<std::string> LpResultLines(const LpOutcome& o) {
  std::vector<std::string> out;
  if (o.status != 4) return out;
  out.push_back(files::Exp17(o.L));
  for (size_t j = 0; j < o.value.size(); ++j) {
    if (!o.basic[j])
      out.push_back("0");
    else if (o.integer[j])
      out.push_back(files::Int(std::lround(o.value[j])));
    else
      out.push_back(files::Exp17(o.value[j]));
  }
  for (double y : o.multiplier) out.push_back(files::Exp17(y));
  return out;
}

namespace {
// Rounding residue (a few units of the last bit of a number of size `scale`) is
// written as 0: an unused strategy of side B, whose row does not bind, has the
// multiplier 0 up to such residue, and "-2.7755575616E-17" is no probability.
double Clean(double x, double scale) { return std::fabs(x) <= kResidueFraction * scale ? 0.0 : x; }
}  // namespace

GameSolution GameFromLp(const LpOutcome& o, int M, int N, double d, double scale) {
  GameSolution s;
  s.V = Clean(-scale / o.L - d, scale + d);
  for (int j = 0; j < M; ++j) s.P.push_back(Clean(o.value[j] / (-o.L), 1));
  for (int i = 0; i < N; ++i) s.Q.push_back(Clean(o.multiplier[i] / o.L, 1));
  return s;
}

void KeepValueDigits(GameSolution& s, int M, int N, const std::vector<double>& C, double d, double scale) {
  if (s.V == 0 || !(d > kValueDigitsShift * std::fabs(s.V))) return;
  if (static_cast<int>(s.P.size()) != M || static_cast<int>(s.Q.size()) != N ||
      C.size() < static_cast<size_t>(M) * static_cast<size_t>(N))
    return;
  long double lower = 0, upper = 0;
  for (int i = 0; i < N; ++i) {  // what A's strategy wins against B's column i
    long double w = 0;
    for (int j = 0; j < M; ++j) w += static_cast<long double>(s.P[j]) * C[static_cast<size_t>(j) * N + i];
    lower = i == 0 ? w : std::min(lower, w);
  }
  for (int j = 0; j < M; ++j) {  // what B's strategy gives away to A's row j
    long double w = 0;
    for (int i = 0; i < N; ++i) w += static_cast<long double>(C[static_cast<size_t>(j) * N + i]) * s.Q[i];
    upper = j == 0 ? w : std::max(upper, w);
  }
  if (upper - lower <= kResidueFraction * (scale + d)) s.V = static_cast<double>((lower + upper) / 2);
}

std::vector<std::string> GameResultLines(const GameSolution& s) {
  std::vector<std::string> out;
  out.push_back("        Цена игры:");
  out.push_back("             V =" + files::Exp17(s.V));
  out.push_back("        Вероятности применения стратегий стороной А:");
  for (size_t j = 0; j < s.P.size(); ++j)
    out.push_back("          P[" + files::Int(static_cast<long>(j + 1)) + "] =" + files::Exp17(s.P[j]));
  out.push_back("        Вероятности применения стратегий стороной B:");
  for (size_t i = 0; i < s.Q.size(); ++i)
    out.push_back("          Q[" + files::Int(static_cast<long>(i + 1)) + "] =" + files::Exp17(s.Q[i]));
  return out;
}

}  // namespace games
