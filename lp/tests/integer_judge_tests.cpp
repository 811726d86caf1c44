// The integer LP path judged from outside: each problem is written as a source
// file, solved by SolveLP, and its results file set against the truth of GLPK
// (and of a brute force where the problem is small). A verdict is never allowed
// to be false: "optimal" must be the optimum at a feasible point, "approximate" a
// feasible point not above the continuous optimum, "contradictory" and
// "unbounded" only when they are so. Every solve must end by itself (the tests
// carry a ctest timeout, no timed assertion), and the iteration log must hold a
// complete record of every solve made.
#include <glpk.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <optional>

#include "judge.h"
#include "lp/lp_solve.h"
#include "lp_fixture.h"

namespace {

using judge::Judgement;
using judge::Named;
using judge::Problem;
using judge::Verdict;

class JudgeFixture : public LPFixture {
 protected:
  struct Outcome {
    lp::SolveReport rep;
    std::optional<judge::Results> rez;  // none when the results file cannot be read
  };

  // A loop that has not ended after this many solves is taken as one that never
  // ends: the test stops it (through the solve-start hook) instead of waiting for
  // the timeout while the iteration log grows by some kilobytes a millisecond.
  // Far above what a loop that ends needs on these problems (a few hundred at most).
  static constexpr int kSolvesTakenAsEndless = 20000;
  struct Endless {};

  // Solves the problem through its source file and reads what the solve left:
  // the results file, and for an integer problem the iteration log, which must
  // hold one complete record per solve. No work file may remain.
  static Outcome Solve(const Problem& p) {
    WriteFile("task.isx", judge::SourceText(p));
    Outcome o;
    lp::SolveHooks hooks;
    hooks.onSolveStart = [](int KI, int, int) {
      if (KI > kSolvesTakenAsEndless) throw Endless{};
    };
    try {
      o.rep = lp::SolveLP("task", lp::Edition::Suite, hooks);
    } catch (const Endless&) {
      ADD_FAILURE() << p.name << ": the cut loop has not ended after " << kSolvesTakenAsEndless << " solves\n"
                    << judge::CplexLpText(p);
      return o;
    }
    EXPECT_FALSE(Exists("SIMPL.ISX"));
    EXPECT_FALSE(Exists("S.ISX"));
    try {
      o.rez = judge::ReadResults(ReadFile("task.REZ"), p);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "task.REZ: " << e.what();
      return o;
    }
    EXPECT_EQ(o.rez->status, o.rep.status);
    EXPECT_EQ(o.rez->approximate, o.rep.interrupted);
    if (p.SI.empty()) {
      EXPECT_FALSE(Exists("iterativ.txt"));
    } else {
      try {
        const auto log = judge::ReadIterationLog(ReadFile("iterativ.txt"));
        EXPECT_EQ(static_cast<int>(log.size()), o.rep.KI) << "records in iterativ.txt";
      } catch (const std::exception& e) {
        ADD_FAILURE() << "iterativ.txt: " << e.what();
      }
    }
    return o;
  }

