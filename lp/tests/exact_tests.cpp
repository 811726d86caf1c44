// The exact optimum by GLPK and its two lines: SolveExact against an enumeration
// of the points of small random problems, a catalogue of named problems
// (unbounded, infeasible, the objective's constant, the equation edition), data
// GLPK must never see, a search that cannot be closed in a second, and the lines
// for every outcome beside every kind of answer of the suite.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "lp/exact.h"

namespace {

using lp::Edition;
using lp::ExactOutcome;
using lp::ExactStatus;
using lp::SourceProblem;
using lp::SuiteAnswer;

// An element of the source-data file: row I, column J, value A (the linear form's
// row M + 1 holds -c, its column 0 the constant).
struct Element {
  int I, J;
  double A;
};

SourceProblem Source(int Mm, int Mb, int N, std::vector<int> SI, const std::vector<Element>& elements) {
  SourceProblem p;
  p.counts.Mm = static_cast<int16_t>(Mm);
  p.counts.Mb = static_cast<int16_t>(Mb);
  p.counts.N = static_cast<int16_t>(N);
  p.counts.NI = static_cast<int16_t>(SI.size());
  p.counts.SI = std::move(SI);
  for (const Element& e : elements) p.elements[{e.J, e.I}] = e.A;
  return p;
}

// "" when x (x[0..N-1]) is non-negative, keeps every row of p, is whole where p
// says so, and gives L = c0 + c x; else what fails.
std::string Violation(const SourceProblem& p, Edition ed, const std::vector<double>& x, double L) {
  const int M = p.counts.M(), N = p.counts.N;
  if (static_cast<int>(x.size()) != N) return "x has " + std::to_string(x.size()) + " values";
  for (int j = 0; j < N; ++j)
    if (x[j] < -1e-9) return "x" + std::to_string(j + 1) + " < 0";
  for (int s : p.counts.SI)
    if (std::fabs(x[s - 1] - std::round(x[s - 1])) > 1e-9) return "x" + std::to_string(s) + " is not whole";
  std::vector<double> lhs(static_cast<size_t>(M) + 2, 0.0), rhs(static_cast<size_t>(M) + 2, 0.0);
  for (const auto& [at, a] : p.elements) {
    const auto [j, i] = at;
    if (j == 0)
      rhs[i] = a;
    else
      lhs[i] += a * x[j - 1];
  }
  for (int i = 1; i <= M; ++i) {
    const double tol = 1e-6 * (1 + std::fabs(rhs[i]));
    const bool holds = ed == Edition::Planika ? std::fabs(lhs[i] - rhs[i]) <= tol
                       : i <= p.counts.Mm     ? lhs[i] <= rhs[i] + tol
                                              : lhs[i] >= rhs[i] - tol;
    if (!holds) return "row " + std::to_string(i) + " broken";
  }
  const double value = rhs[M + 1] - lhs[M + 1];
  if (std::fabs(value - L) > 1e-6 * (1 + std::fabs(L)))
    return "L=" + std::to_string(L) + " but c0 + c x = " + std::to_string(value);
  return "";
}

// A small problem over n variables, each in a box 0 <= x_j <= u_j (its rows added
// as the edition has them), with rows of the kinds 'L' "<=", 'G' ">=", 'E' "=";
// at most one variable continuous.
struct Model {
  struct Row {
    std::vector<double> a;
    char kind;
    double b;
  };
  Edition ed = Edition::Suite;
  std::vector<int> u;
  std::vector<bool> integer;
  std::vector<Row> rows;
  std::vector<double> c;
  double c0 = 0;
};

// The suite: the "<=" rows, then x_j <= u_j, then the ">=" rows. The equation
// edition: the equations, then x_j + s_j = u_j, s_j being the variable n + j
// (whole when x_j is).
SourceProblem ToSource(const Model& m) {
  const int n = static_cast<int>(m.u.size());
  const bool suite = m.ed == Edition::Suite;
  const int N = suite ? n : 2 * n;
  std::vector<Model::Row> rows;
  auto bounds = [&] {
    for (int j = 0; j < n; ++j) {
      std::vector<double> a(static_cast<size_t>(N), 0.0);
      a[j] = 1;
      if (!suite) a[n + j] = 1;
      rows.push_back({a, suite ? 'L' : 'E', static_cast<double>(m.u[j])});
    }
  };
  auto take = [&](char kind) {
    for (Model::Row r : m.rows)
      if (r.kind == kind) {
        r.a.resize(static_cast<size_t>(N), 0.0);
        rows.push_back(r);
      }
  };
  int Mm = 0, Mb = 0;
  if (suite) {
    take('L');
    bounds();
    Mm = static_cast<int>(rows.size());
    take('G');
    Mb = static_cast<int>(rows.size()) - Mm;
  } else {
    take('E');
    bounds();
    Mm = static_cast<int>(rows.size());
  }
  std::vector<int> SI;
  for (int j = 0; j < n; ++j)
    if (m.integer[j]) SI.push_back(j + 1);
  if (!suite)
    for (int j = 0; j < n; ++j)
      if (m.integer[j]) SI.push_back(n + j + 1);
  std::vector<Element> elements;
  const int M = static_cast<int>(rows.size());
  for (int i = 1; i <= M; ++i) {
    const Model::Row& r = rows[i - 1];
    if (r.b != 0) elements.push_back({i, 0, r.b});
    for (int j = 1; j <= N; ++j)
      if (r.a[j - 1] != 0) elements.push_back({i, j, r.a[j - 1]});
  }
  for (int j = 1; j <= n; ++j)
    if (m.c[j - 1] != 0) elements.push_back({M + 1, j, -m.c[j - 1]});
  if (m.c0 != 0) elements.push_back({M + 1, 0, m.c0});
  return Source(Mm, Mb, N, SI, elements);
}

// The largest L of the model by enumeration: every whole variable at each value of
// its box, the continuous one (if any) then at the better end of the interval the
// rows leave it. nullopt when no point keeps the rows.
std::optional<double> Enumerate(const Model& m) {
  const int n = static_cast<int>(m.u.size());
  int k = -1;
  for (int j = 0; j < n; ++j)
    if (!m.integer[j]) k = j;
  std::vector<int> x(static_cast<size_t>(n), 0);
  std::optional<double> best;
  for (;;) {
    double lo = 0, hi = k >= 0 ? m.u[k] : 0;
    bool feasible = true;
    for (const Model::Row& r : m.rows) {
      double rest = r.b;
      for (int j = 0; j < n; ++j)
        if (j != k) rest -= r.a[j] * x[j];
      const double a = k >= 0 ? r.a[k] : 0;
      // a y (kind) rest
      if (a == 0) {
        feasible = feasible && (r.kind == 'L' ? rest >= 0 : r.kind == 'G' ? rest <= 0 : rest == 0);
      } else {
        const double t = rest / a;
        if (r.kind == 'E' || (r.kind == 'L') == (a > 0)) hi = std::min(hi, t);
        if (r.kind == 'E' || (r.kind == 'G') == (a > 0)) lo = std::max(lo, t);
      }
    }
    if (feasible && lo <= hi + 1e-12) {
      double value = m.c0;
      for (int j = 0; j < n; ++j)
        if (j != k) value += m.c[j] * x[j];
      if (k >= 0) value += m.c[k] * (m.c[k] >= 0 ? hi : lo);
      if (!best || value > *best) best = value;
    }
    int j = 0;
    for (; j < n; ++j) {
      if (j == k) continue;
      if (x[j] < m.u[j]) {
        ++x[j];
        break;
      }
      x[j] = 0;
    }
    if (j == n) break;
  }
  return best;
}

Model RandomModel(unsigned seed, Edition ed) {
  std::mt19937 rng(seed);
  auto U = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  Model m;
  m.ed = ed;
  const int n = U(2, 4), rows = U(1, 4);
  for (int j = 0; j < n; ++j) {
    m.u.push_back(U(1, 4));
    m.c.push_back(U(-3, 9));
  }
  m.integer.assign(static_cast<size_t>(n), true);
  if (U(0, 2) == 0) m.integer[U(0, n - 1)] = false;
  for (int i = 0; i < rows; ++i) {
    Model::Row r;
    r.kind = ed == Edition::Planika ? 'E' : U(0, 1) ? 'L' : 'G';
    for (int j = 0; j < n; ++j) r.a.push_back(r.kind == 'E' ? U(-2, 4) : U(-3, 6));
    r.b = r.kind == 'L' ? U(0, 20) + (U(0, 1) ? 0.5 : 0) : r.kind == 'G' ? U(1, 12) : U(0, 12);
    m.rows.push_back(r);
  }
  if (U(0, 1)) m.c0 = U(1, 5);
  return m;
}

TEST(LPExact, AgreesWithAnEnumerationOfSmallProblems) {
  for (const Edition ed : {Edition::Suite, Edition::Planika}) {
    int feasible = 0, infeasible = 0;
    for (unsigned seed = 1; seed <= 150; ++seed) {
      const Model m = RandomModel(seed, ed);
      const SourceProblem p = ToSource(m);
      SCOPED_TRACE(std::string(ed == Edition::Suite ? "suite" : "equation edition") + ", seed " + std::to_string(seed));
      const std::optional<double> truth = Enumerate(m);
      const ExactOutcome e = lp::SolveExact(p, ed);
      EXPECT_TRUE(e.integer);
      if (truth) {
        ++feasible;
        ASSERT_EQ(e.status, ExactStatus::Optimal) << e.failure;
        EXPECT_NEAR(e.L, *truth, 1e-6 * (1 + std::fabs(*truth)));
        EXPECT_EQ(Violation(p, ed, e.x, e.L), "");
      } else {
        ++infeasible;
        EXPECT_EQ(e.status, ExactStatus::Infeasible) << e.failure;
      }
    }
    // The table holds both kinds of problem.
    EXPECT_GT(feasible, 0);
    EXPECT_GT(infeasible, 0);
  }
}

struct NamedCase {
  const char* name;
  Edition ed;
  SourceProblem p;
  ExactStatus status;
  double L = 0;                // Optimal
  std::vector<double> x = {};  // Optimal, when the optimum has one point
};

TEST(LPExact, NamedProblems) {
  // max 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6; with a constant 5.
  const std::vector<Element> plain{{1, 0, 4},  {2, 0, 6}, {1, 1, 1}, {2, 1, 1},
                                   {3, 1, -3}, {1, 2, 1}, {2, 2, 3}, {3, 2, -2}};
  std::vector<Element> withConstant = plain;
  withConstant.push_back({3, 0, 5});
  // max 5x1 + x2 + 6x3, x1 + 2x2 + 9x3 <= 31, 7x1 + 8x2 + 2x3 <= 21.
  const std::vector<Element> three{{1, 0, 31}, {2, 0, 21}, {1, 1, 1}, {2, 1, 7}, {3, 1, -5}, {1, 2, 2},
                                   {2, 2, 8},  {3, 2, -1}, {1, 3, 9}, {2, 3, 2}, {3, 3, -6}};
  std::vector<Element> threeWithConstant = three;
  threeWithConstant.push_back({3, 0, 3});
  const NamedCase kCases[] = {
      {"continuous_optimum", Edition::Suite, Source(2, 0, 2, {}, plain), ExactStatus::Optimal, 12, {4, 0}},
      {"continuous_constant_carried_into_L",
       Edition::Suite,
       Source(2, 0, 2, {}, withConstant),
       ExactStatus::Optimal,
       17,
       {4, 0}},
      // x1 <= 1, x1 >= 2.
      {"continuous_infeasible", Edition::Suite,
       Source(1, 1, 1, {}, {{1, 0, 1}, {2, 0, 2}, {1, 1, 1}, {2, 1, 1}, {3, 1, -1}}), ExactStatus::Infeasible},
      // max x1, x1 - x2 <= 1.
      {"continuous_unbounded", Edition::Suite, Source(1, 0, 2, {}, {{1, 0, 1}, {1, 1, 1}, {2, 1, -1}, {1, 2, -1}}),
       ExactStatus::Unbounded},
      // max x1 + x2, x1 - x2 <= 1, whole.
      {"integer_unbounded", Edition::Suite,
       Source(1, 0, 2, {1, 2}, {{1, 0, 1}, {1, 1, 1}, {2, 1, -1}, {1, 2, -1}, {2, 2, -1}}), ExactStatus::Unbounded},
      // max x1 + x2, x1 <= 0.8, x1 >= 0.5, whole: x2 grows without end in the
      // relaxation, no whole x1 fits.
      {"integer_infeasible_with_an_unbounded_relaxation", Edition::Suite,
       Source(1, 1, 2, {1, 2}, {{1, 0, 0.8}, {2, 0, 0.5}, {1, 1, 1}, {2, 1, 1}, {3, 1, -1}, {3, 2, -1}}),
       ExactStatus::Infeasible},
      // 2x1 + 2x2 <= 1, x1 + x2 >= 1: the relaxation has x1 = 0.5.
      {"integer_infeasible", Edition::Suite,
       Source(1, 1, 2, {1, 2}, {{1, 0, 1}, {2, 0, 1}, {1, 1, 2}, {2, 1, 1}, {3, 1, -1}, {1, 2, 2}, {2, 2, 1}}),
       ExactStatus::Infeasible},
      {"integer_optimum", Edition::Suite, Source(2, 0, 3, {1, 2, 3}, three), ExactStatus::Optimal, 28, {2, 0, 3}},
      {"integer_constant_carried_into_L",
       Edition::Suite,
       Source(2, 0, 3, {1, 2, 3}, threeWithConstant),
       ExactStatus::Optimal,
       31,
       {2, 0, 3}},
      // max x1, 200x1 <= 599: the relaxation's 2.995 is within 0.01 of 3.
      {"integer_below_the_rounded_relaxation",
       Edition::Suite,
       Source(1, 0, 1, {1}, {{1, 0, 599}, {1, 1, 200}, {2, 1, -1}}),
       ExactStatus::Optimal,
       2,
       {2}},
      // max x1, 3E-20 x1 <= 1E-15: numbers far from 1, as the source data may hold.
      {"integer_tiny_coefficients",
       Edition::Suite,
       Source(1, 0, 1, {1}, {{1, 0, 1e-15}, {1, 1, 3e-20}, {2, 1, -1}}),
       ExactStatus::Optimal,
       33333,
       {33333}},
      // max x1 + x2, x1 + 2x2 + x3 = 4.
      {"equations_continuous",
       Edition::Planika,
       Source(1, 0, 3, {}, {{1, 0, 4}, {1, 1, 1}, {1, 2, 2}, {1, 3, 1}, {2, 1, -1}, {2, 2, -1}}),
       ExactStatus::Optimal,
       4,
       {4, 0, 0}},
      // max x1 + x2, 2x1 + 2x2 + x3 = 5, whole.
      {"equations_integer", Edition::Planika,
       Source(1, 0, 3, {1, 2, 3}, {{1, 0, 5}, {1, 1, 2}, {1, 2, 2}, {1, 3, 1}, {2, 1, -1}, {2, 2, -1}}),
       ExactStatus::Optimal, 2},
      // 2x1 + 2x2 = 3, whole.
      {"equations_integer_infeasible", Edition::Planika,
       Source(1, 0, 2, {1, 2}, {{1, 0, 3}, {1, 1, 2}, {1, 2, 2}, {2, 1, -1}}), ExactStatus::Infeasible},
  };
  for (const NamedCase& c : kCases) {
    SCOPED_TRACE(c.name);
    const ExactOutcome e = lp::SolveExact(c.p, c.ed);
    EXPECT_EQ(e.integer, !c.p.counts.SI.empty());
    ASSERT_EQ(e.status, c.status) << e.failure;
    if (c.status != ExactStatus::Optimal) continue;
    EXPECT_NEAR(e.L, c.L, 1e-9);
    EXPECT_EQ(Violation(c.p, c.ed, e.x, e.L), "");
    if (!c.x.empty()) {
      ASSERT_EQ(e.x.size(), c.x.size());
      for (size_t j = 0; j < c.x.size(); ++j) EXPECT_NEAR(e.x[j], c.x[j], 1e-9) << "x" << j + 1;
    }
  }
}

TEST(LPExact, DataGlpkWouldEndTheProcessOnIsAFailure) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    const char* name;
    Edition ed;
    SourceProblem p;
    const char* failure;
  } kCases[] = {
      {"integer_variable_outside", Edition::Suite, Source(1, 0, 2, {3}, {{1, 1, 1}, {2, 1, -1}}),
       "номер целочисленной переменной 3 вне задачи"},
      {"column_outside", Edition::Suite, Source(1, 0, 2, {}, {{1, 3, 1}, {2, 1, -1}}), "элемент <1,3> вне задачи"},
      {"row_outside", Edition::Suite, Source(1, 0, 2, {}, {{3, 1, 1}, {2, 1, -1}}), "элемент <3,1> вне задачи"},
      {"value_not_a_number", Edition::Suite, Source(1, 0, 2, {1}, {{1, 1, nan}, {2, 1, -1}}),
       "элемент <1,1> вне задачи"},
      {"no_rows", Edition::Suite, Source(0, 0, 2, {}, {{1, 1, -1}}),
       "в задаче нет ни одного ограничения или переменной"},
      {"inequalities_in_the_equation_edition", Edition::Planika, Source(1, 1, 1, {}, {{1, 1, 1}, {3, 1, -1}}),
       "в задаче без неравенств указаны ограничения \">=\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const ExactOutcome e = lp::SolveExact(c.p, c.ed);
    EXPECT_EQ(e.status, ExactStatus::Failed);
    EXPECT_EQ(e.failure, c.failure);
  }
}

