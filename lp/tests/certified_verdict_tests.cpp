// The verdicts of the LP solve on badly scaled problems. A table of small
// problems the solver's absolute tolerances used to get wrong, each with the
// outcome it must have; and a generator of badly scaled problems -- small random
// LPs and integer programs whose rows (and continuous columns) are scaled by 10^k,
// k from -6 to 6 -- judged by glpsol (exact arithmetic for the LPs) and, for the
// small integer ones, by a brute force over the unscaled problem: every verdict
// and every L must agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

#include "judge.h"
#include "lp/lp_solve.h"
#include "lp_fixture.h"
#include "testing/glpsol.h"

namespace {

using judge::Named;
using judge::Problem;

class CertifiedVerdicts : public LPFixture {
 protected:
  static lp::SolveReport Solve(const Problem& p) {
    WriteFile("task.isx", judge::SourceText(p));
    return lp::SolveLP("task", lp::Edition::Suite, {});
  }
};

// Line 1 of the results file for each verdict that has no values.
std::string VerdictLine(int16_t status) {
  switch (status) {
    case simplex::kInfeasible:
      return "        -1  2  (условия противоречивы)";
    case simplex::kUnbounded:
      return "        -1  3  (линейная форма не ограничена)";
    case lp::kIntegerUndecided:
      return "        -1  6  (решение не найдено: непрерывная задача не ограничена)";
    default:
      return "";
  }
}

TEST_F(CertifiedVerdicts, BadlyScaledReproducersHaveTheirTrueOutcome) {
  struct Row {
    Problem p;
    int16_t status;
    double L;  // status 4
    double X1;
  };
  const Row rows[] = {
      // Not unbounded: 1E-6 limits x1 although it is not above eps.
      {Named("max_x2_tiny_x1", 1, 0, {{1e6, 1}}, {1}, {0, 1}), simplex::kOptimal, 1, 0},
      // With x1 + x2 <= 5: not L = 5 with x2 = 5, which breaks the first row.
      {Named("max_x1_x2_tiny_x1", 2, 0, {{1e6, 1}, {1, 1}}, {1, 5}, {1, 1}), simplex::kOptimal, 1, 0},
      // Not contradictory: 1E-6 x1 >= 1 holds at x1 = 1E+6.
      {Named("min_x1_tiny_row", 0, 1, {{1e-6}}, {1}, {-1}), simplex::kOptimal, -1e6, 1e6},
      // Contradictory: x1 <= 0.5 and x1 >= 1, which a row of 1E+11 hid from phase 1.
      {Named("huge_row_hides_x1", 2, 1, {{1, 1}, {1, 0}, {1, 0}}, {1e11, 0.5, 1}, {1, 1}), simplex::kInfeasible, 0, 0},
      // Both integer, x1 - x2 = 0.5: the relaxation is unbounded, the integer
      // problem has no point; it is not called unbounded.
      {Named("integer_x1_minus_x2_half", 1, 1, {{1, -1}, {1, -1}}, {0.5, 0.5}, {1, 0}, {1, 2}), lp::kIntegerUndecided,
       0, 0},
      // x1 - x2 >= 0.5 has the integer point (1, 0): unbounded indeed.
      {Named("integer_x1_minus_x2_at_least_half", 0, 1, {{1, -1}}, {0.5}, {1, 0}, {1, 2}), simplex::kUnbounded, 0, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.p.name);
    const lp::SolveReport rep = Solve(r.p);
    EXPECT_EQ(rep.status, r.status);
    const auto lines = SplitLines(ReadFile("task.REZ"));
    ASSERT_FALSE(lines.empty());
    if (r.status != simplex::kOptimal) {
      EXPECT_EQ(lines, std::vector<std::string>{VerdictLine(r.status)});
      continue;
    }
    EXPECT_NEAR(rep.L, r.L, 1e-9 * std::fabs(r.L));
    const judge::Results rez = judge::ReadResults(ReadFile("task.REZ"), r.p);
    EXPECT_NEAR(rez.X[1], r.X1, 1e-9 * std::max(1.0, r.X1));
    EXPECT_EQ(judge::CheckCertificate(r.p, rez), "");
  }
}

// --- the generator -------------------------------------------------------------

judge::Verdict FromGlpsol(const testsupport::GlpsolVerdict& v) {
  return v.kind == testsupport::GlpsolVerdict::kOptimal     ? judge::Verdict::Optimal
         : v.kind == testsupport::GlpsolVerdict::kUnbounded ? judge::Verdict::Unbounded
                                                            : judge::Verdict::Infeasible;
}

int16_t StatusOf(judge::Verdict v) {
  return v == judge::Verdict::Optimal     ? simplex::kOptimal
         : v == judge::Verdict::Unbounded ? simplex::kUnbounded
                                          : simplex::kInfeasible;
}

// Rows scaled by 10^k (their right-hand sides too) and columns by 10^l (x_j =
// 10^l x'_j: the column and its objective coefficient), k and l from -6 to 6;
// integer columns keep their scale. The optimum L is that of the unscaled problem.
// Every value is then taken as the source file writes it (11 significant digits),
// so that glpsol reads the very numbers the solve reads.
Problem Scaled(Problem p, std::mt19937& rng) {
  std::uniform_int_distribution<int> k(-6, 6);
  auto written = [](double& v) { v = std::strtod(files::Exp17(v).c_str(), nullptr); };
  for (int i = 0; i < p.M(); ++i) {
    const double r = std::pow(10.0, k(rng));
    for (double& a : p.A[i]) a *= r;
    p.b[i] *= r;
  }
  for (int j = 1; j <= p.N; ++j) {
    if (p.Integer(j)) continue;
    const double s = std::pow(10.0, k(rng));
    for (int i = 0; i < p.M(); ++i) p.A[i][j - 1] *= s;
    p.c[j - 1] *= s;
  }
  for (auto& row : p.A)
    for (double& a : row) written(a);
  for (double& v : p.b) written(v);
  for (double& v : p.c) written(v);
  return p;
}

// A small LP of data with three decimals: 2-4 rows of both kinds, 2-4 variables;
// bounded, unbounded or contradictory as the numbers fall. The decimals keep
// rows from meeting exactly, where the rounding of a decimal to a double alone
// would decide the verdict.
Problem RandomLp(std::mt19937& rng, int seed) {
  auto U = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto D = [&](int lo, int hi) { return U(lo, hi) + U(1, 999) / 1000.0; };
  const int M = U(2, 4), Mm = U(1, M), N = U(2, 4);
  std::vector<std::vector<double>> A(M, std::vector<double>(N));
  std::vector<double> b, c;
  for (int i = 0; i < M; ++i) {
    for (double& a : A[i]) a = U(0, 3) == 0 ? 0 : D(-3, 5);
    b.push_back(U(0, 5) == 0 ? 0 : D(0, 11));
  }
  for (int j = 0; j < N; ++j) c.push_back(D(-3, 5));
  return Named("random_lp_" + std::to_string(seed), Mm, M - Mm, A, b, c);
}

// The problem in CPLEX LP form with its numbers as the source file writes them
// (the 17-character format): glpsol's exact simplex then judges the problem the
// file states, in its decimals, not the nearest doubles, whose rounding can tip a
// problem whose rows meet exactly (x1 <= 175000 and 6E-9 x1 >= 0.00105) one way
// or the other.
std::string WrittenLpText(const Problem& p) {
  auto num = [](double v) {
    std::string t = files::Exp17(std::fabs(v));
    return t.substr(t.find_first_not_of(' '));
  };
  auto form = [&](const std::vector<double>& a) {
    std::string f;
    for (size_t j = 0; j < a.size(); ++j)
      if (a[j] != 0) f += (a[j] < 0 ? " - " : " + ") + num(a[j]) + " x" + std::to_string(j + 1) + "\n   ";
    return f.empty() ? std::string(" 0 x1") : f;
  };
  std::string s = "Maximize\n obj:" + form(p.c) + "\nSubject To\n";
  for (int i = 0; i < p.M(); ++i)
    s += " r" + std::to_string(i + 1) + ":" + form(p.A[i]) + (i < p.Mm ? " <= " : " >= ") + (p.b[i] < 0 ? "-" : "") +
         num(p.b[i]) + "\n";
  s += "Bounds\n";
  for (int j = 1; j <= p.N; ++j) s += " x" + std::to_string(j) + " >= 0\n";
  if (!p.SI.empty()) {
    s += "General\n";
    for (int j : p.SI) s += " x" + std::to_string(j) + "\n";
  }
  return s + "End\n";
}

// What the solve says set against the truth: "" when they agree (the verdict, and
// L within 1E-6 relative; 0.01 more when L was written snapped to an integer).
std::string Disagreement(int16_t said, double saidL, int16_t status, double L) {
  if (said != status) return "the verdict is " + std::to_string(said) + ", the truth is " + std::to_string(status);
  if (status != simplex::kOptimal) return "";
  const bool snapped = saidL == std::round(saidL);
  if (std::fabs(saidL - L) > 1e-6 * std::max(1.0, std::fabs(L)) + (snapped ? 0.01 : 0))
    return "L = " + std::to_string(saidL) + ", the optimum is " + std::to_string(L);
  return "";
}

std::string Disagreement(const lp::SolveReport& rep, int16_t status, double L) {
  return Disagreement(rep.status, rep.L, status, L);
}

TEST_F(CertifiedVerdicts, ScaledRandomLpsAgreeWithGlpsol) {
  std::mt19937 rng(2026);
  int verdicts[5] = {};
  for (int seed = 1; seed <= 300; ++seed) {
    const Problem p = Scaled(RandomLp(rng, seed), rng);
    WriteFile("task.lp", WrittenLpText(p));
    SCOPED_TRACE(ReadFile("task.lp"));
    const testsupport::GlpsolVerdict truth = testsupport::GlpsolSolve({"--lp", "task.lp", "--exact"});
    ASSERT_NE(truth.kind, testsupport::GlpsolVerdict::kOther);
    const int16_t status = StatusOf(FromGlpsol(truth));
    ++verdicts[status];
    EXPECT_EQ(Disagreement(Solve(p), status, truth.objective), "");
  }
  // The generator makes all three kinds of problem.
  EXPECT_GT(verdicts[simplex::kOptimal], 60);
  EXPECT_GT(verdicts[simplex::kInfeasible], 10);
  EXPECT_GT(verdicts[simplex::kUnbounded], 10);
}

// The integer programs: the brute force over the unscaled problem where its rows
// bound it, else glpsol (branch and bound on the exact relaxation). A verdict of
// "contradictory", "unbounded" or "optimal" must be the truth with the true L. The
// cuts may end early on such rows ("approximate": the cut refuses a basis it
// cannot invert soundly), which says no more than that L is the optimum of the
// last continuous problem, so it must not be below the integer optimum.
TEST_F(CertifiedVerdicts, ScaledIntegerProgramsAgreeWithTheBruteForceAndGlpsol) {
  std::mt19937 rng(17);
  int approximate = 0;
  for (unsigned seed = 1; seed <= 60; ++seed) {
    // Pure integer problems of positive rows, and small mixed ones (bounded or
    // not, some contradictory).
    const Problem base =
        seed % 2 ? judge::PositiveIntegerProblem(seed, 2 + seed % 3, 2 + seed % 4) : judge::SmallMixedProblem(seed);
    const Problem p = Scaled(base, rng);
    WriteFile("task.lp", WrittenLpText(p));
    SCOPED_TRACE(ReadFile("task.lp"));
    const std::optional<judge::Truth> brute = judge::BruteForce(base);
    int16_t status;
    double L;
    if (brute) {
      status = StatusOf(brute->verdict);
      L = brute->L;
    } else {
      const testsupport::GlpsolVerdict glpk = testsupport::GlpsolSolve({"--lp", "task.lp", "--exact"});
      // An unbounded relaxation leaves glpsol's integer verdict undecided.
      if (glpk.kind == testsupport::GlpsolVerdict::kUnbounded && !p.SI.empty()) continue;
      status = StatusOf(FromGlpsol(glpk));
      L = glpk.objective;
    }
    const lp::SolveReport rep = Solve(p);
    if (rep.status == simplex::kOptimal && rep.interrupted) {
      ++approximate;
      EXPECT_EQ(status, simplex::kOptimal);
      EXPECT_GE(rep.L, L - 1e-6 * std::max(1.0, std::fabs(L))) << "an approximate L below the optimum";
      continue;
    }
    EXPECT_EQ(Disagreement(rep, status, L), "") << rep.KI << " solves";
  }
  RecordProperty("approximate", approximate);
}

}  // namespace