  // The verdict of the solve is true; the LP text comes with a failure so that a
  // person can give it to glpsol.
  static void ExpectTrueVerdict(const Problem& p, const Judgement& truth) {
    const Outcome o = Solve(p);
    if (!o.rez) return;
    const std::string why = judge::CheckVerdict(p, *o.rez, truth);
    EXPECT_EQ(why, "") << p.name << " after " << o.rep.KI << " solves, up to " << o.rep.maxRows << " rows\n"
                       << judge::CplexLpText(p) << "task.REZ:\n"
                       << ReadFile("task.REZ");
  }
};

// --- the judge itself ------------------------------------------------------------

// The example problem (maximise 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6).
Problem Example(bool integer) {
  Problem p;
  p.name = integer ? "example_integer" : "example";
  p.Mm = 2;
  p.N = 2;
  p.A = {{1, 1}, {1, 3}};
  p.b = {4, 6};
  p.c = {3, 2};
  if (integer) p.SI = {1};
  return p;
}

// The judge's source file is the program's own layout, byte for byte.
TEST(JudgeSelf, SourceFileIsTheProgramsLayout) {
  EXPECT_EQ(judge::SourceText(Example(false)), ExampleFile(false));
  EXPECT_EQ(judge::SourceText(Example(true)), ExampleFile(true));
}

// The results file of the example as the program's documentation gives it, read
// back; and changes of one line or one value are told apart or refused.
TEST(JudgeSelf, ResultsReaderAndCertificate) {
  const Problem p = Example(false);
  const std::vector<std::string> good = ExampleResults(false, false);
  const judge::Results r = judge::ReadResults(Crlf(good), p);
  EXPECT_EQ(r.status, 4);
  EXPECT_FALSE(r.approximate);
  EXPECT_EQ(r.L, 12);
  EXPECT_EQ(r.X, (std::vector<double>{0, 4, 0, 0, 2}));
  EXPECT_EQ(r.Y, (std::vector<double>{0, 3, 0}));
  EXPECT_EQ(judge::CheckCertificate(p, r), "");

  auto with = [&](size_t line, const std::string& text) {
    auto l = good;
    l[line] = text;
    return Crlf(l);
  };
  // A slack that does not close row 2, a value of L that is not c x, a negative x.
  EXPECT_NE(judge::CheckCertificate(p, judge::ReadResults(with(7, "         4  X[4]= 2.1000000000E+00"), p)), "");
  EXPECT_NE(judge::CheckCertificate(p, judge::ReadResults(with(2, "         0  L= 1.2100000000E+01"), p)), "");
  EXPECT_NE(judge::CheckCertificate(p, judge::ReadResults(with(5, "         2  X[2]=-1.0000000000E+00"), p)), "");
  // Layout faults: a continuous variable written as an integer, a missing Y line,
  // an unknown verdict.
  EXPECT_THROW(judge::ReadResults(with(4, "         1  X[1]= 4"), p), std::runtime_error);
  EXPECT_THROW(judge::ReadResults(Crlf({good.begin(), good.end() - 1}), p), std::runtime_error);
  EXPECT_THROW(judge::ReadResults(with(0, "        -1  4  (получено решение)"), p), std::runtime_error);
  EXPECT_EQ(judge::ReadResults(Crlf({"        -1  2  (условия противоречивы)"}), p).status, 2);

  // The approximate words; integer variables may then be off by their rounding.
  const Problem q = Example(true);
  auto approx = good;
  approx[0] = "        -1  4  (получено приближенное решение)";
  approx[1] = "           Приближенное значение линейной формы:";
  approx[3] = "           Приближенные значения переменных прямой задачи:";
  approx[4] = "         1  X[1]= 4";
  const judge::Results a = judge::ReadResults(Crlf(approx), q);
  EXPECT_TRUE(a.approximate);
  EXPECT_TRUE(a.writtenInteger[1]);
  EXPECT_EQ(judge::CheckCertificate(q, a), "");
}

TEST(JudgeSelf, IterationLogReader) {
  const std::string rec1 =
      "KI=1   MT=1   NT=3\r\n   1.0000000000E+00    2.5000000000E+00\r\n"
      "   4.0000000000E+00    2.5000000000E+00\r\n   5.0000000000E+00    0.0000000000E+00\r\n\r\n";
  const auto log = judge::ReadIterationLog(rec1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].MT, 1);
  EXPECT_EQ(log[0].NT, 3);
  EXPECT_EQ(log[0].rows[0], std::make_pair(1.0, 2.5));
  EXPECT_THROW(judge::ReadIterationLog(rec1.substr(0, rec1.size() - 2)), std::runtime_error);  // no empty line
  EXPECT_THROW(judge::ReadIterationLog(rec1.substr(0, 60)), std::runtime_error);               // rows cut off
  EXPECT_THROW(judge::ReadIterationLog(rec1 + rec1), std::runtime_error);                      // KI=1 twice
}

// The small random table: GLPK and the brute force agree wherever the brute force
// applies, and the true optimal point passes the certificate.
Problem SmallCase(int seed) { return judge::SmallMixedProblem(static_cast<unsigned>(seed)); }