// A market split: equations sum a_ij x_j + p_i - q_i = b_i over 0/1 variables x,
// a_ij random of 0..99, b_i half the row's sum, L = 1000 - sum (p_i + q_i), the
// deviations made least. Whole points are plenty (x = 0, p = b), but branch and bound
// needs far more than a second to prove how small the deviations can be.
TEST(LPExact, ASearchOutOfTimeReportsWhatItHasShown) {
  std::mt19937 rng(7);
  auto U = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  const int n = 36, rows = 4;
  Model m;
  m.ed = Edition::Planika;
  m.u.assign(n, 1);
  m.c.assign(n, 0);
  double worst = 0;  // L at x = 0 falls short of 1000 by the sum of b
  std::vector<int> sums;
  for (int i = 0; i < rows; ++i) {
    Model::Row r{std::vector<double>(n + 2 * rows, 0.0), 'E', 0};
    int sum = 0;
    for (int j = 0; j < n; ++j) {
      r.a[j] = U(0, 99);
      sum += static_cast<int>(r.a[j]);
    }
    r.a[n + 2 * i] = 1;
    r.a[n + 2 * i + 1] = -1;
    r.b = sum / 2;
    worst += r.b;
    sums.push_back(sum);
    m.rows.push_back(r);
  }
  for (int i = 0; i < rows; ++i) {
    m.u.insert(m.u.end(), {sums[i], sums[i]});
    m.c.insert(m.c.end(), {-1, -1});
  }
  m.integer.assign(m.u.size(), true);
  m.c0 = 1000;
  const SourceProblem p = ToSource(m);
  const ExactOutcome e = lp::SolveExact(p, Edition::Planika, 1);
  ASSERT_EQ(e.status, ExactStatus::NotProven) << e.failure;
  EXPECT_TRUE(e.integer);
  // A sound bound always exists here (the relaxation's optimum at least), and no
  // whole point exceeds 1000 (the constant carried) nor falls below x = 0.
  ASSERT_TRUE(e.bound.has_value());
  EXPECT_LE(*e.bound, m.c0 + 1e-6);
  if (e.best) {
    EXPECT_GE(*e.best, m.c0 - worst);
    EXPECT_LE(*e.best, *e.bound);
  }
}

