// A cut never cuts off an integer point. Small bounded pure-integer problems
// ("<=" rows of positive integer coefficients, with slacks) have every integer
// point enumerated; the solve-and-cut loop runs on the simplex file, and after each
// cut the rewritten file alone is checked: for every known integer point x (with
// its slacks) the file's rows must be solvable for the surplus values t of the
// live cuts, and t >= 0. Nothing of the solver is looked at but the file, so the
// check holds for any way of deriving or writing the cuts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "lp/simplex/simplex.h"
#include "platform/files/files.h"
#include "testing/file_helpers.h"
#include "testing/scratch_dir.h"

namespace fs = std::filesystem;
using namespace simplex;

namespace {

using Real = long double;

// max c x, A x <= b, x >= 0 integer; A and c positive integers.
struct Problem {
  int M = 0, N = 0;
  std::vector<std::vector<int>> A;
  std::vector<double> b;
  std::vector<int> c;
};

Problem Random(unsigned seed) {
  std::mt19937 rng(seed);
  auto U = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Problem p;
  p.M = U(2, 3);
  p.N = U(2, 3);
  p.A.assign(p.M, std::vector<int>(p.N));
  for (auto& row : p.A)
    for (int& a : row) a = U(1, 9);
  for (int i = 0; i < p.M; ++i) p.b.push_back(U(5, 22) + (U(0, 1) ? 0.5 : 0.0));
  for (int j = 0; j < p.N; ++j) p.c.push_back(U(1, 9));
  return p;
}

// The simplex file: columns 1..N the variables, N+1..N+M the slacks.
std::string SimplexText(const Problem& p) {
  std::string s = std::to_string(p.M) + "\r\n" + std::to_string(p.N + p.M) + "\r\n";
  auto el = [&s](int i, int j, double a) {
    s += std::to_string(i) + " " + std::to_string(j) + " " + files::Exp17(a) + "\r\n";
  };
  for (int i = 1; i <= p.M; ++i) el(i, 0, p.b[i - 1]);
  for (int j = 1; j <= p.N; ++j) {
    for (int i = 1; i <= p.M; ++i) el(i, j, p.A[i - 1][j - 1]);
    el(p.M + 1, j, -p.c[j - 1]);
  }
  for (int i = 1; i <= p.M; ++i) el(i, p.N + i, 1);
  return s;
}

// Every integer point with its slacks: x[1..N+M].
std::vector<std::vector<Real>> IntegerPoints(const Problem& p) {
  std::vector<int> ub(p.N);
  for (int j = 0; j < p.N; ++j) {
    ub[j] = 1 << 30;
    for (int i = 0; i < p.M; ++i) ub[j] = std::min(ub[j], static_cast<int>(std::floor(p.b[i] / p.A[i][j])));
  }
  std::vector<std::vector<Real>> out;
  std::vector<int> x(p.N, 0);
  for (;;) {
    std::vector<Real> full(p.N + p.M + 1, 0);
    bool fits = true;
    for (int i = 0; i < p.M && fits; ++i) {
      Real ax = 0;
      for (int j = 0; j < p.N; ++j) ax += static_cast<Real>(p.A[i][j]) * x[j];
      full[p.N + i + 1] = p.b[i] - ax;
      fits = full[p.N + i + 1] >= 0;
    }
    if (fits) {
      for (int j = 0; j < p.N; ++j) full[j + 1] = x[j];
      out.push_back(full);
    }
    int j = 0;
    for (; j < p.N; ++j) {
      if (x[j] < ub[j]) {
        ++x[j];
        break;
      }
      x[j] = 0;
    }
    if (j == p.N) break;
  }
  return out;
}

// The rows of a simplex file as written (parsed with strtod, whatever the number
// of digits).
struct FileRows {
  int MT = 0, NT = 0;
  std::map<std::pair<int, int>, Real> a;  // (row, column) -> value, the last one given
  Real At(int i, int j) const {
    auto it = a.find({i, j});
    return it == a.end() ? 0 : it->second;
  }
};

FileRows ReadSimplexFile(const std::string& name) {
  const std::string text = testsupport::ReadFile(name);
  FileRows f;
  const char* p = text.c_str();
  char* end = nullptr;
  f.MT = static_cast<int>(std::strtol(p, &end, 10));
  p = end;
  f.NT = static_cast<int>(std::strtol(p, &end, 10));
  p = end;
  for (;;) {
    const long i = std::strtol(p, &end, 10);
    if (end == p) break;
    p = end;
    const long j = std::strtol(p, &end, 10);
    p = end;
    const double v = std::strtod(p, &end);
    if (end == p) ADD_FAILURE() << name << ": an element without a value";
    p = end;
    f.a[{static_cast<int>(i), static_cast<int>(j)}] = v;
  }
  return f;
}

// Least squares C t = r over the cut-surplus columns by Householder QR, for many
// right-hand sides.
class LeastSquares {
 public:
  LeastSquares(std::vector<std::vector<Real>> C, int rows, int cols) : C_(std::move(C)), m_(rows), k_(cols) {
    R_ = C_;
    for (int c = 0; c < k_; ++c) {
      Real norm = 0;
      for (int i = c; i < m_; ++i) norm += R_[i][c] * R_[i][c];
      norm = std::sqrt(norm);
      std::vector<Real> v(m_, 0);
      if (norm == 0) {
        rankDeficient_ = true;
        vs_.push_back(v);
        continue;
      }
      const Real alpha = R_[c][c] > 0 ? -norm : norm;
      for (int i = c; i < m_; ++i) v[i] = R_[i][c];
      v[c] -= alpha;
      Real vv = 0;
      for (int i = c; i < m_; ++i) vv += v[i] * v[i];
      for (int q = c; q < k_; ++q) {
        Real d = 0;
        for (int i = c; i < m_; ++i) d += v[i] * R_[i][q];
        for (int i = c; i < m_; ++i) R_[i][q] -= 2 * d / vv * v[i];
      }
      for (int i = c; i < m_; ++i) v[i] /= std::sqrt(vv / 2);
      vs_.push_back(v);
    }
    for (int c = 0; c < k_; ++c)
      if (std::fabs(R_[c][c]) < 1e-12L) rankDeficient_ = true;
  }
  bool RankDeficient() const { return rankDeficient_; }
  std::vector<Real> Solve(std::vector<Real> r) const {
    for (int c = 0; c < k_; ++c) {
      Real d = 0;
      for (int i = c; i < m_; ++i) d += vs_[c][i] * r[i];
      for (int i = c; i < m_; ++i) r[i] -= d * vs_[c][i];
    }
    std::vector<Real> t(k_, 0);
    for (int c = k_ - 1; c >= 0; --c) {
      Real s = r[c];
      for (int q = c + 1; q < k_; ++q) s -= R_[c][q] * t[q];
      t[c] = s / R_[c][c];
    }
    return t;
  }