// The truth's point as a results file would carry it (slacks from the rows).
judge::Results AsResults(const Problem& p, const judge::Truth& t) {
  judge::Results r;
  r.status = 4;
  r.L = t.L;
  r.X.assign(p.N + p.M() + 1, 0.0);
  r.writtenInteger.assign(p.N + p.M() + 1, false);
  for (int j = 1; j <= p.N; ++j) {
    r.X[j] = p.Integer(j) ? std::round(t.x[j]) : t.x[j];
    r.writtenInteger[j] = p.Integer(j);
  }
  for (int i = 1; i <= p.M(); ++i) {
    double ax = 0;
    for (int j = 1; j <= p.N; ++j) ax += p.A[i - 1][j - 1] * r.X[j];
    r.X[p.N + i] = i <= p.Mm ? p.b[i - 1] - ax : ax - p.b[i - 1];
  }
  return r;
}

class JudgesAgree : public ::testing::TestWithParam<int> {};

TEST_P(JudgesAgree, GlpkAndBruteForce) {
  const Problem p = SmallCase(GetParam());
  const Judgement g = judge::SolveWithGlpk(p);
  if (g.integer.verdict == Verdict::Optimal) {
    EXPECT_EQ(judge::CheckCertificate(p, AsResults(p, g.integer)), "") << judge::CplexLpText(p);
    EXPECT_LE(g.integer.L, g.continuous.L + 1e-9 * std::max(1.0, std::fabs(g.continuous.L)));
  }
  const auto brute = judge::BruteForce(p);
  if (!brute) {
    // Only a problem without a bounding row escapes the brute force.
    EXPECT_NE(g.continuous.verdict, Verdict::Infeasible) << "check it by hand:\n" << judge::CplexLpText(p);
    return;
  }
  EXPECT_NE(g.integer.verdict, Verdict::Unbounded);
  EXPECT_EQ(judge::VerdictName(brute->verdict), std::string(judge::VerdictName(g.integer.verdict)))
      << judge::CplexLpText(p);
  if (brute->verdict == Verdict::Optimal && g.integer.verdict == Verdict::Optimal) {
    EXPECT_NEAR(brute->L, g.integer.L, 1e-6 * std::max(1.0, std::fabs(g.integer.L))) << judge::CplexLpText(p);
    EXPECT_EQ(judge::CheckCertificate(p, AsResults(p, *brute)), "");
  }
}

INSTANTIATE_TEST_SUITE_P(Small, JudgesAgree, ::testing::Range(1, 31));

// --- reproducers ---------------------------------------------------------------------

struct Case {
  const char* name;
  Problem (*make)();
};
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// max 5x1 + 8x2 + x3; x1 + x2 + x3 <= 7, 5x1 + 9x2 <= 45, x1 + x3 >= 1; x1, x2
// integer. The optimum is 42 (x2 = 5, x3 = 2).
Problem MixedWithSurplusRow() {
  Problem p;
  p.name = "mixed_with_surplus_row";
  p.Mm = 2;
  p.Mb = 1;
  p.N = 3;
  p.A = {{1, 1, 1}, {5, 9, 0}, {1, 0, 1}};
  p.b = {7, 45, 1};
  p.c = {5, 8, 1};
  p.SI = {1, 2};
  return p;
}

// max 1E+30 x1 + x2; 2x1 + x2 <= 7.5, x1 + 3x2 <= 9; x1 integer: x1 = 3 (the
// relaxation's x1 = 3.75), L = 3E+30. The huge coefficient swamps every
// cancellation in the rewritten objective row.
Problem HugeObjectiveCoefficient() {
  Problem p;
  p.name = "huge_objective_coefficient";
  p.Mm = 2;
  p.N = 2;
  p.A = {{2, 1}, {1, 3}};
  p.b = {7.5, 9};
  p.c = {1e30, 1};
  p.SI = {1};
  return p;
}

template <int Seed>
Problem Positive10x20() {
  return judge::PositiveIntegerProblem(Seed, 10, 20);
}
template <int Seed>
Problem Positive8x15() {
  return judge::PositiveIntegerProblem(Seed, 8, 15);
}

const Case kReproducers[] = {
    {"mixed_with_surplus_row", MixedWithSurplusRow}, {"huge_objective_coefficient", HugeObjectiveCoefficient},
    {"positive_10x20_seed1", Positive10x20<1>},      {"positive_10x20_seed2", Positive10x20<2>},
    {"positive_10x20_seed3", Positive10x20<3>},      {"positive_8x15_seed1", Positive8x15<1>},
    {"positive_8x15_seed2", Positive8x15<2>},        {"positive_8x15_seed3", Positive8x15<3>},
};