// 2x1 - 2x2 = 1 (two rows), max x1 + x2, whole: the relaxation grows without end
// and branching never runs out of whole points to try, so no integer point is
// found and nothing bounds L. Claiming infeasible here would be a guess.
TEST(LPExact, ASearchForAnyIntegerPointOutOfTimeShowsNothing) {
  const SourceProblem p = Source(
      1, 1, 2, {1, 2}, {{1, 0, 1}, {2, 0, 1}, {1, 1, 2}, {2, 1, 2}, {3, 1, -1}, {1, 2, -2}, {2, 2, -2}, {3, 2, -1}});
  const ExactOutcome e = lp::SolveExact(p, Edition::Suite, 1);
  EXPECT_EQ(e.status, ExactStatus::NotProven) << e.failure;
  EXPECT_FALSE(e.best.has_value());
  EXPECT_FALSE(e.bound.has_value());
}

// The exact check on planted points: each is judged as the rationals judge it,
// where doubles would round a broken row into a kept one, or a kept one into a
// broken one.
TEST(LPExactCheck, PlantedPointsAreJudgedExactly) {
  const struct {
    const char* name;
    Edition ed;
    SourceProblem p;
    std::vector<double> x;
    const char* failure;
    double L;  // when the point passes
  } kCases[] = {
      // 200 x1 <= 599 at x1 = 3 (the suite's rounding of 2.995).
      {"tampered_x_breaks_a_row",
       Edition::Suite,
       Source(1, 0, 1, {1}, {{1, 0, 599}, {1, 1, 200}, {2, 1, -1}}),
       {3},
       "ограничение 1 нарушено на 1",
       0},
      {"the_true_point_passes",
       Edition::Suite,
       Source(1, 0, 1, {1}, {{1, 0, 599}, {1, 1, 200}, {2, 1, -1}}),
       {2},
       "",
       2},
      // 1E16 x1 + x2 - 1E16 x3 <= 0 at (1, 1, 1): in doubles 1E16 + 1 is 1E16 and
      // the row holds; exactly it is broken by 1. L = 1E16 x1 + x2 - 1E16 x3.
      {"cancellation_hides_a_broken_row",
       Edition::Suite,
       Source(1, 0, 3, {1, 2, 3}, {{1, 1, 1e16}, {2, 1, -1e16}, {1, 2, 1}, {2, 2, -1}, {1, 3, -1e16}, {2, 3, 1e16}}),
       {1, 1, 1},
       "ограничение 1 нарушено на 1",
       0},
      // The same form as a ">=" row: kept, and L is 1 exactly (0 in doubles).
      {"cancellation_in_l",
       Edition::Suite,
       Source(0, 1, 3, {1, 2, 3}, {{1, 1, 1e16}, {2, 1, -1e16}, {1, 2, 1}, {2, 2, -1}, {1, 3, -1e16}, {2, 3, 1e16}}),
       {1, 1, 1},
       "",
       1},
      // 0.1 x1 = 0.30000000000000004 at x1 = 3: equal in doubles, not exactly (the
      // double 0.1 times 3 is 0.3000000000000000166...).
      {"an_equation_equal_only_in_doubles",
       Edition::Planika,
       Source(1, 0, 1, {1}, {{1, 0, 0.1 * 3}, {1, 1, 0.1}, {2, 1, -1}}),
       {3},
       "ограничение 1 нарушено на 2.775557562e-17",
       0},
      {"not_whole",
       Edition::Suite,
       Source(1, 0, 2, {2}, {{1, 0, 4}, {1, 1, 1}, {1, 2, 1}, {3, 1, -1}}),
       {1, 0.5},
       "X[2]=0.5 не целое",
       0},
      {"negative",
       Edition::Suite,
       Source(1, 0, 2, {2}, {{1, 0, 4}, {1, 1, 1}, {1, 2, 1}, {3, 1, -1}}),
       {-1, 0},
       "X[1]=-1 меньше нуля",
       0},
      {"a_value_short",
       Edition::Suite,
       Source(1, 0, 2, {2}, {{1, 0, 4}, {1, 1, 1}, {1, 2, 1}, {3, 1, -1}}),
       {1},
       "значений в решении 1, а переменных 2",
       0},
      // The extremes of the data files' range meet in one row without loss.
      {"extremes_of_the_range",
       Edition::Suite,
       Source(1, 0, 2, {1, 2}, {{1, 0, 1.7e38}, {1, 1, 1.7e38}, {1, 2, 2.9e-39}, {2, 1, -1}}),
       {1, 0},
       "",
       1},
      {"extremes_of_the_range_broken",
       Edition::Suite,
       Source(1, 0, 2, {1, 2}, {{1, 0, 1.7e38}, {1, 1, 1.7e38}, {1, 2, 2.9e-39}, {2, 1, -1}}),
       {1, 1},
       "ограничение 1 нарушено на 2.9e-39",
       0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const lp::PointCheck check = lp::CheckPoint(c.p, c.ed, c.x);
    EXPECT_EQ(check.failure, c.failure);
    if (check.failure.empty()) {
      EXPECT_EQ(check.L, c.L);
    }
  }
}

// The check against whole-number arithmetic: a row of terms a_j = m 2^(e + E)
// (|m| < 2^16, |e| <= 15, E a common exponent from -1000 to 900) at a whole point
// x_j <= 15, and a right-hand side b that is the row's exact value moved by
// nudge 2^(E - 15), nudge from -2 to 2. In units of 2^(E - 15) every term is whole
// and the row's value below 2^53, so b is a double and the row holds exactly when
// nudge >= 0; a pair B - B far larger than the rest comes first in the row, so
// that only exact sums keep the difference.
TEST(LPExactCheck, RowsAreJudgedAsWholeArithmeticJudgesThem) {
  std::mt19937_64 rng(26);
  auto U = [&rng](long long lo, long long hi) { return std::uniform_int_distribution<long long>(lo, hi)(rng); };
  int kept = 0, broken = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    SCOPED_TRACE(trial);
    const int E = static_cast<int>(U(-1000, 900));
    const int n = static_cast<int>(U(2, 6));
    // Columns 1 and 2: B - B at x = 1, B = 2^(E + 70), which a sum in doubles taken
    // in the columns' order would let swallow every other term.
    std::vector<Element> elements{{1, 1, std::ldexp(1.0, E + 70)}, {1, 2, -std::ldexp(1.0, E + 70)}};
    std::vector<double> x{1, 1};
    long long units = 0;  // the row's value in units of 2^(E - 15)
    for (int j = 3; j <= n + 2; ++j) {
      const long long m = U(-(1 << 16), 1 << 16), times = U(0, 15);
      const int e = static_cast<int>(U(-15, 15));
      units += m * (1LL << (e + 15)) * times;
      x.push_back(static_cast<double>(times));
      if (m != 0) elements.push_back({1, j, std::ldexp(static_cast<double>(m), e + E)});
    }
    const long long nudge = U(-2, 2);
    const double b = std::ldexp(static_cast<double>(units + nudge), E - 15);
    if (b != 0) elements.push_back({1, 0, b});
    // L = -(the row's terms) as the objective row: its exact value is -units.
    for (const Element& el : std::vector<Element>(elements))
      if (el.J != 0) elements.push_back({2, el.J, el.A});
    std::vector<int> SI;
    for (int j = 1; j <= n + 2; ++j) SI.push_back(j);
    const SourceProblem p = Source(1, 0, n + 2, SI, elements);
    const lp::PointCheck c = lp::CheckPoint(p, Edition::Suite, x);
    EXPECT_EQ(c.failure.empty(), nudge >= 0) << c.failure;
    if (c.failure.empty()) {
      EXPECT_EQ(c.L, -std::ldexp(static_cast<double>(units), E - 15));
    }
    (nudge >= 0 ? kept : broken)++;
  }
  EXPECT_GT(kept, 500);
  EXPECT_GT(broken, 500);
}

