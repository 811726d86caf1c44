// The checks of a verdict on planted answers (a tampered point, false
// multipliers, a false Farkas vector, a false ray), and the certified solve on the
// badly scaled problems the absolute tolerances get wrong.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lp/simplex/certify.h"

namespace {

using simplex::SimplexProblem;
using simplex::SimplexRun;
using V = std::vector<long double>;

SimplexProblem Parse(const std::string& text) {
  auto r = simplex::SimplexReader::FromText(text);
  return SimplexProblem::Read(r);
}

// max 3x1 + 2x2; x1 + x2 + s1 = 4, x1 + 3x2 + s2 = 6: the optimum x = (4, 0),
// s = (0, 2), L = 12, y = (3, 0).
const char* const kExample = "2\n4\n1 0 4\n2 0 6\n1 1 1\n2 1 1\n3 1 -3\n1 2 1\n2 2 3\n3 2 -2\n1 3 1\n2 4 1\n";
// x1 + s1 = 1 and x1 - s2 = 2: contradictory; y = (1, -1) proves it.
const char* const kContradictory = "2\n3\n1 0 1\n2 0 2\n1 1 1\n2 1 1\n1 2 1\n2 3 -1\n";
// max x1; x1 - x2 + s1 = 1: unbounded along d = (1, 1, 0) from x = (1, 0, 0).
const char* const kUnbounded = "1\n3\n1 0 1\n1 1 1\n2 1 -1\n1 2 -1\n1 3 1\n";
// max x2; 1000000 x1 + x2 + s1 = 1: L = 1 at x2 = 1.
const char* const kTinyEntry = "1\n3\n1 0 1\n1 1 1000000\n1 2 1\n2 2 -1\n1 3 1\n";

TEST(VerdictCheck, TrueEvidencePasses) {
  const SimplexProblem ex = Parse(kExample);
  EXPECT_TRUE(simplex::OptimumHolds(ex, {0, 4, 0, 0, 2}, 12, {0, 3, 0}));
  EXPECT_TRUE(simplex::FarkasHolds(Parse(kContradictory), {0, 1, -1}));
  EXPECT_TRUE(simplex::RayHolds(Parse(kUnbounded), {0, 1, 0, 0}, {0, 1, 1, 0}));
  // Rounding residue of the solver's own arithmetic is no fault.
  EXPECT_TRUE(
      simplex::OptimumHolds(ex, {0, 4 + 4e-15L, 1e-19L, 0, 2 - 4e-15L}, 12, {0, 3, -1e-18L}, {}, {0, 0, 1e-17L}));
  EXPECT_TRUE(simplex::RayHolds(Parse(kUnbounded), {0, 1, 0, 0}, {0, 1, 1, -1e-17L}));
}

TEST(VerdictCheck, PlantedWrongAnswersFail) {
  const SimplexProblem ex = Parse(kExample), contra = Parse(kContradictory), unb = Parse(kUnbounded),
                       tiny = Parse(kTinyEntry);
  struct Row {
    const char* name;
    bool holds;
  };
  const Row rows[] = {
      // Tampered points: a row broken, L not c.x, a negative value that makes the
      // rows close, a value that breaks a row by one part in 1E-8 of its terms.
      {"x2 raised", simplex::OptimumHolds(ex, {0, 4, 0.5, 0, 2}, 12, {0, 3, 0})},
      {"L not c.x", simplex::OptimumHolds(ex, {0, 4, 0, 0, 2}, 13, {0, 3, 0})},
      {"negative slack", simplex::OptimumHolds(ex, {0, 4.5, 0, -0.5, 1.5}, 13.5, {0, 3, 0})},
      {"row off by 1E-8", simplex::OptimumHolds(ex, {0, 4 + 4e-8L, 0, 0, 2}, 12 + 1.2e-7L, {0, 3, 0})},
      // A feasible vertex with its own multipliers, which price x1 in.
      {"vertex not optimal", simplex::OptimumHolds(ex, {0, 0, 2, 2, 0}, 4, {0, 0, 2.0L / 3})},
      // The tiny entry's plain answer: x1 = 1E-6 called optimal with L = 0 would
      // need the multiplier 0, which prices x2 in.
      {"tiny entry, L = 0", simplex::OptimumHolds(tiny, {0, 1e-6L, 0, 0}, 0, {0, 0})},
      // False Farkas vectors: one that prices a column below 0, one with y.b >= 0,
      // zero, and a true-looking one on a feasible problem.
      {"Farkas prices s1 below 0", simplex::FarkasHolds(contra, {0, -1, 1})},
      {"Farkas with y.b > 0", simplex::FarkasHolds(contra, {0, 1, 0})},
      {"Farkas zero", simplex::FarkasHolds(contra, {0, 0, 0})},
      {"Farkas on a feasible problem", simplex::FarkasHolds(ex, {0, -1, 0})},
      // False rays: A d != 0, c.d = 0, from an infeasible point, and the tiny
      // entry's plain ray (x2 up, x1 down by 1E-6: d is not >= 0).
      {"ray breaks the row", simplex::RayHolds(unb, {0, 1, 0, 0}, {0, 1, 0, 0})},
      {"ray does not raise L", simplex::RayHolds(unb, {0, 1, 0, 0}, {0, 0, 1, 1})},
      {"ray from an infeasible point", simplex::RayHolds(unb, {0, 2, 0, 0}, {0, 1, 1, 0})},
      {"tiny entry's ray", simplex::RayHolds(tiny, {0, 1e-6L, 0, 0}, {0, -1e-6L, 1, 0})},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_FALSE(r.holds);
  }
}

// Where the plain solve's verdict holds, the certified solve is that solve: the
// same status, pivots and values, bit for bit, and no second solve.
TEST(CertifiedSolve, AVerdictThatHoldsIsLeftAsItIs) {
  for (const char* text : {kExample, kContradictory, kUnbounded}) {
    SCOPED_TRACE(text);
    const SimplexProblem p = Parse(text);
    SimplexRun plain, certified;
    const int16_t s = simplex::SimplexSolve(plain, p);
    simplex::CertifyReport rep;
    EXPECT_EQ(simplex::CertifiedSolve(certified, p, {}, simplex::kEps, &rep), s);
    EXPECT_FALSE(rep.rescaled);
    EXPECT_EQ(certified.iterations, plain.iterations);
    EXPECT_EQ(certified.Basis, plain.Basis);
    EXPECT_EQ(std::memcmp(certified.value.data(), plain.value.data(), plain.value.size() * sizeof(double)), 0);
    EXPECT_EQ(certified.inverse, plain.inverse);
  }
}

// The badly scaled problems: the plain verdict fails its check, the scaled copy
// gives the true one, and the run carries it in the problem's own terms.
TEST(CertifiedSolve, BadlyScaledProblemsGetTheTrueVerdict) {
  struct Row {
    const char* name;
    const char* text;
    int16_t status;
    double L;
  };
  const Row rows[] = {
      {"tiny entry: not unbounded", kTinyEntry, simplex::kOptimal, 1},
      {"tiny entry and x1 + x2 <= 5: L = 1",
       "2\n4\n1 0 1\n2 0 5\n1 1 1000000\n2 1 1\n3 1 -1\n1 2 1\n2 2 1\n3 2 -1\n1 3 1\n2 4 1\n", simplex::kOptimal, 1},
      {"0.000001 x1 >= 1: feasible", "1\n2\n1 0 1\n1 1 0.000001\n2 1 1\n1 2 -1\n", simplex::kOptimal, -1e6},
      {"a huge row hides x1 <= 0.5, x1 >= 1",
       "3\n5\n1 0 1E+11\n2 0 0.5\n3 0 1\n1 1 1\n2 1 1\n3 1 1\n4 1 -1\n1 2 1\n4 2 -1\n1 3 1\n2 4 1\n3 5 -1\n",
       simplex::kInfeasible, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const SimplexProblem p = Parse(r.text);
    SimplexRun plain;
    simplex::SimplexSolve(plain, p);
    EXPECT_FALSE(simplex::VerdictHolds(plain, p));
    SimplexRun run;
    simplex::CertifyReport rep;
    EXPECT_EQ(simplex::CertifiedSolve(run, p, {}, simplex::kEps, &rep), r.status);
    EXPECT_TRUE(rep.rescaled);
    EXPECT_TRUE(simplex::VerdictHolds(run, p));
    if (r.status == simplex::kOptimal) {
      EXPECT_NEAR(run.L(), r.L, 1e-9 * std::fabs(r.L));
    }
  }
}

TEST(Equilibrate, PowersOfTwoAndIntegerColumnsKeepTheirScale) {
  const SimplexProblem p = Parse("2\n3\n1 0 1\n2 0 1\n1 1 1E+6\n2 1 3\n1 2 1E-4\n2 2 1E+3\n3 2 -7\n1 3 1\n");
  const simplex::Scaling s = simplex::Equilibrate(p, {2});
  EXPECT_EQ(s.col[2], 1.0);
  auto power = [](double v) {
    int e;
    return std::frexp(v, &e) == 0.5;
  };
  for (double v : {s.row[1], s.row[2], s.col[1], s.col[3], s.objective}) EXPECT_TRUE(power(v)) << v;
  // The copy's entries are the scaled ones exactly.
  const SimplexProblem c = simplex::ScaledCopy(p, s);
  EXPECT_EQ(c.At(1, 1), 1e6 * s.row[1] * s.col[1]);
  EXPECT_EQ(c.At(3, 2), -7 * s.objective);
  EXPECT_EQ(c.At(2, 0), s.row[2]);
}

TEST(IntegerPoint, KnownOnlyWhereOneExists) {
  struct Row {
    const char* name;
    const char* text;
    bool found;
  };
  // Columns 1 and 2 integer; the others slack and surplus columns.
  const Row rows[] = {
      // max x1; x1 - x2 = 0.5 (as <= and >=): no integer point at all.
      {"x1 - x2 = 0.5", "2\n4\n1 0 0.5\n2 0 0.5\n1 1 1\n2 1 1\n3 1 -1\n1 2 -1\n2 2 -1\n1 3 1\n2 4 -1\n", false},
      // max x1; x1 - x2 >= 0.5: (1, 0) is one.
      {"x1 - x2 >= 0.5", "1\n3\n1 0 0.5\n1 1 1\n2 1 -1\n1 2 -1\n1 3 -1\n", true},
      // max x1 + x2; |x1 - x2| <= 0.5: the relaxation stops at (0.5, 0), whose
      // rounding breaks a row; (t, t) along the ray holds.
      {"|x1 - x2| <= 0.5", "2\n4\n1 0 0.5\n2 0 0.5\n1 1 1\n2 1 -1\n3 1 -1\n1 2 -1\n2 2 1\n3 2 -1\n1 3 1\n2 4 1\n",
       true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    const SimplexProblem p = Parse(r.text);
    SimplexRun run;
    ASSERT_EQ(simplex::CertifiedSolve(run, p, {1, 2}), simplex::kUnbounded);
    EXPECT_EQ(simplex::IntegerPointFound(run, p, {1, 2}), r.found);
  }
}

}  // namespace