class Reproducers : public JudgeFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(Reproducers, VerdictIsTrue) {
  const Problem p = GetParam().make();
  const Judgement truth = judge::SolveWithGlpk(p);
  ASSERT_EQ(truth.integer.verdict, Verdict::Optimal) << "the reproducers all have an optimum";
  ExpectTrueVerdict(p, truth);
}

INSTANTIATE_TEST_SUITE_P(Integer, Reproducers, ::testing::ValuesIn(kReproducers),
                         [](const auto& info) { return std::string(info.param.name); });

// The truths the reproducers are written for, so that the judge's GLPK is held to
// them too.
TEST(JudgeSelf, ReproducerTruths) {
  const Judgement r3 = judge::SolveWithGlpk(MixedWithSurplusRow());
  ASSERT_EQ(r3.integer.verdict, Verdict::Optimal);
  EXPECT_NEAR(r3.integer.L, 42, 1e-9);
  const Judgement r4 = judge::SolveWithGlpk(HugeObjectiveCoefficient());
  ASSERT_EQ(r4.integer.verdict, Verdict::Optimal);
  EXPECT_NEAR(r4.integer.x[1], 3, 1e-9);
  EXPECT_NEAR(r4.integer.L, 3e30, 1e24);
  EXPECT_NEAR(r4.continuous.x[1], 3.75, 1e-9);
}

// --- the random small table ------------------------------------------------------------

// Hand-made corners beside the random ones.

const std::vector<Problem>& SmallTable() {
  static const std::vector<Problem> table = [] {
    std::vector<Problem> t;
    // 4x1 + 4x2 between 1 and 3: the relaxation is feasible, no integer point is.
    t.push_back(Named("integer_infeasible_relaxation_feasible", 1, 1, {{4, 4}, {4, 4}}, {3, 1}, {1, 1}, {1, 2}));
    // x1 + x2 <= 1 and x1 >= 2.
    t.push_back(Named("contradictory_rows", 1, 1, {{1, 1}, {1, 0}}, {1, 2}, {1, 1}, {1, 2}));
    // x1 - x2 <= 1.5, maximise x1 + x2 with x1 integer.
    t.push_back(Named("unbounded_mixed", 1, 0, {{1, -1}}, {1.5}, {1, 1}, {1}));
    // maximise x1 + x2, 2x1 + 2x2 <= 5: the relaxation's 2.5 is cut down to 2.
    t.push_back(Named("one_cut", 1, 0, {{2, 2}}, {5}, {1, 1}, {1, 2}));
    t.push_back(Example(false));
    t.push_back(Example(true));
    for (int seed = 1; seed <= 30; ++seed) t.push_back(SmallCase(seed));
    return t;
  }();
  return table;
}

class SmallProblems : public JudgeFixture, public ::testing::WithParamInterface<size_t> {};

TEST_P(SmallProblems, VerdictIsTrue) {
  const Problem& p = SmallTable()[GetParam()];
  const Judgement truth = judge::SolveWithGlpk(p);
  if (const auto brute = judge::BruteForce(p)) {
    ASSERT_EQ(judge::VerdictName(brute->verdict), std::string(judge::VerdictName(truth.integer.verdict)));
  }
  ExpectTrueVerdict(p, truth);
}

INSTANTIATE_TEST_SUITE_P(Table, SmallProblems, ::testing::Range<size_t>(0, SmallTable().size()),
                         [](const auto& info) { return SmallTable()[info.param].name; });

// --- the capacity: the log holds every solve when the program would end -----------