// GLPK's answers that the check refuses, and a GLPK fault, from the solve itself.
TEST(LPExact, GlpksAnswerIsCheckedAndItsFaultsAreFailures) {
  // max x1; x1 + x2 <= 22.5, 1E-30 x1 + x2 >= 0, both integer: GLPK returns 22.5.
  const SourceProblem wrong =
      Source(1, 1, 2, {1, 2}, {{1, 0, 22.5}, {1, 1, 1}, {2, 1, 1e-30}, {3, 1, -1}, {1, 2, 1}, {2, 2, 1}});
  const ExactOutcome e = lp::SolveExact(wrong, Edition::Suite);
  ASSERT_EQ(e.status, ExactStatus::Unverified) << e.failure;
  ASSERT_TRUE(e.claimed.has_value());
  EXPECT_EQ(*e.claimed, 22.5);
  EXPECT_EQ(e.failure, "ограничение 1 нарушено на 0.5");
  // Without the tiny coefficient GLPK finds 22, and the check passes it.
  const SourceProblem right = Source(1, 1, 2, {1, 2}, {{1, 0, 22.5}, {1, 1, 1}, {3, 1, -1}, {1, 2, 1}, {2, 2, 1}});
  const ExactOutcome ok = lp::SolveExact(right, Edition::Suite);
  ASSERT_EQ(ok.status, ExactStatus::Optimal) << ok.failure;
  EXPECT_EQ(ok.L, 22);
  EXPECT_EQ(lp::CheckPoint(right, Edition::Suite, ok.x).failure, "");
  // A coefficient of 1E+200 makes GLPK's scaling fail an assertion: the solve
  // fails with GLPK's reason, and GLPK works again afterwards.
  for (const bool integer : {false, true}) {
    SCOPED_TRACE(integer ? "integer" : "continuous");
    const SourceProblem huge =
        Source(1, 0, 1, integer ? std::vector<int>{1} : std::vector<int>{}, {{1, 0, 1}, {1, 1, 1e200}, {2, 1, -1}});
    const ExactOutcome f = lp::SolveExact(huge, Edition::Suite);
    EXPECT_EQ(f.status, ExactStatus::Failed);
    EXPECT_EQ(f.failure.rfind("внутренняя ошибка GLPK (", 0), 0u) << f.failure;
    EXPECT_EQ(lp::SolveExact(right, Edition::Suite).status, ExactStatus::Optimal);
  }
}

