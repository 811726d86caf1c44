// The sensitivity ranges of a solve judged by glpsol: each problem is solved by
// SolveLP with the ranges asked for, then glpsol reads the same problem in CPLEX
// MPS form and writes its sensitivity report. Where the optimal basis is not unique
// (degenerate problems) glpsol starts from the basis the ranges are of, so that
// both speak of the same basis; elsewhere it finds its own.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "judge.h"
#include "lp/lp_solve.h"
#include "lp_fixture.h"
#include "testing/pty_session.h"

namespace {

using judge::Named;
using judge::Problem;

constexpr double kInf = std::numeric_limits<double>::infinity();

// One row or column of glpsol's sensitivity report.
struct GlpsolLine {
  std::string name, status;  // BS, NL, NU, NS, NF
  double activity = 0, marginal = 0, objCoef = 0;
  double activityLo = 0, activityHi = 0, coefLo = 0, coefHi = 0;
};

struct GlpsolReport {
  std::vector<GlpsolLine> rows, cols;  // 0-based
};

double ReportNumber(const std::string& t) {
  if (t == ".") return 0;
  if (t == "+Inf") return kInf;
  if (t == "-Inf") return -kInf;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  EXPECT_TRUE(end && *end == 0) << "not a number in the report: " << t;
  return v;
}

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Every entry takes two lines: "No. name St activity slack|coef lower activity-lo
// coef-lo objval [var]" and "marginal upper activity-hi coef-hi objval [var]".
GlpsolReport ReadReport(const std::string& text) {
  GlpsolReport r;
  std::vector<GlpsolLine>* section = nullptr;
  const std::vector<std::string> lines = testsupport::SplitLines(text);
  for (size_t k = 0; k < lines.size(); ++k) {
    const std::string& line = lines[k];
    if (line.find("Row name") != std::string::npos) section = &r.rows;
    if (line.find("Column name") != std::string::npos) section = &r.cols;
    const std::vector<std::string> w = Words(line);
    if (!section || w.size() < 9 || w[0].find_first_not_of("0123456789") != std::string::npos) continue;
    EXPECT_LT(k + 1, lines.size());
    if (k + 1 >= lines.size()) break;
    const std::vector<std::string> w2 = Words(lines[k + 1]);
    EXPECT_GE(w2.size(), 4u) << lines[k + 1];
    if (w2.size() < 4) break;
    GlpsolLine g;
    g.name = w[1];
    g.status = w[2];
    g.activity = ReportNumber(w[3]);
    g.objCoef = ReportNumber(w[4]);
    g.activityLo = ReportNumber(w[6]);
    g.coefLo = ReportNumber(w[7]);
    g.marginal = ReportNumber(w2[0]);
    g.activityHi = ReportNumber(w2[2]);
    g.coefHi = ReportNumber(w2[3]);
    section->push_back(g);
    ++k;
  }
  return r;
}

// The continuous problem in free MPS, whose columns keep their order (CPLEX LP
// orders them as they first appear); every column is named in the objective.
std::string MpsText(const Problem& p) {
  std::ostringstream out;
  out.precision(17);
  out << "NAME task\nROWS\n N obj\n";
  for (int i = 0; i < p.M(); ++i) out << (i < p.Mm ? " L r" : " G r") << i + 1 << "\n";
  out << "COLUMNS\n";
  for (int j = 0; j < p.N; ++j) {
    out << " x" << j + 1 << " obj " << p.c[j] << "\n";
    for (int i = 0; i < p.M(); ++i)
      if (p.A[i][j] != 0) out << " x" << j + 1 << " r" << i + 1 << " " << p.A[i][j] << "\n";
  }
  out << "RHS\n";
  for (int i = 0; i < p.M(); ++i) out << " RHS r" << i + 1 << " " << p.b[i] << "\n";
  out << "ENDATA\n";
  return out.str();
}

// The continuous problem in CPLEX LP form, every column named in the objective in
// order (a zero coefficient too), so that glpsol numbers the columns as we do.
std::string LpText(const Problem& p) {
  std::ostringstream out;
  out.precision(17);
  out << "Maximize\n obj:";
  auto term = [&out](bool first, double a, int j) {
    out << (a < 0 ? " - " : first ? " " : " + ") << std::fabs(a) << " x" << j + 1;
  };
  for (int j = 0; j < p.N; ++j) term(j == 0, p.c[j], j);
  out << "\nSubject To\n";
  for (int i = 0; i < p.M(); ++i) {
    out << " r" << i + 1 << ":";
    bool any = false;
    for (int j = 0; j < p.N; ++j) {
      if (p.A[i][j] == 0) continue;
      term(!any, p.A[i][j], j);
      any = true;
    }
    if (!any) out << " 0 x1";
    out << (i < p.Mm ? " <= " : " >= ") << p.b[i] << "\n";
  }
  out << "End\n";
  return out.str();
}

// The basis as glpsol's solution file (the one -w writes, --ini reads): a column of
// the problem basic or at zero, a row basic when its slack is, else at its bound.
std::string BasisText(const Problem& p, const simplex::Sensitivity& s) {
  const int M = p.M(), N = p.N;
  std::vector<char> basic(static_cast<size_t>(N + M) + 1, 0);
  for (int h = 1; h <= M; ++h)
    if (s.basis[h] <= N + M) basic[s.basis[h]] = 1;
  std::ostringstream out;
  out.precision(17);
  out << "s bas " << M << " " << N << " f f 0\n";
  for (int k = 1; k <= M; ++k)
    out << "i " << k << " "
        << (basic[N + k] ? 'b'
            : k <= p.Mm  ? 'u'
                         : 'l')
        << " " << s.rows[k].activity << " " << s.rows[k].marginal << "\n";
  for (int j = 1; j <= N; ++j)
    out << "j " << j << " " << (basic[j] ? 'b' : 'l') << " " << s.columns[j].activity << " " << s.columns[j].marginal
        << "\n";
  out << "e o f\n";
  return out.str();
}

class Ranges : public LPFixture {
 protected:
  static lp::SolveReport Solve(const Problem& p) {
    WriteFile("task.isx", judge::SourceText(p));
    lp::SolveHooks hooks;
    hooks.sensitivity = true;
    return lp::SolveLP("task", lp::Edition::Suite, hooks);
  }