// 72 "<=" rows and 60 integer variables: the cuts fill the 73 rows and the next
// cut cannot be added, where the program ends. At that moment (and after) the
// iteration log must already hold the complete record of every solve made.
TEST_F(JudgeFixture, LogIsCompleteWhenTheCapacityEndsTheProgram) {
  const Problem p = judge::PositiveIntegerProblem(7, 72, 60);
  struct CapacityReached {};
  struct Started {
    int KI, MT, NT;
  };
  std::vector<Started> started;
  std::string atTheEnd;
  lp::SolveHooks hooks;
  hooks.onSolveStart = [&](int KI, int MT, int NT) { started.push_back({KI, MT, NT}); };
  hooks.onCapacityFull = [&] {
    atTheEnd = ReadFile("iterativ.txt");
    throw CapacityReached{};
  };
  WriteFile("task.isx", judge::SourceText(p));
  ASSERT_THROW(lp::SolveLP("task", lp::Edition::Suite, hooks), CapacityReached);
  ASSERT_GE(started.size(), 2u);
  EXPECT_EQ(started.back().MT, 73);

  for (const std::string& text : {atTheEnd, ReadFile("iterativ.txt")}) {
    std::vector<judge::LogRecord> log;
    try {
      log = judge::ReadIterationLog(text);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "iterativ.txt (" << text.size() << " bytes): " << e.what();
      continue;
    }
    EXPECT_EQ(log.size(), started.size()) << "records in iterativ.txt";
    if (log.size() != started.size()) continue;
    for (size_t k = 0; k < log.size(); ++k) {
      EXPECT_EQ(log[k].KI, started[k].KI);
      EXPECT_EQ(log[k].MT, started[k].MT) << "KI=" << log[k].KI;
      EXPECT_EQ(log[k].NT, started[k].NT) << "KI=" << log[k].KI;
    }
  }
  EXPECT_FALSE(Exists("SIMPL.ISX"));
  EXPECT_FALSE(Exists("S.ISX"));
}

// A classic public 0/1 problem read from its MPS file (a minimum with "<=" rows,
// some with negative right-hand sides, and upper bounds of 1): in the program's
// form a maximum of -c x with ">=" rows for the negative ones and the bounds as
// "<=" rows, 48 rows in all. Whatever the loop reaches, its verdict is true.
Problem FromMps(const std::string& path) {
  glp_term_out(GLP_OFF);
  glp_prob* lp = glp_create_prob();
  Problem p;
  if (glp_read_mps(lp, GLP_MPS_FILE, nullptr, path.c_str()) != 0) {
    glp_delete_prob(lp);
    ADD_FAILURE() << "cannot read " << path;
    return p;
  }
  const int m = glp_get_num_rows(lp), n = glp_get_num_cols(lp);
  p.name = "p0033";
  p.N = n;
  const double sense = glp_get_obj_dir(lp) == GLP_MIN ? -1 : 1;
  for (int j = 1; j <= n; ++j) {
    p.c.push_back(sense * glp_get_obj_coef(lp, j));
    if (glp_get_col_kind(lp, j) != GLP_CV) p.SI.push_back(j);
  }
  std::vector<std::vector<double>> le, ge;
  std::vector<double> leB, geB;
  std::vector<int> ind(static_cast<size_t>(n) + 1);
  std::vector<double> val(static_cast<size_t>(n) + 1);
  for (int i = 1; i <= m; ++i) {
    EXPECT_EQ(glp_get_row_type(lp, i), GLP_UP) << "row " << i;
    std::vector<double> row(static_cast<size_t>(n), 0.0);
    const int len = glp_get_mat_row(lp, i, ind.data(), val.data());
    for (int k = 1; k <= len; ++k) row[ind[k] - 1] = val[k];
    const double ub = glp_get_row_ub(lp, i);
    if (ub >= 0) {
      le.push_back(row);
      leB.push_back(ub);
    } else {
      for (double& a : row) a = -a;
      ge.push_back(row);
      geB.push_back(-ub);
    }
  }
  for (int j = 1; j <= n; ++j) {
    EXPECT_EQ(glp_get_col_lb(lp, j), 0);
    if (glp_get_col_type(lp, j) == GLP_DB) {
      std::vector<double> row(static_cast<size_t>(n), 0.0);
      row[j - 1] = 1;
      le.push_back(row);
      leB.push_back(glp_get_col_ub(lp, j));
    }
  }
  glp_delete_prob(lp);
  p.Mm = static_cast<int>(le.size());
  p.Mb = static_cast<int>(ge.size());
  p.A = le;
  p.A.insert(p.A.end(), ge.begin(), ge.end());
  p.b = leB;
  p.b.insert(p.b.end(), geB.begin(), geB.end());
  return p;
}