ExactOutcome Optimal(double L, bool integer = true) {
  ExactOutcome e;
  e.status = ExactStatus::Optimal;
  e.integer = integer;
  e.L = L;
  return e;
}

ExactOutcome Outcome(ExactStatus status, bool integer = true) {
  ExactOutcome e;
  e.status = status;
  e.integer = integer;
  return e;
}

ExactOutcome NotProven(std::optional<double> best, std::optional<double> bound) {
  ExactOutcome e = Outcome(ExactStatus::NotProven);
  e.best = best;
  e.bound = bound;
  return e;
}

ExactOutcome Unverified(std::optional<double> claimed, const std::string& why) {
  ExactOutcome e = Outcome(ExactStatus::Unverified);
  e.claimed = claimed;
  e.failure = why;
  return e;
}

ExactOutcome Failed(const std::string& why, bool integer) {
  ExactOutcome e = Outcome(ExactStatus::Failed, integer);
  e.failure = why;
  return e;
}

SuiteAnswer SaysL(double L, bool approximate = false) { return {simplex::kOptimal, L, approximate}; }
SuiteAnswer Says(int16_t status) { return {status, 0, false}; }

const std::string kBranch = "Точный оптимум (метод ветвей и границ GLPK, не более 60 с): ";
const std::string kSimplex = "Точный оптимум (симплекс-метод GLPK в точной арифметике, не более 60 с): ";
// What is proven of an integer optimum.
const std::string kProven =
    " (допустимость проверена в точной арифметике, оптимальность - поиском GLPK с нулевым зазором).";