 private:
  std::vector<std::vector<Real>> C_, R_;
  std::vector<std::vector<Real>> vs_;  // Householder vectors scaled so that H = I - v v^T
  int m_, k_;
  bool rankDeficient_ = false;
};

// Checks every known integer point against the rows of the simplex file;
// returns "" when all of them satisfy it, else the first that does not.
std::string CheckPoints(const FileRows& f, int N0, const std::vector<std::vector<Real>>& points) {
  const int K = f.NT - N0;  // live cuts
  if (K < 1) return "the file has no cut column";
  std::vector<std::vector<Real>> C(f.MT, std::vector<Real>(K));
  for (int i = 0; i < f.MT; ++i)
    for (int q = 0; q < K; ++q) C[i][q] = f.At(i + 1, N0 + 1 + q);
  const LeastSquares ls(C, f.MT, K);
  if (ls.RankDeficient()) return "the cut columns are linearly dependent";
  // t and the residual are affine in x: solved once for b and for each column.
  std::vector<std::vector<Real>> T(N0 + 1), Res(N0 + 1);
  for (int j = 0; j <= N0; ++j) {
    std::vector<Real> r(f.MT);
    for (int i = 0; i < f.MT; ++i) r[i] = j == 0 ? f.At(i + 1, 0) : -f.At(i + 1, j);
    T[j] = ls.Solve(r);
    Res[j] = r;
    for (int i = 0; i < f.MT; ++i)
      for (int q = 0; q < K; ++q) Res[j][i] -= C[i][q] * T[j][q];
  }
  for (const auto& x : points) {
    Real sumX = 0;
    for (int j = 1; j <= N0; ++j) sumX += std::fabs(x[j]);
    std::vector<Real> t = T[0];
    for (int j = 1; j <= N0; ++j)
      for (int q = 0; q < K; ++q) t[q] += x[j] * T[j][q];
    Real sumT = 0;
    for (Real v : t) sumT += std::fabs(v);
    std::ostringstream at;
    at << "x = (";
    for (int j = 1; j <= N0; ++j) at << (j > 1 ? ", " : "") << static_cast<double>(x[j]);
    at << ")";
    for (int i = 0; i < f.MT; ++i) {
      Real res = Res[0][i], scale = std::fabs(f.At(i + 1, 0));
      for (int j = 1; j <= N0; ++j) {
        res += x[j] * Res[j][i];
        scale += std::fabs(f.At(i + 1, j) * x[j]);
      }
      for (int q = 0; q < K; ++q) scale += std::fabs(C[i][q] * t[q]);
      // The solver's tolerance on the scale of the row, and the entries of at
      // most 1e-6 that the file leaves out.
      const Real tol = 1e-6L * scale + 1e-6L * (sumX + sumT) + 1e-9L;
      if (std::fabs(res) > tol) {
        std::ostringstream why;
        why << at.str() << ": row " << i + 1 << " of the file does not hold (residual " << static_cast<double>(res)
            << ", allowed " << static_cast<double>(tol) << ")";
        return why.str();
      }
    }
    for (int q = 0; q < K; ++q)
      if (t[q] < -(1e-6L * (1 + sumX + sumT))) {
        std::ostringstream why;
        why << at.str() << " is cut off: the surplus of column " << N0 + 1 + q << " is " << static_cast<double>(t[q]);
        return why.str();
      }
  }
  return "";
}

class InScratch : public testsupport::ScratchDirTest {};

class CutValidity : public InScratch, public ::testing::WithParamInterface<int> {};

std::string WithElement(const FileRows& f, int row, int col, Real v) {
  FileRows g = f;
  g.a[{row, col}] = v;
  std::ostringstream s;
  s << g.MT << "\r\n" << g.NT << "\r\n";
  std::map<std::pair<int, int>, Real> byColumn;
  for (auto& [k, a] : g.a) byColumn[{k.second, k.first}] = a;
  for (auto& [k, a] : byColumn)
    s << k.second << " " << k.first << " " << files::Exp17(static_cast<double>(a)) << "\r\n";
  return s.str();
}

// The check itself: the first cut of a problem passes; made stronger than it is,
// or with an original coefficient changed, the file is caught.
TEST_F(InScratch, AStrongerCutOrAChangedRowIsCaught) {
  const Problem p = Random(5);
  const int N0 = p.N + p.M;
  const auto points = IntegerPoints(p);
  testsupport::WriteFile("SIMPL.ISX", SimplexText(p));
  CutProblem pb{.MT = p.M, .NT = N0, .N0 = N0, .integers = {}};
  for (int j = 1; j <= p.N; ++j) pb.integers.push_back(j);
  SimplexRun run;
  ASSERT_EQ(SimplexSolve(run, "SIMPL.ISX", kEps), kOptimal);
  ASSERT_EQ(GomoryCut(run, pb), kCutAdded);
  const FileRows f = ReadSimplexFile("SIMPL.ISX");
  ASSERT_EQ(CheckPoints(f, N0, points), "");
  // The cut row (the last constraint row) asking for more than the integer
  // points give: some point then needs a negative surplus.
  testsupport::WriteFile("T.ISX", WithElement(f, f.MT, 0, f.At(f.MT, 0) + 50));
  EXPECT_NE(CheckPoints(ReadSimplexFile("T.ISX"), N0, points).find("is cut off"), std::string::npos);
  // Row 1 no longer a combination of the original rows.
  testsupport::WriteFile("U.ISX", WithElement(f, 1, 1, f.At(1, 1) + 0.5));
  EXPECT_NE(CheckPoints(ReadSimplexFile("U.ISX"), N0, points), "");
}

// Passes enough for the loop to end on these problems or to reach the capacity;
// whether it ends by itself is judged with the LP program's tests.
constexpr int kPasses = 300;

TEST_P(CutValidity, NoCutCutsOffAnIntegerPoint) {
  const Problem p = Random(static_cast<unsigned>(GetParam()));
  const int N0 = p.N + p.M;
  const auto points = IntegerPoints(p);
  ASSERT_FALSE(points.empty());  // x = 0 is one
  Real best = 0;
  for (const auto& x : points) {
    Real v = 0;
    for (int j = 1; j <= p.N; ++j) v += p.c[j - 1] * x[j];
    best = std::max(best, v);
  }
  testsupport::WriteFile("SIMPL.ISX", SimplexText(p));
  CutProblem pb;
  pb.MT = p.M;
  pb.NT = N0;
  pb.N0 = N0;
  for (int j = 1; j <= p.N; ++j) pb.integers.push_back(j);
  SimplexRun run;
  for (int pass = 0; pass <= kPasses; ++pass) {
    const int16_t status = SimplexSolve(run, "SIMPL.ISX", kEps);
    // x = 0 is an integer point and every variable is bounded: each problem
    // solved, cuts included, has an optimum, and it is not below the integer one.
    ASSERT_EQ(status, kOptimal) << "solve " << pass + 1;
    EXPECT_GE(static_cast<Real>(run.L()), best - 1e-6L * (1 + best))
        << "solve " << pass + 1 << " fell below the integer optimum";
    const int added = GomoryCut(run, pb);
    if (added != kCutAdded) break;
    const FileRows f = ReadSimplexFile("SIMPL.ISX");
    ASSERT_EQ(f.MT, pb.MT);
    ASSERT_EQ(f.NT, pb.NT);
    const std::string why = CheckPoints(f, N0, points);
    ASSERT_EQ(why, "") << "after cut " << pass + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Random, CutValidity, ::testing::Range(1, 41));

}  // namespace