TEST_F(JudgeFixture, ClassicBinaryProblem) {
  const Problem p = FromMps(std::string(SORVATA_SOURCE_TREE) + "/lp/tests/data/p0033.mps");
  ASSERT_EQ(p.M(), 48);
  const Judgement truth = judge::SolveWithGlpk(p);
  ASSERT_EQ(truth.integer.verdict, Verdict::Optimal);
  EXPECT_NEAR(truth.integer.L, -3089, 1e-6);
  ExpectTrueVerdict(p, truth);
}

// --- a point rounded within 0.01 that breaks a row ----------------------------------

// 0/1 rows with coefficients near 2^22: sum a_j x_j <= b, x_j <= 1, x integer. A
// relaxation within 0.01 of a 0/1 point may still break a row by thousands there.
Problem BigBinaryRows(unsigned seed, int n, int m) {
  unsigned state = seed * 2654435761u + 12345u;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return (state >> 8) % 100000u;
  };
  Problem p;
  p.name = "big_binary_rows_seed" + std::to_string(seed);
  p.Mm = m + n;
  p.N = n;
  for (int i = 0; i < m; ++i) {
    std::vector<double> row(static_cast<size_t>(n));
    double sum = 0;
    for (double& a : row) sum += a = 4194304.0 + 40.0 * next() + 0.5;
    p.A.push_back(row);
    p.b.push_back(std::floor(sum / 2) + 0.5);
  }
  for (int j = 0; j < n; ++j) {
    std::vector<double> bound(static_cast<size_t>(n), 0.0);
    bound[static_cast<size_t>(j)] = 1;
    p.A.push_back(bound);
    p.b.push_back(1);
  }
  for (int j = 0; j < n; ++j) p.c.push_back(p.A[0][static_cast<size_t>(j)] + (j % 3));
  for (int j = 1; j <= n; ++j) p.SI.push_back(j);
  return p;
}

// Whether the point x[1..N] keeps every row within 1E-9 of the row's largest term.
std::string RowBroken(const Problem& p, const std::vector<double>& x) {
  for (int i = 0; i < p.M(); ++i) {
    double sum = -p.b[static_cast<size_t>(i)], largest = std::fabs(p.b[static_cast<size_t>(i)]);
    for (int j = 1; j <= p.N; ++j) {
      const double t = p.A[static_cast<size_t>(i)][static_cast<size_t>(j - 1)] * x[static_cast<size_t>(j)];
      sum += t;
      largest = std::max(largest, std::fabs(t));
    }
    const bool holds = i < p.Mm ? sum <= 1e-9 * largest : sum >= -1e-9 * largest;
    if (!holds) return "row " + std::to_string(i + 1) + " broken by " + std::to_string(sum);
  }
  return "";
}

TEST_F(JudgeFixture, RoundedPointThatBreaksARowIsNeverOptimal) {
  std::vector<Problem> problems = {Named("two_hundred_x_599", 1, 0, {{200}}, {599}, {1}, {1})};
  for (unsigned seed = 1; seed <= 12; ++seed) problems.push_back(BigBinaryRows(seed, 8 + seed % 3, 1 + seed % 2));
  for (const Problem& p : problems) {
    SCOPED_TRACE(p.name);
    const std::optional<judge::Truth> truth = judge::BruteForce(p);
    ASSERT_TRUE(truth.has_value());
    ASSERT_EQ(truth->verdict, Verdict::Optimal);
    const Outcome o = Solve(p);
    ASSERT_TRUE(o.rez.has_value());
    ASSERT_EQ(o.rez->status, 4) << "every one has the point x = 0";
    // Whatever the label, the point written keeps the rows; an optimum is the optimum.
    EXPECT_EQ(RowBroken(p, o.rez->X), "") << ReadFile("task.REZ");
    if (!o.rez->approximate) {
      EXPECT_NEAR(o.rez->L, truth->L, 1e-9 * std::fabs(truth->L)) << ReadFile("task.REZ");
      for (int j = 1; j <= p.N; ++j) EXPECT_TRUE(o.rez->writtenInteger[static_cast<size_t>(j)]) << "x" << j;
    }
  }
}

}  // namespace