struct LinesCase {
  const char* name;
  ExactOutcome e;
  SuiteAnswer s;
  int seconds;
  std::vector<std::string> lines;
};

TEST(LPExactLines, EveryOutcomeBesideEveryAnswer) {
  const std::string kOne = "Точный оптимум (метод ветвей и границ GLPK, не более 1 с): ";
  const LinesCase kCases[] = {
      {"both_optimal_equal",
       Optimal(28),
       SaysL(28),
       60,
       {kBranch + "L=28" + kProven, "Ответ комплекса совпадает с точным (с точностью 0.01)."}},
      {"within_the_integrality_test",
       Optimal(12.3456789012, false),
       SaysL(12.355),
       60,
       {kSimplex + "L=12.3456789 (оптимальное решение).", "Ответ комплекса совпадает с точным (с точностью 0.01)."}},
      {"beyond_the_integrality_test_above",
       Optimal(12),
       SaysL(12.02),
       60,
       {kBranch + "L=12" + kProven, "Ответ комплекса (L=12.02) не совпадает с точным (L=12)."}},
      {"beyond_the_integrality_test_below",
       Optimal(12),
       SaysL(11.98),
       60,
       {kBranch + "L=12" + kProven, "Ответ комплекса (L=11.98) не совпадает с точным (L=12)."}},
      {"large_values_agree_relatively",
       Optimal(1e12),
       SaysL(1e12 + 100),
       60,
       {kBranch + "L=1e+12" + kProven, "Ответ комплекса совпадает с точным (с точностью 0.01)."}},
      {"approximate_answer_agrees",
       Optimal(-2.5),
       SaysL(-2.495, true),
       60,
       {kBranch + "L=-2.5" + kProven, "Приближенный ответ комплекса совпадает с точным (с точностью 0.01)."}},
      {"approximate_answer_differs",
       Optimal(1.0 / 3),
       SaysL(1, true),
       60,
       {kBranch + "L=0.3333333333" + kProven,
        "Приближенный ответ комплекса (L=1) не совпадает с точным (L=0.3333333333)."}},
      {"minus_zero_written_zero",
       Optimal(-0.0),
       SaysL(-0.0),
       60,
       {kBranch + "L=0" + kProven, "Ответ комплекса совпадает с точным (с точностью 0.01)."}},
      {"both_infeasible",
       Outcome(ExactStatus::Infeasible),
       Says(simplex::kInfeasible),
       60,
       {kBranch + "решения нет - условия противоречивы.", "Ответ комплекса совпадает с точным."}},
      {"both_unbounded",
       Outcome(ExactStatus::Unbounded, false),
       Says(simplex::kUnbounded),
       60,
       {kSimplex + "решения нет - линейная форма не ограничена.", "Ответ комплекса совпадает с точным."}},
      {"suite_infeasible_exact_optimal",
       Optimal(5),
       Says(simplex::kInfeasible),
       60,
       {kBranch + "L=5" + kProven, "Ответ комплекса (условия противоречивы) не совпадает с точным (L=5)."}},
      {"suite_optimal_exact_unbounded",
       Outcome(ExactStatus::Unbounded),
       SaysL(7),
       60,
       {kBranch + "решения нет - линейная форма не ограничена.",
        "Ответ комплекса (L=7) не совпадает с точным (линейная форма не ограничена)."}},
      {"suite_unbounded_exact_infeasible",
       Outcome(ExactStatus::Infeasible),
       Says(simplex::kUnbounded),
       60,
       {kBranch + "решения нет - условия противоречивы.",
        "Ответ комплекса (линейная форма не ограничена) не совпадает с точным (условия противоречивы)."}},
      {"suite_found_nothing",
       Optimal(5),
       Says(simplex::kStalled),
       60,
       {kBranch + "L=5" + kProven, "Ответ комплекса (решение не найдено) не совпадает с точным (L=5)."}},
      {"not_proven_suite_inside",
       NotProven(10, 12.5),
       SaysL(11),
       1,
       {kOne + "оптимум не доказан за 1 с; лучшее найденное L=10, верхняя граница L<=12.5.",
        "Совпадение с точным оптимумом не проверено: оптимум не доказан за 1 с."}},
      {"not_proven_suite_at_the_bound",
       NotProven(10, 12.5),
       SaysL(12.505),
       1,
       {kOne + "оптимум не доказан за 1 с; лучшее найденное L=10, верхняя граница L<=12.5.",
        "Совпадение с точным оптимумом не проверено: оптимум не доказан за 1 с."}},
      {"not_proven_suite_above_the_bound",
       NotProven(10, 12.5),
       SaysL(13),
       1,
       {kOne + "оптимум не доказан за 1 с; лучшее найденное L=10, верхняя граница L<=12.5.",
        "Ответ комплекса (L=13) не совпадает с точным: доказано L<=12.5."}},
      {"not_proven_suite_below_a_point_found",
       NotProven(10, 12.5),
       SaysL(9.5),
       1,
       {kOne + "оптимум не доказан за 1 с; лучшее найденное L=10, верхняя граница L<=12.5.",
        "Ответ комплекса (L=9.5) не совпадает с точным: найдено решение с L=10."}},
      {"not_proven_suite_infeasible_but_a_point_found",
       NotProven(10, std::nullopt),
       Says(simplex::kInfeasible),
       1,
       {kOne + "оптимум не доказан за 1 с; лучшее найденное L=10.",
        "Ответ комплекса (условия противоречивы) не совпадает с точным: найдено решение с L=10."}},
      {"not_proven_suite_unbounded_but_bounded",
       NotProven(std::nullopt, 12.5),
       Says(simplex::kUnbounded),
       1,
       {kOne + "оптимум не доказан за 1 с; допустимое решение не найдено, верхняя граница L<=12.5.",
        "Ответ комплекса (линейная форма не ограничена) не совпадает с точным: доказано L<=12.5."}},
      {"not_proven_nothing_shown",
       NotProven(std::nullopt, std::nullopt),
       Says(simplex::kInfeasible),
       1,
       {kOne + "оптимум не доказан за 1 с; допустимое решение не найдено.",
        "Совпадение с точным оптимумом не проверено: оптимум не доказан за 1 с."}},
      {"not_proven_suite_found_nothing",
       NotProven(10, 12.5),
       Says(simplex::kStalled),
       1,
       {kOne + "оптимум не доказан за 1 с; лучшее найденное L=10, верхняя граница L<=12.5.",
        "Совпадение с точным оптимумом не проверено: оптимум не доказан за 1 с."}},
      {"failed_integer",
       Failed("GLPK прервал решение с кодом GLP_EFAIL", true),
       SaysL(3),
       60,
       {kBranch + "не найден: GLPK прервал решение с кодом GLP_EFAIL.", "Совпадение с точным оптимумом не проверено."}},
      {"failed_continuous",
       Failed("элемент <3,1> вне задачи", false),
       Says(simplex::kInfeasible),
       60,
       {kSimplex + "не найден: элемент <3,1> вне задачи.", "Совпадение с точным оптимумом не проверено."}},
      // GLPK's point failed the exact check: nothing is claimed of the suite's answer,
      // whichever it is.
      {"unverified_beside_an_optimum",
       Unverified(22.5, "ограничение 1 нарушено на 0.5"),
       SaysL(22),
       60,
       {kBranch +
            "не найден: ответ GLPK (L=22.5) не прошел проверку в точной арифметике: ограничение 1 нарушено на 0.5.",
        "Совпадение с точным оптимумом не проверено: ответ GLPK не прошел проверку."}},
      {"unverified_beside_no_solution",
       Unverified(std::nullopt, "X[2]=0.5 не целое"),
       Says(simplex::kInfeasible),
       60,
       {kBranch + "не найден: ответ GLPK не прошел проверку в точной арифметике: X[2]=0.5 не целое.",
        "Совпадение с точным оптимумом не проверено: ответ GLPK не прошел проверку."}},
  };
  for (const LinesCase& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(lp::ExactLines(c.e, c.s, c.seconds), c.lines);
  }
}