  // glpsol's report on the continuous problem, from `basis` when given; the problem
  // in free MPS, or with `lp` as a CPLEX LP file.
  static GlpsolReport Glpsol(const Problem& p, const simplex::Sensitivity* basis, bool lp = false) {
    if (lp)
      WriteFile("task.lp", LpText(p));
    else
      WriteFile("task.mps", MpsText(p));
    std::vector<std::string> args = {lp ? "--lp" : "--freemps", lp ? "task.lp" : "task.mps", "--max", "--ranges",
                                     "task.rng"};
    if (basis) {
      WriteFile("basis.sol", BasisText(p, *basis));
      args.insert(args.end(), {"--ini", "basis.sol"});
    }
    const testsupport::CommandRun r = testsupport::RunCommand("/usr/bin/glpsol", args);
    EXPECT_EQ(r.exit.status, 0) << r.out;
    if (basis) {
      EXPECT_NE(r.out.find("*     0: obj"), std::string::npos) << "glpsol left the basis:\n" << r.out;
    }
    return ReadReport(ReadFile("task.rng"));
  }

  // Every number of the ranges against glpsol's (which prints five decimals).
  static void ExpectSameRanges(const Problem& p, const simplex::Sensitivity& s, const GlpsolReport& g) {
    auto near = [](double ours, double theirs) {
      if (std::isinf(theirs)) return ours == theirs;
      return std::fabs(ours - theirs) <= 2e-5 * (1 + std::fabs(theirs));
    };
    ASSERT_EQ(static_cast<int>(g.cols.size()), p.N);
    ASSERT_EQ(static_cast<int>(g.rows.size()), p.M());
    for (int j = 1; j <= p.N; ++j) {
      const simplex::RangeLine& x = s.columns[j];
      const GlpsolLine& c = g.cols[j - 1];
      const std::string what = p.name + " x" + std::to_string(j) + " (" + c.status + ")";
      EXPECT_EQ(c.name, "x" + std::to_string(j));
      EXPECT_PRED2(near, x.activity, c.activity) << what << " activity";
      EXPECT_PRED2(near, x.marginal, c.marginal) << what << " marginal";
      EXPECT_PRED2(near, x.coefficient, c.objCoef) << what << " coefficient";
      EXPECT_PRED2(near, x.lower, c.coefLo) << what << " lower";
      EXPECT_PRED2(near, x.upper, c.coefHi) << what << " upper";
    }
    for (int k = 1; k <= p.M(); ++k) {
      const simplex::RangeLine& row = s.rows[k];
      const GlpsolLine& r = g.rows[k - 1];
      const std::string what = p.name + " r" + std::to_string(k) + " (" + r.status + ")";
      EXPECT_EQ(r.name, "r" + std::to_string(k));
      EXPECT_PRED2(near, row.activity, r.activity) << what << " activity";
      EXPECT_PRED2(near, row.marginal, r.marginal) << what << " marginal";
      EXPECT_PRED2(near, row.coefficient, p.b[k - 1]) << what << " right-hand side";
      if (r.status == "BS") {
        // A row that does not bind: its right-hand side may move up to its activity.
        const bool le = k <= p.Mm;
        EXPECT_PRED2(near, row.lower, le ? r.activity : -kInf) << what << " lower";
        EXPECT_PRED2(near, row.upper, le ? kInf : r.activity) << what << " upper";
      } else {
        EXPECT_PRED2(near, row.lower, r.activityLo) << what << " lower";
        EXPECT_PRED2(near, row.upper, r.activityHi) << what << " upper";
      }
    }
  }
};

TEST_F(Ranges, AgreeWithGlpsol) {
  struct Case {
    Problem p;
    bool degenerate;  // the optimal basis is not unique: glpsol starts from ours
  };
  const std::vector<Case> cases = {
      // One optimal basis, every row binding or not, "<=" rows.
      {Named("three_rows", 3, 0, {{1, 0}, {0, 2}, {3, 2}}, {4, 12, 18}, {3, 5}), false},
      // ">=" rows (a cost to keep low: L is minus the cost) beside a "<=" row.
      {Named("covering", 1, 2, {{1, 0}, {1, 1}, {1, 3}}, {10, 4, 6}, {-2, -3}), false},
      // A row and a coefficient with an unbounded end, a ">=" row that does not bind.
      {Named("open_ends", 2, 1, {{1, 1}, {1, 3}, {1, 0}}, {4, 6, 1}, {3, 2}), false},
      // Three rows meet at the optimum of a plane problem (primal degenerate); the
      // solver leaves an artificial variable basic there, and the ranges are of a
      // basis without it.
      {Named("three_meet", 3, 0, {{1, 0}, {0, 1}, {1, 1}}, {1, 1, 2}, {1, 1}), true},
      // A whole edge is optimal (dual degenerate).
      {Named("edge", 2, 0, {{1, 1}, {1, 0}}, {4, 3}, {1, 1}), true},
      // A right-hand side of zero.
      {Named("zero_side", 2, 1, {{1, -1}, {1, 2}, {0, 1}}, {0, 6, 1}, {1, 1}), true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.p.name);
    const lp::SolveReport rep = Solve(k.p);
    ASSERT_EQ(rep.status, simplex::kOptimal);
    ASSERT_TRUE(rep.ranges.has_value());
    ExpectSameRanges(k.p, *rep.ranges, Glpsol(k.p, k.degenerate ? &*rep.ranges : nullptr));
  }
}

TEST_F(Ranges, RandomContinuousProblemsAgreeWithGlpsolOnTheirBasis) {
  std::vector<Problem> problems;
  for (unsigned seed = 1; seed <= 60; ++seed) problems.push_back(judge::SmallMixedProblem(seed));
  for (unsigned seed = 1; seed <= 10; ++seed) problems.push_back(judge::PositiveIntegerProblem(seed, 8, 6));
  int judged = 0;
  for (Problem& p : problems) {
    p.SI.clear();
    SCOPED_TRACE(p.name);
    const lp::SolveReport rep = Solve(p);
    if (rep.status != simplex::kOptimal) {
      EXPECT_FALSE(rep.ranges.has_value()) << "ranges without an optimum";
      continue;
    }
    ASSERT_TRUE(rep.ranges.has_value());
    for (int h = 1; h <= p.M(); ++h) ASSERT_LE(rep.ranges->basis[h], p.N + p.M()) << "artificial left basic";
    ExpectSameRanges(p, *rep.ranges, Glpsol(p, &*rep.ranges));
    ++judged;
  }
  EXPECT_GE(judged, 20) << "too few of the random problems have an optimum to judge";
}

TEST_F(Ranges, ApproximateIntegerAnswerHasTheRangesOfItsOwnRelaxation) {
  // The cut loop stopped after two solves: the answer is the second relaxation's
  // optimum, with its one cut, and the ranges are of that problem.
  Problem p = Named("knapsack", 2, 0, {{1, 2, 9}, {7, 8, 2}}, {31, 21}, {5, 1, 6});
  p.SI = {1, 2, 3};
  WriteFile("task.isx", judge::SourceText(p));
  lp::SolveHooks hooks;
  hooks.sensitivity = true;
  hooks.maxSolves = 2;
  const lp::SolveReport rep = lp::SolveLP("task", lp::Edition::Suite, hooks);
  ASSERT_EQ(rep.status, simplex::kOptimal);
  ASSERT_TRUE(rep.interrupted);
  ASSERT_TRUE(rep.ranges.has_value());
  EXPECT_EQ(rep.rangeCuts, 1);
  const judge::Results rez = judge::ReadResults(ReadFile("task.REZ"), p);
  for (int j = 1; j <= p.N; ++j)
    EXPECT_NEAR(rep.ranges->columns[j].activity, rez.X[j], 1e-9 * (1 + std::fabs(rez.X[j]))) << "x" << j;
  // L of the relaxation is c x, and every row's activity is a_k x.
  double L = 0;
  for (int j = 1; j <= p.N; ++j) L += p.c[j - 1] * rep.ranges->columns[j].activity;
  EXPECT_NEAR(L, rez.L, 1e-6);
  for (int k = 1; k <= p.M(); ++k) {
    double a = 0;
    for (int j = 1; j <= p.N; ++j) a += p.A[k - 1][j - 1] * rep.ranges->columns[j].activity;
    EXPECT_NEAR(rep.ranges->rows[k].activity, a, 1e-9) << "row " << k;
  }
}

// An integer problem's table is that of its last relaxation as a problem in x: the
// original rows and each cut over x alone (its slack and surplus columns substituted
// out). That relaxation, written as an LP file, goes to glpsol from the basis of the
// ranges: glpsol must find the basis optimal without a pivot and give every number
// of every row and column, the cuts' too. Each cut must keep every integer point of
// the original rows (a brute force over their box), so that a cut rewritten wrong
// cannot pass as another problem that glpsol happens to agree on.
TEST_F(Ranges, IntegerProblemAgreesWithGlpsolOnItsLastRelaxation) {
  struct Case {
    Problem p;
    int maxSolves;
  };
  std::vector<Case> cases = {
      // The README's worked example: three cuts, the first one dropped on the way.
      {Named("plan", 2, 0, {{6, 4}, {1, 2}}, {24, 6}, {5, 4}, {1, 2}), 1000},
      {Named("knapsack", 2, 0, {{1, 2, 9}, {7, 8, 2}}, {31, 21}, {5, 1, 6}, {1, 2, 3}), 1000},
      // Stopped after two solves: the approximate answer's relaxation has one cut.
      {Named("knapsack_stopped", 2, 0, {{1, 2, 9}, {7, 8, 2}}, {31, 21}, {5, 1, 6}, {1, 2, 3}), 2},
      // A ">=" row beside the "<=" rows; x2 continuous.
      {Named("with_cover", 2, 1, {{3, 2}, {1, 4}, {1, 1}}, {13, 14, 2}, {2, 3}, {1}), 1000},
  };
  for (unsigned seed = 1; seed <= 12; ++seed)
    cases.push_back({judge::PositiveIntegerProblem(seed, 2 + seed % 2, 2 + seed % 3), 1000});
  int withCuts = 0;
  for (const Case& k : cases) {
    const Problem& p = k.p;
    SCOPED_TRACE(p.name);
    WriteFile("task.isx", judge::SourceText(p));
    lp::SolveHooks hooks;
    hooks.sensitivity = true;
    hooks.maxSolves = k.maxSolves;
    const lp::SolveReport rep = lp::SolveLP("task", lp::Edition::Suite, hooks);
    ASSERT_EQ(rep.status, simplex::kOptimal);
    ASSERT_TRUE(rep.ranges.has_value());
    const simplex::Sensitivity& s = *rep.ranges;
    const int M = p.M(), K = rep.rangeCuts;
    if (K > 0) ++withCuts;
    // The relaxation: the original rows, then each cut g x >= f0 in x alone, its
    // own surplus the one other column it holds.
    Problem q = p;
    q.name = p.name + "_relaxation";
    q.Mb += K;
    q.SI.clear();
    ASSERT_EQ(static_cast<int>(s.problemRows.size()), M + K + 1);
    for (int h = M + 1; h <= M + K; ++h) {
      const std::vector<double>& row = s.problemRows[h];
      ASSERT_EQ(static_cast<int>(row.size()), p.N + M + K + 1);
      for (int j = p.N + 1; j <= p.N + M + K; ++j)
        EXPECT_EQ(row[j], j == p.N + h ? -1.0 : 0.0) << "cut row " << h << " column " << j;
      q.A.emplace_back(row.begin() + 1, row.begin() + 1 + p.N);
      q.b.push_back(row[0]);
    }
    for (int h = 1; h <= q.M(); ++h) ASSERT_LE(s.basis[h], q.N + q.M()) << "artificial left basic";
    ExpectSameRanges(q, s, Glpsol(q, &s, true));

    if (!p.SI.empty() && static_cast<int>(p.SI.size()) == p.N && p.Mb == 0) {
      // Every integer point of the original rows keeps every cut.
      std::vector<int> hi(p.N, 0);
      for (int j = 0; j < p.N; ++j) {
        double u = kInf;
        for (int i = 0; i < p.Mm; ++i)
          if (p.A[i][j] > 0) u = std::min(u, p.b[i] / p.A[i][j]);
        ASSERT_TRUE(std::isfinite(u));
        hi[j] = static_cast<int>(std::floor(u));
      }
      std::vector<int> x(p.N, 0);
      long points = 0;
      for (;;) {
        bool inside = true;
        for (int i = 0; i < p.Mm && inside; ++i) {
          double a = 0;
          for (int j = 0; j < p.N; ++j) a += p.A[i][j] * x[j];
          inside = a <= p.b[i];
        }
        if (inside) {
          ++points;
          for (int i = M; i < q.M(); ++i) {
            double g = 0, size = 0;
            for (int j = 0; j < p.N; ++j) {
              g += q.A[i][j] * x[j];
              size += std::fabs(q.A[i][j] * x[j]);
            }
            EXPECT_GE(g, q.b[i] - 1e-9 * (1 + size + std::fabs(q.b[i])))
                << "cut " << i - M + 1 << " takes away an integer point";
          }
        }
        int j = 0;
        while (j < p.N && x[j] == hi[j]) x[j++] = 0;
        if (j == p.N) break;
        ++x[j];
      }
      EXPECT_GT(points, 0);
    }
  }
  EXPECT_GE(withCuts, 8) << "too few of the problems needed cuts";
}

}  // namespace