// The lines of solved problems beside an answer of the suite's loop: the optimum 28
// it finds, and an L of 3 for max x1, 200x1 <= 599 (2.995 rounded, which breaks
// the row), whose optimum is 2.
TEST(LPExactLines, OfSolvedProblems) {
  const SourceProblem found = Source(2, 0, 3, {1, 2, 3},
                                     {{1, 0, 31},
                                      {2, 0, 21},
                                      {1, 1, 1},
                                      {2, 1, 7},
                                      {3, 1, -5},
                                      {1, 2, 2},
                                      {2, 2, 8},
                                      {3, 2, -1},
                                      {1, 3, 9},
                                      {2, 3, 2},
                                      {3, 3, -6}});
  EXPECT_EQ(
      lp::ExactLines(lp::SolveExact(found, Edition::Suite), SaysL(28)),
      (std::vector<std::string>{kBranch + "L=28" + kProven, "Ответ комплекса совпадает с точным (с точностью 0.01)."}));
  const SourceProblem rounded = Source(1, 0, 1, {1}, {{1, 0, 599}, {1, 1, 200}, {2, 1, -1}});
  EXPECT_EQ(
      lp::ExactLines(lp::SolveExact(rounded, Edition::Suite), SaysL(3)),
      (std::vector<std::string>{kBranch + "L=2" + kProven, "Ответ комплекса (L=3) не совпадает с точным (L=2)."}));
}

// The numbers keep their point where the program's locale writes a comma.
TEST(LPExactLines, NumbersIgnoreTheLocale) {
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) GTEST_SKIP() << "no ru_RU.UTF-8 locale on this machine";
  const std::vector<std::string> lines = lp::ExactLines(Optimal(2.5, false), SaysL(2.5));
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(lines[0], kSimplex + "L=2.5 (оптимальное решение).");
}

}  // namespace
