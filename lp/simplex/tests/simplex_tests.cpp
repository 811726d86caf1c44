// The file-resident simplex and the Gomory cut: a catalogue of named problems,
// certificates (primal/dual feasibility, unbounded rays, Farkas rays) on random
// problems, the reader's format checks, and the rewriting of the simplex file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <random>
#include <sstream>
#include <thread>
#include <tuple>

#include "lp/simplex/pricing.h"
#include "lp/simplex/simplex.h"
#include "platform/files/files.h"
#include "testing/file_helpers.h"
#include "testing/scratch_dir.h"

namespace fs = std::filesystem;
using namespace simplex;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// A problem as the simplex file holds it: rows 1..M+1, columns 0..NT.
struct Model {
  int M = 0, NT = 0;
  std::map<std::pair<int, int>, double> a;  // (column, row) -> value, so columns come sorted
  void Set(int row, int col, double v) { a[{col, row}] = v; }
  double At(int row, int col) const {
    auto it = a.find({col, row});
    return it == a.end() ? 0.0 : it->second;
  }
  std::string Text() const {
    std::string s = std::to_string(M) + "\r\n" + std::to_string(NT) + "\r\n";
    for (auto& [k, v] : a)
      s += std::to_string(k.second) + " " + std::to_string(k.first) + " " + files::Exp17(v) + "\r\n";
    return s;
  }
};

// Parses "row col value" lines (after the two header lines) back into a Model.
Model ParseModel(const std::string& text) {
  std::istringstream in(text);
  Model m;
  in >> m.M >> m.NT;
  int i, j;
  double v;
  while (in >> i >> j >> v) m.Set(i, j, v);
  return m;
}

class InTempDir : public testsupport::ScratchDirTest {
 protected:
  int16_t Solve(SimplexRun& run, const Model& m) {
    WriteFile("SIMPL.ISX", m.Text());
    return SimplexSolve(run, "SIMPL.ISX", kEps);
  }
};

// maximise 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6 (slacks in columns 3 and 4).
Model TwoVariable() {
  Model m;
  m.M = 2;
  m.NT = 4;
  m.Set(1, 0, 4), m.Set(2, 0, 6);
  m.Set(1, 1, 1), m.Set(2, 1, 1), m.Set(3, 1, -3);
  m.Set(1, 2, 1), m.Set(2, 2, 3), m.Set(3, 2, -2);
  m.Set(1, 3, 1);
  m.Set(2, 4, 1);
  return m;
}

// --- certificates ------------------------------------------------------------------

// Checks that the final basis of an optimal run is primal feasible for the model
// (A x = b, x >= 0, artificials at zero), dual feasible (no reduced cost below
// -tol) and that L equals c0 + c x.
void ExpectOptimalCertificate(const SimplexRun& run, const Model& m, double tol = 1e-6) {
  ASSERT_EQ(run.status, kOptimal);
  std::vector<double> x(m.NT + 1, 0.0);
  for (int h = 1; h <= m.M; ++h) {
    const int b = run.Basis[h];
    if (b <= m.NT) {
      x[b] = run.value[h];
    } else {
      EXPECT_NEAR(run.value[h], 0.0, tol) << "artificial of row " << b - m.NT << " not at zero";
    }
    EXPECT_GE(run.value[h], -tol) << "row " << h;
  }
  for (int i = 1; i <= m.M; ++i) {
    double s = 0;
    for (int j = 1; j <= m.NT; ++j) s += m.At(i, j) * x[j];
    EXPECT_NEAR(s, m.At(i, 0), tol * 10) << "constraint " << i;
  }
  double L = m.At(m.M + 1, 0);
  for (int j = 1; j <= m.NT; ++j) L -= m.At(m.M + 1, j) * x[j];
  EXPECT_NEAR(run.L(), L, tol * 10);
  // Reduced cost of column j: objective-row entry plus y . a_j, y the multipliers.
  for (int j = 1; j <= m.NT; ++j) {
    double d = m.At(m.M + 1, j);
    for (int i = 1; i <= m.M; ++i) d += run.Dual(i) * m.At(i, j);
    EXPECT_GE(d, -tol * 10) << "column " << j << " prices out";
  }
}

// Status 3: the entering column gives a ray d (d_j = 1, d_B = -alpha) with A d = 0,
// d >= 0 and c d > 0, from a feasible basis.
void ExpectUnboundedRay(const SimplexRun& run, const Model& m, double tol = 1e-6) {
  ASSERT_EQ(run.status, kUnbounded);
  const int j = run.enteringColumn;
  ASSERT_GE(j, 1);
  std::vector<double> d(m.NT + 1, 0.0);
  d[j] = 1;
  for (int h = 1; h <= m.M; ++h) {
    EXPECT_LE(run.alpha[h], kEps);
    if (run.Basis[h] <= m.NT)
      d[run.Basis[h]] -= run.alpha[h];
    else
      EXPECT_NEAR(run.alpha[h], 0.0, tol) << "the ray moves an artificial variable";
  }
  for (int i = 1; i <= m.M; ++i) {
    double s = 0;
    for (int k = 1; k <= m.NT; ++k) s += m.At(i, k) * d[k];
    EXPECT_NEAR(s, 0.0, tol * 10) << "row " << i;
  }
  double gain = 0;
  for (int k = 1; k <= m.NT; ++k) gain -= m.At(m.M + 1, k) * d[k];
  EXPECT_GT(gain, 0.0);
}

// Status 2: w = 1 - (phase-1 row of the inverse) satisfies w A <= 0 on every
// column and w b > 0, so A x = b has no solution with x >= 0.
void ExpectFarkasRay(const SimplexRun& run, const Model& m, double tol = 1e-6) {
  ASSERT_EQ(run.status, kInfeasible);
  std::vector<double> w(m.M + 1);
  for (int i = 1; i <= m.M; ++i) w[i] = 1.0 - run.inverse[m.M + 2][i];
  for (int j = 1; j <= m.NT; ++j) {
    double s = 0;
    for (int i = 1; i <= m.M; ++i) s += w[i] * m.At(i, j);
    EXPECT_LE(s, tol * 10) << "column " << j;
  }
  double wb = 0;
  for (int i = 1; i <= m.M; ++i) wb += w[i] * m.At(i, 0);
  EXPECT_GT(wb, kEps);
}

// --- the catalogue -----------------------------------------------------------------

struct Case {
  const char* name;
  std::string text;  // the simplex file
  int16_t status;
  double L;
};

Model Make(int M, int NT, std::initializer_list<std::tuple<int, int, double>> els) {
  Model m;
  m.M = M;
  m.NT = NT;
  for (auto [i, j, v] : els) m.Set(i, j, v);
  return m;
}

std::vector<Case> Catalogue() {
  return {
      {"two_variable_optimum", TwoVariable().Text(), kOptimal, 12},
      // x1 + s1 = 1 and x1 - s2 = 2 cannot both hold.
      {"infeasible_phase1",
       Make(2, 3, {{1, 0, 1}, {2, 0, 2}, {1, 1, 1}, {2, 1, 1}, {3, 1, -1}, {1, 2, 1}, {2, 3, -1}}).Text(), kInfeasible,
       0},
      // max x1 + x2, x1 - x2 + s = 1: x2 grows without bound.
      {"unbounded", Make(1, 3, {{1, 0, 1}, {1, 1, 1}, {2, 1, -1}, {1, 2, -1}, {2, 2, -1}, {1, 3, 1}}).Text(),
       kUnbounded, 0},
      // The constant term of the objective row is added to L: max 5 + x1, x1 + s = 2.
      {"objective_constant", Make(1, 2, {{1, 0, 2}, {2, 0, 5}, {1, 1, 1}, {2, 1, -1}, {1, 2, 1}}).Text(), kOptimal, 7},
      // All right-hand sides zero: the origin is optimal after degenerate pivots.
      {"degenerate_origin",
       Make(2, 4, {{1, 1, 1}, {2, 1, -1}, {3, 1, -1}, {1, 2, -1}, {2, 2, 2}, {3, 2, -1}, {1, 3, 1}, {2, 4, 1}}).Text(),
       kOptimal, 0},
      // An element given twice counts with its last value (x1 + s = 3, not 2x1 + s = 3).
      {"duplicate_element", "1\r\n2\r\n1 0 3\r\n1 1 2\r\n1 1 1\r\n2 1 -1\r\n1 2 1\r\n", kOptimal, 3},
      // Two equal rows: one artificial stays basic at zero after phase 1.
      {"redundant_row",
       Make(2, 2, {{1, 0, 2}, {2, 0, 2}, {1, 1, 1}, {2, 1, 1}, {3, 1, -1}, {1, 2, 1}, {2, 2, 1}, {3, 2, -2}}).Text(),
       kOptimal, 4},
      // A zero column (column 2 has no elements) next to a real one.
      {"zero_column", Make(1, 3, {{1, 0, 1}, {1, 1, 1}, {2, 1, -2}, {1, 3, 1}}).Text(), kOptimal, 2},
  };
}

class Named : public InTempDir, public ::testing::WithParamInterface<Case> {};

TEST_P(Named, StatusValueAndCertificate) {
  const Case& c = GetParam();
  const std::string& text = c.text;
  WriteFile("SIMPL.ISX", text);
  SimplexRun run;
  const int16_t st = SimplexSolve(run, "SIMPL.ISX", kEps);
  ASSERT_EQ(st, c.status);
  const Model m = ParseModel(text);
  if (st == kOptimal) {
    EXPECT_NEAR(run.L(), c.L, 1e-9);
    ExpectOptimalCertificate(run, m);
  } else if (st == kUnbounded) {
    ExpectUnboundedRay(run, m);
  } else {
    ExpectFarkasRay(run, m);
  }
  EXPECT_EQ(run.antiCyclingPivots, 0) << "no cycling in the catalogue";
}

INSTANTIATE_TEST_SUITE_P(Catalogue, Named, ::testing::ValuesIn(Catalogue()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InTempDir, TwoVariableBasisAndDuals) {
  SimplexRun run;
  ASSERT_EQ(Solve(run, TwoVariable()), kOptimal);
  EXPECT_DOUBLE_EQ(run.ColumnValue(1), 4);
  EXPECT_DOUBLE_EQ(run.ColumnValue(4), 2);
  EXPECT_EQ(run.BasicRow(2), 0);
  EXPECT_EQ(run.BasicRow(3), 0);
  EXPECT_DOUBLE_EQ(run.Dual(1), 3);
  EXPECT_DOUBLE_EQ(run.Dual(2), 0);
  EXPECT_TRUE(run.HasInverse());
  run.Release();
  EXPECT_FALSE(run.HasInverse());
}

TEST_F(InTempDir, TiesKeepTheLowestColumnAndTheLowestRow) {
  // max x1 + x2, x1 + x2 + s = 2: every column prices at -1 in phase 1, so x1 enters
  // and stays (x2 would be an optimum just as good).
  SimplexRun run;
  ASSERT_EQ(Solve(run, Make(1, 3, {{1, 0, 2}, {1, 1, 1}, {2, 1, -1}, {1, 2, 1}, {2, 2, -1}, {1, 3, 1}})), kOptimal);
  EXPECT_EQ(run.Basis[1], 1);
  EXPECT_DOUBLE_EQ(run.L(), 2);

  // max x1, x1 + s1 = 2, x1 + s2 = 2: both rows give the ratio 2, row 1 leaves, so x1
  // is basic in row 1 and the artificial of row 2 stays basic at zero.
  SimplexRun run2;
  ASSERT_EQ(Solve(run2, Make(2, 3, {{1, 0, 2}, {2, 0, 2}, {1, 1, 1}, {2, 1, 1}, {3, 1, -1}, {1, 2, 1}, {2, 3, 1}})),
            kOptimal);
  EXPECT_EQ(run2.Basis[1], 1);
  EXPECT_EQ(run2.Basis[2], 3 + 2);
  EXPECT_DOUBLE_EQ(run2.value[2], 0);
}

TEST_F(InTempDir, ArtificialBasicAtZeroDoesNotRiseInPhaseTwo) {
  // Rows 1 and 3 are the same equation, so phase 1 ends with the artificial of row 3
  // basic at zero; in phase 2 an entering column has a negative entry in that row.
  // Were the artificial let rise, the solve would report L = 12 with the rows
  // violated; the optimum is 48/11.
  //   max 3x1 + 2x2 + 3x4
  //   5x1 + 3x2 + 5x3 + x4 = 4,  5x1 + 5x2 - 3x3 - 2x4 = 4,  5x1 + 3x2 + 5x3 + x4 = 4
  Model m = Make(3, 4,
                 {{1, 0, 4},
                  {2, 0, 4},
                  {3, 0, 4},
                  {1, 1, 5},
                  {2, 1, 5},
                  {3, 1, 5},
                  {4, 1, -3},
                  {1, 2, 3},
                  {2, 2, 5},
                  {3, 2, 3},
                  {4, 2, -2},
                  {1, 3, 5},
                  {2, 3, -3},
                  {3, 3, 5},
                  {1, 4, 1},
                  {2, 4, -2},
                  {3, 4, 1},
                  {4, 4, -3}});
  SimplexRun run;
  ASSERT_EQ(Solve(run, m), kOptimal);
  EXPECT_NEAR(run.L(), 48.0 / 11.0, 1e-9);
  EXPECT_EQ(run.Basis[3], 4 + 3) << "the artificial of the repeated row stays basic";
  ExpectOptimalCertificate(run, m);
}

// --- cycling ------------------------------------------------------------------------

// A degenerate problem on which Dantzig's rule with lowest-index ties cycles:
//   max 10x1 - 57x2 - 9x3 - 24x4
//   0.5x1 - 5.5x2 - 2.5x3 + 9x4 + s1 = 0,  0.5x1 - 1.5x2 - 0.5x3 + x4 + s2 = 0.
// All right-hand sides are zero, so phase 2 starts at once; the bare rule goes round
// six bases for ever, although x = (1, 0, 1, 0) shows L unbounded.
Model Cycling() {
  return Make(2, 6,
              {{1, 1, 0.5},
               {2, 1, 0.5},
               {3, 1, -10},
               {1, 2, -5.5},
               {2, 2, -1.5},
               {3, 2, 57},
               {1, 3, -2.5},
               {2, 3, -0.5},
               {3, 3, 9},
               {1, 4, 9},
               {2, 4, 1},
               {3, 4, 24},
               {1, 5, 1},
               {2, 6, 1}});
}

TEST_F(InTempDir, DegenerateCyclingProblemEnds) {
  const Model m = Cycling();
  SimplexRun plain;
  plain.cyclingGuard = false;
  plain.iterationLimit = 2000;
  EXPECT_EQ(Solve(plain, m), kIterating) << "the bare rule should cycle on this problem";

  SimplexRun run;
  ASSERT_EQ(Solve(run, m), kUnbounded);
  EXPECT_GT(run.antiCyclingPivots, 0);
  EXPECT_LT(run.iterations, 50);
  ExpectUnboundedRay(run, m);

  // Bounded by x1 <= 1 (the third row, with its slack) the optimum is L = 1.
  Model bounded = Make(3, 7,
                       {{3, 0, 1},
                        {1, 1, 0.5},
                        {2, 1, 0.5},
                        {3, 1, 1},
                        {4, 1, -10},
                        {1, 2, -5.5},
                        {2, 2, -1.5},
                        {4, 2, 57},
                        {1, 3, -2.5},
                        {2, 3, -0.5},
                        {4, 3, 9},
                        {1, 4, 9},
                        {2, 4, 1},
                        {4, 4, 24},
                        {1, 5, 1},
                        {2, 6, 1},
                        {3, 7, 1}});
  SimplexRun run2;
  ASSERT_EQ(Solve(run2, bounded), kOptimal);
  EXPECT_NEAR(run2.L(), 1, 1e-9);
  ExpectOptimalCertificate(run2, bounded);
}

// --- big files ------------------------------------------------------------------------

// A dense random problem (about 1 MB for 20 x 1500).
Model BigDense(int M, int N, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> coef(1, 9), obj(1, 20);
  Model m;
  m.M = M;
  m.NT = N + M;
  for (int i = 1; i <= M; ++i) {
    long sum = 0;
    for (int j = 1; j <= N; ++j) {
      const int a = coef(rng);
      m.Set(i, j, a);
      sum += a;
    }
    m.Set(i, 0, static_cast<double>(sum));
    m.Set(i, N + i, 1);
  }
  for (int j = 1; j <= N; ++j) m.Set(M + 1, j, -obj(rng));
  return m;
}

void ExpectSameRun(const SimplexRun& a, const SimplexRun& b) {
  ASSERT_EQ(a.status, b.status);
  EXPECT_EQ(a.iterations, b.iterations);
  EXPECT_EQ(a.antiCyclingPivots, b.antiCyclingPivots);
  EXPECT_EQ(a.enteringColumn, b.enteringColumn);
  for (int h = 1; h <= a.M + 2; ++h) {
    EXPECT_EQ(a.Basis[h], b.Basis[h]) << h;
    EXPECT_EQ(a.value[h], b.value[h]) << h;  // bit for bit
    for (int k = 1; k <= a.M + 2; ++k) EXPECT_EQ(a.inverse[h][k], b.inverse[h][k]) << h << "," << k;
  }
}

TEST_F(InTempDir, FaultDeepInABigFileIsReportedWithItsLine) {
  std::string text = BigDense(20, 2000, 9).Text();
  const size_t at = text.find("\r\n", text.size() * 2 / 3) + 2;
  text.insert(at, "1 x 5\r\n");
  WriteFile("SIMPL.ISX", text);
  const int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
  for (bool parallel : {true, false}) {
    SimplexRun run;
    run.parallelPricing = parallel;
    run.poolFrom = 0;
    try {
      SimplexSolve(run, "SIMPL.ISX", kEps);
      ADD_FAILURE() << "no error";
    } catch (const files::FormatError& e) {
      EXPECT_EQ(e.line, line) << parallel;
    }
  }
}

// --- random problems ----------------------------------------------------------------

// Random equality problems with slack and surplus columns, a few zero right-hand
// sides, repeated rows and integer-valued data (lots of ties and degeneracy).
Model RandomModel(std::mt19937& rng) {
  std::uniform_int_distribution<int> rows(1, 6), cols(1, 8), coef(-3, 4), rhs(0, 6), pct(0, 99);
  Model m;
  const int M = rows(rng), N = cols(rng);
  m.M = M;
  int nt = N;
  std::vector<int> kind(M + 1);
  for (int i = 1; i <= M; ++i) kind[i] = pct(rng) % 3;  // 0 equation, 1 "<=", 2 ">="
  for (int i = 1; i <= M; ++i) {
    if (i > 1 && pct(rng) < 15) {  // a copy of an earlier row
      const int src = 1 + pct(rng) % (i - 1);
      for (int j = 0; j <= N; ++j)
        if (m.At(src, j) != 0) m.Set(i, j, m.At(src, j));
      kind[i] = kind[src] == 0 ? 0 : kind[i];
      continue;
    }
    if (pct(rng) < 70) m.Set(i, 0, pct(rng) < 20 ? 0 : rhs(rng));
    for (int j = 1; j <= N; ++j)
      if (pct(rng) < 60) m.Set(i, j, coef(rng));
  }
  for (int j = 1; j <= N; ++j)
    if (pct(rng) < 80) m.Set(M + 1, j, coef(rng));
  for (int i = 1; i <= M; ++i)
    if (kind[i]) m.Set(i, ++nt, kind[i] == 1 ? 1 : -1);
  m.NT = nt;
  return m;
}

TEST_F(InTempDir, RandomProblemsCarryCertificates) {
  std::mt19937 rng(20261222);
  int seen[5] = {};
  for (int n = 0; n < 600; ++n) {
    const Model m = RandomModel(rng);
    SimplexRun run;
    const int16_t st = Solve(run, m);
    ASSERT_GE(st, kInfeasible);
    ++seen[st];
    SCOPED_TRACE("problem " + std::to_string(n) + "\n" + m.Text());
    if (st == kOptimal)
      ExpectOptimalCertificate(run, m);
    else if (st == kUnbounded)
      ExpectUnboundedRay(run, m);
    else
      ExpectFarkasRay(run, m);
    if (HasFailure()) break;
  }
  // The generator must exercise all three outcomes.
  EXPECT_GT(seen[kInfeasible], 10);
  EXPECT_GT(seen[kUnbounded], 10);
  EXPECT_GT(seen[kOptimal], 10);
}

// --- the layouts of the columns in memory, and the pool ------------------------------

// Every layout, with and without the pool of threads, makes the pivots of the plain
// dot product over dense columns (the way of reading the file column by column),
// bit for bit: basis, values, inverse, counters, the entering column.
TEST_F(InTempDir, EveryLayoutAndThePoolGiveThePlainPivots) {
  std::vector<std::pair<std::string, Model>> problems;
  std::mt19937 rng(20261225);
  for (int n = 0; n < 150; ++n) problems.push_back({"random " + std::to_string(n), RandomModel(rng)});
  problems.push_back({"cycling", Cycling()});
  Model padded = Cycling();  // with 30000 columns that never price out
  for (int j = 7; j < 7 + 30000; ++j) padded.Set(3, j, 1);
  padded.NT = 6 + 30000;
  problems.push_back({"cycling, padded", padded});
  problems.push_back({"dense 20 x 1500", BigDense(20, 1500, 5)});
  Model sparse = BigDense(30, 3000, 7);  // about 3 % of the coefficients kept
  std::mt19937 drop(3);
  for (auto it = sparse.a.begin(); it != sparse.a.end();) {
    const auto [col, row] = it->first;
    const bool keep = col == 0 || row > sparse.M || col > 3000 || (drop() % 32 == 0) || (col % 30) + 1 == row;
    it = keep ? std::next(it) : sparse.a.erase(it);
  }
  problems.push_back({"sparse 30 x 3000", sparse});

  struct Way {
    const char* name;
    PricingLayout layout;
    bool pool;
  };
  const Way ways[] = {{"dense", PricingLayout::Dense, false},
                      {"sparse", PricingLayout::Sparse, false},
                      {"auto", PricingLayout::Auto, false},
                      {"dense, pool", PricingLayout::Dense, true},
                      {"sparse, pool", PricingLayout::Sparse, true}};
  const bool threads = std::thread::hardware_concurrency() > 1;
  int anti = 0, n = 0;
  for (const auto& [name, m] : problems) {
    SCOPED_TRACE(name);
    const bool withPool = n++ % 5 == 0 || name.rfind("random", 0) != 0;  // threads cost: not on every small one
    SimplexRun plain;
    plain.pricingLayout = PricingLayout::PerColumn;
    plain.parallelPricing = false;
    Solve(plain, m);
    anti += plain.antiCyclingPivots > 0;
    for (const Way& w : ways) {
      if (w.pool && !withPool) continue;
      SCOPED_TRACE(w.name);
      SimplexRun run;
      run.pricingLayout = w.layout;
      run.parallelPricing = w.pool;
      run.poolFrom = 0;
      SimplexSolve(run, "SIMPL.ISX", kEps);
      ExpectSameRun(run, plain);
      EXPECT_EQ(run.pricingPasses, plain.pricingPasses);
      if (w.pool && threads) {
        EXPECT_EQ(run.pooledPasses, run.pricingPasses);
      } else if (!w.pool) {
        EXPECT_EQ(run.pooledPasses, 0);
      }
    }
    if (HasFailure()) break;
  }
  EXPECT_GE(anti, 2);  // the anti-cycling rule was met (the cycling problems at least)
}

// The pool is used from its threshold on, unless it is switched off.
TEST_F(InTempDir, PoolOnlyFromItsThreshold) {
  WriteFile("SIMPL.ISX", BigDense(20, 1500, 5).Text());
  for (const auto& [from, parallel, used] : {std::tuple{kPoolPassSize, true, false}, std::tuple{size_t{1}, true, true},
                                             std::tuple{size_t{1}, false, false}}) {
    SimplexRun run;
    run.poolFrom = from;
    run.parallelPricing = parallel;
    ASSERT_EQ(SimplexSolve(run, "SIMPL.ISX", kEps), kOptimal);
    EXPECT_EQ(run.pooledPasses > 0, used && std::thread::hardware_concurrency() > 1) << from << " " << parallel;
  }
}

// The image gives back each column exactly as the reader does (elements given
// twice, rows in any order, negative zeros, empty columns, the objective row),
// and prices each column as the plain dot product does: the same value for a
// finite price row and finite columns, the same bits where inf or NaN is met.
void ColumnsAndPricesAreTheReadersOwn(const std::string& extra) {
  const std::string text =
      "3\r\n9\r\n1 0 4\r\n3 0 2\r\n"
      "2 1 5\r\n1 1 -1.5\r\n2 1 7\r\n4 1 -3\r\n"  // column 1: row 2 given twice
      "1 3 -0\r\n3 3 0\r\n"                       // column 3: a negative zero and a zero
      "3 4 1E-300\r\n1 4 -2.5E+200\r\n4 4 6\r\n"
      "4 6 -1\r\n"   // column 6: the objective row only
      "2 8 1\r\n" +  // columns 2, 5, 7: empty
      extra;
  const int M = 3, NT = 9;
  std::vector<std::vector<double>> want(NT + 1, std::vector<double>(M + 3, 0.0));
  {
    auto r = SimplexReader::FromText(text);
    std::vector<double> v(M + 3, 0.0);
    r.ReadColumn(0, M, v);
    for (int j = 1; j <= NT; ++j) r.ReadColumn(j, M, want[j]);
  }
  const double inf = std::numeric_limits<double>::infinity();
  const std::vector<std::vector<double>> prices = {{0, 1, 0.5, -2, 3, 1},
                                                   {0, 0, 0, 0, 1, 0},
                                                   {0, -1e-300, 1e300, 7, 0, 2},
                                                   {0, 1, inf, 0, 1, 1},
                                                   {0, std::nan(""), 0, 1, 0, 1}};
  for (PricingLayout layout : {PricingLayout::Dense, PricingLayout::Sparse, PricingLayout::PerColumn}) {
    SCOPED_TRACE(static_cast<int>(layout));
    auto r = SimplexReader::FromText(text);
    std::vector<double> work(M + 3, 0.0);
    pricing::ColumnImage image;
    image.Load(SimplexProblem::Read(r), layout, work);
    ASSERT_EQ(image.NT(), NT);
    for (int j = 1; j <= NT; ++j) {
      std::vector<double> got(M + 3, 12345.0);
      image.Column(j, got.data());
      for (int h = 1; h <= M + 2; ++h)
        EXPECT_EQ(std::memcmp(&got[h], &want[j][h], sizeof(double)), 0) << j << "," << h << " " << got[h];
    }
    for (const auto& p : prices) {
      for (int R : {M + 1, M + 2}) {
        std::vector<double> d(NT, 99.0);
        image.Price(p.data(), R, d.data(), 1, NT + 1);
        bool finite = extra.empty();
        for (int h = 1; h <= R; ++h) finite = finite && std::isfinite(p[h]);
        for (int j = 1; j <= NT; ++j) {
          double s = 0;
          for (int h = 1; h <= R; ++h) s += p[h] * want[j][h];
          if (finite) {
            EXPECT_EQ(d[j - 1], s) << j;
          } else {
            EXPECT_EQ(std::memcmp(&d[j - 1], &s, sizeof s), 0) << j << " " << d[j - 1] << " " << s;
          }
        }
      }
    }
  }
}

TEST(ColumnImage, ColumnsAndPricesAreTheReadersOwn) {
  for (const std::string extra : {"", "3 9 1E+400\r\n"}) {  // column 9: empty, or holding inf
    SCOPED_TRACE(extra);
    ColumnsAndPricesAreTheReadersOwn(extra);
  }
}

// On random reals, where any other order of the products gives other bits: the
// reduced costs of every layout, over the whole row or in stretches of columns (as
// the pool's shares take them), are the plain sums, bit for bit.
TEST(ColumnImage, PricesAreThePlainSumsInTheirOrder) {
  std::mt19937 rng(77);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  const int M = 20, NT = 60;
  std::string text = std::to_string(M) + "\n" + std::to_string(NT) + "\n";
  for (int j = 1; j <= NT; ++j)
    for (int i = 1; i <= M + 1; ++i)
      if (rng() % 3 != 0) text += std::to_string(i) + " " + std::to_string(j) + " " + ExactReal(u(rng) * 1000) + "\n";
  std::vector<std::vector<double>> cols(NT + 1, std::vector<double>(M + 3, 0.0));
  auto r = SimplexReader::FromText(text);
  for (int j = 1; j <= NT; ++j) r.ReadColumn(j, M, cols[j]);
  std::vector<double> p(M + 3);
  for (double& x : p) x = u(rng);
  for (PricingLayout layout : {PricingLayout::Dense, PricingLayout::Sparse, PricingLayout::PerColumn}) {
    auto f = SimplexReader::FromText(text);
    std::vector<double> work(M + 3, 0.0);
    pricing::ColumnImage image;
    image.Load(SimplexProblem::Read(f), layout, work);
    for (int R : {M + 1, M + 2}) {
      std::vector<double> whole(NT), parts(NT);
      image.Price(p.data(), R, whole.data(), 1, NT + 1);
      // The stretches from the last one back: a stretch that wrote past its end
      // would spoil the one after it.
      for (int from = 1 + (NT - 1) / 17 * 17; from >= 1; from -= 17)
        image.Price(p.data(), R, parts.data(), from, std::min(from + 17, NT + 1));
      for (int j = 1; j <= NT; ++j) {
        double s = 0;
        for (int h = 1; h <= R; ++h) s += p[h] * cols[j][h];
        EXPECT_EQ(whole[j - 1], s) << static_cast<int>(layout) << " " << R << " " << j;
        EXPECT_EQ(parts[j - 1], s) << static_cast<int>(layout) << " " << R << " " << j;
      }
    }
  }
}

// --- the reader ---------------------------------------------------------------------

TEST(Reader, ColumnsWithPhaseOneEntry) {
  // CR LF and LF, blanks before numbers, extra text after the value, an integer
  // value, duplicated element, a column without elements.
  auto r = SimplexReader::FromText("2 \r\n3\n 1 0 5\r\n2 0 1.5E+00 tail\n1 1 -2\n2 1 3\n2 1 4\n1 3 7.25\n");
  std::vector<double> v(10, 99.0);
  EXPECT_EQ(r.M(), 2);
  EXPECT_EQ(r.NT(), 3);
  r.ReadColumn(0, 2, v);
  EXPECT_EQ((std::vector<double>{5, 1.5, 0, -6.5}), std::vector<double>(v.begin() + 1, v.begin() + 5));
  r.ReadColumn(1, 2, v);
  EXPECT_EQ((std::vector<double>{-2, 4, 0, -2}), std::vector<double>(v.begin() + 1, v.begin() + 5));
  r.ReadColumn(2, 2, v);
  EXPECT_EQ((std::vector<double>{0, 0, 0, 0}), std::vector<double>(v.begin() + 1, v.begin() + 5));
  EXPECT_FALSE(r.AtEnd());
  r.ReadColumn(3, 2, v);
  EXPECT_EQ(v[1], 7.25);
  EXPECT_TRUE(r.AtEnd());
  r.Rewind(false);
  r.ReadColumn(0, 2, v);
  EXPECT_EQ(v[1], 5);
}

TEST(Reader, NumbersRoundAsStrtod) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> u(-1, 1);
  std::uniform_int_distribution<int> e(-40, 38);
  std::vector<std::string> texts = {
      "1.0000000000E-38", "9.9999999999E+37", "-3.3333333333E-01", "0.1", "123456789012345678901",
      "1.7976931348623157e308", "4.9e-324", "+2", "-0", "7.", ".5",
      // Leading zeros, and more than 19 significant digits on either side of the point.
      "000123.4500", "-0.000000000000000000000012345678901234567890123e5", "12345678901234567890123.45678",
      "98765432109876543210987654321e-30", "0.1234567890123456789012345",
      // 1E-10000 times 1E+100005: beyond every real, however long the exponent; an
      // exponent cut off at five digits would make it 1.
      "0." + std::string(9999, '0') + "1e100005", "0." + std::string(9999, '0') + "1e-100005"};
  char buf[64];
  for (int n = 0; n < 3000; ++n) {
    const double x = u(rng) * std::pow(10.0, e(rng));
    const char* fmt = n % 3 == 0 ? "%.10E" : n % 3 == 1 ? "%.17g" : "%.6f";
    std::snprintf(buf, sizeof buf, fmt, x);
    texts.push_back(buf);
  }
  std::vector<double> v(5);
  for (const std::string& t : texts) {
    auto one = SimplexReader::FromText("1\n1\n1 1 " + t + "\n");
    one.ReadColumn(0, 1, v);
    one.ReadColumn(1, 1, v);
    EXPECT_EQ(v[1], std::strtod(t.c_str(), nullptr)) << t;
  }
}

// A line that ReadElementText takes is read by the file's reader with the same I, J
// and A, bit for bit, whichever way the reader goes (its quick way needs the CR LF
// of the writers); a line it refuses the reader refuses too.
TEST(Reader, ElementTextIsReadAsTheFileReadsIt) {
  const std::string longFraction = "0." + std::string(9999, '0') + "1";
  const struct {
    std::string line;
    ElementText::Kind kind;
  } cases[] = {
      {"1 1  2.0000000000E+00", ElementText::Element},
      {"10 9 -3.3333333333E-01", ElementText::Element},
      {"+1 1 .5", ElementText::Element},
      {"1\t1\t2", ElementText::Element},
      {"  3   2   7.25  tail", ElementText::Element},
      {"1 1 1e-400", ElementText::Element},
      {"1 01 2", ElementText::Element},
      {"1 0 -0", ElementText::Element},
      {"1 1 123456789012345678901", ElementText::Element},
      {"1 1 0.30000000000000000000001", ElementText::Element},
      {"1 1 1.7976931348623157e308", ElementText::Element},
      {"1 1 4.9e-324", ElementText::Element},
      {"1 1 1e400", ElementText::Element},  // the reader's inf: the writers refuse it
      {"1 1 " + longFraction + "e100005", ElementText::Element},
      {"1 1 " + longFraction + "e10004", ElementText::Element},
      {"", ElementText::Empty},
      {" \t ", ElementText::Empty},
      {"1 1", ElementText::Malformed},
      {"1 1 x", ElementText::Malformed},
      {"1 1 2x", ElementText::Malformed},
      {"1x 1 2", ElementText::Malformed},
      {"1 1 0x1p1", ElementText::Malformed},
      {"1 1 nan", ElementText::Malformed},
      {"1 1 1.5e+", ElementText::Malformed},
      {"1 1 -", ElementText::Malformed},
      {"1 \v1 2", ElementText::Malformed},
      {"1 1 \f2", ElementText::Malformed},
      {std::string("1 1 2\0 x", 8), ElementText::Malformed},
      {"1 99999999999999999999 2", ElementText::Malformed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const ElementText e = ReadElementText(c.line);
    ASSERT_EQ(e.kind, c.kind);
    for (const char* end : {"\n", "\r\n"}) {
      const std::string text = "9\r\n9\r\n" + c.line + end;
      if (e.kind == ElementText::Malformed) {
        EXPECT_THROW(
            {
              auto r = SimplexReader::FromText(text);
              std::vector<double> v(12);
              for (int j = 0; j <= r.NT(); ++j) r.ReadColumn(j, r.M(), v);
            },
            files::FormatError);
        continue;
      }
      auto r = SimplexReader::FromText(text);
      if (e.kind == ElementText::Empty) {
        EXPECT_TRUE(r.AtEnd());
        continue;
      }
      EXPECT_EQ(r.NextColumn(), e.j);
      std::vector<double> v(12, 99.0);
      for (int j = 0; j <= e.j; ++j) r.ReadColumn(j, 9, v);
      EXPECT_EQ(std::bit_cast<uint64_t>(v[e.i]), std::bit_cast<uint64_t>(e.a)) << v[e.i] << " " << e.a;
      std::istringstream fields(c.line);
      std::string I, J, A;
      fields >> I >> J >> A;
      EXPECT_EQ(std::bit_cast<uint64_t>(e.a), std::bit_cast<uint64_t>(std::strtod(A.c_str(), nullptr)));
    }
  }
}

TEST(Reader, MalformedFilesAreFormatErrors) {
  const char* bad[] = {
      "",                      // no header
      "x\n2\n",                // M not a number
      "0\n2\n",                // no rows
      "1\n\n",                 // NT missing
      "1\n2\n1 0\n",           // element without its value
      "1\n2\n1 0 abc\n",       // value not a number
      "1\n2\n3 1 1\n",         // row beyond M + 1
      "1\n2\n1 3 1\n",         // column beyond NT
      "1\n2\n1 2 1\n1 1 1\n",  // columns out of order
      "1\n2\n1 1 1.5.5\n",     // not one number
  };
  for (const char* t : bad) {
    EXPECT_THROW(
        {
          auto r = SimplexReader::FromText(t);
          std::vector<double> v(10);
          for (int j = 0; j <= r.NT(); ++j) r.ReadColumn(j, r.M(), v);
        },
        files::FormatError)
        << t;
  }
}

TEST_F(InTempDir, MissingFileAndCapacity) {
  SimplexRun run;
  EXPECT_THROW(SimplexSolve(run, "SIMPL.ISX", kEps), files::FileError);
  // 39 rows do not fit the game program's tables of 40 (rows + 2 <= 40).
  Model m;
  m.M = 39;
  m.NT = 39;
  for (int i = 1; i <= 39; ++i) m.Set(i, i, 1);
  SimplexRun game(kGameCapacity);
  WriteFile("SIMPL.ISX", m.Text());
  EXPECT_THROW(SimplexSolve(game, "SIMPL.ISX", kEps), CapacityError);
  m.M = 38;
  m.a.erase({39, 39});
  m.NT = 38;
  EXPECT_EQ(Solve(game, m), kOptimal);
}

TEST_F(InTempDir, NamesAreCaseInsensitive) {
  WriteFile("simpl.isx", TwoVariable().Text());
  SimplexRun run;
  EXPECT_EQ(SimplexSolve(run, "SIMPL.ISX", kEps), kOptimal);
}

// --- Gomory cuts --------------------------------------------------------------------

// max x1 with x1 + s = b, x1 integer.
Model OneInteger(double b) { return Make(1, 2, {{1, 0, b}, {1, 1, 1}, {2, 1, -1}, {1, 2, 1}}); }

TEST_F(InTempDir, FractionalityUsesTheHundredthTolerance) {
  {
    SimplexRun run;
    ASSERT_EQ(Solve(run, OneInteger(2.995)), kOptimal);
    CutProblem pb{.MT = 1, .NT = 2, .N0 = 2, .integers = {1}};
    EXPECT_EQ(GomoryCut(run, pb), kNoCut);
    EXPECT_EQ(pb.MT, 1);
    EXPECT_TRUE(run.HasInverse()) << "no cut: the basis stays for the results";
  }
  {
    SimplexRun run;
    ASSERT_EQ(Solve(run, OneInteger(2.98)), kOptimal);
    CutProblem pb{.MT = 1, .NT = 2, .N0 = 2, .integers = {1}};
    ASSERT_EQ(GomoryCut(run, pb), kCutAdded);
    EXPECT_EQ(pb.MT, 2);
    EXPECT_EQ(pb.NT, 3);
    // x1 + s = 2.98 in basis coordinates, the cut 0.98... s >= 0.98 (f0 = 0.98, the
    // slack's coefficient 1), its surplus column 3.
    const Model cut = ParseModel(ReadFile("SIMPL.ISX"));
    EXPECT_NEAR(cut.At(2, 0), 0.98, 1e-9);
    EXPECT_DOUBLE_EQ(cut.At(2, 1), 0);
    EXPECT_DOUBLE_EQ(cut.At(2, 2), 1);
    EXPECT_DOUBLE_EQ(cut.At(2, 3), -1);
    EXPECT_FALSE(fs::exists("S.ISX"));
    ASSERT_EQ(SimplexSolve(run, "SIMPL.ISX", kEps), kOptimal);
    EXPECT_NEAR(run.ColumnValue(1), 2, 1e-9);
    EXPECT_EQ(GomoryCut(run, pb), kNoCut);
  }
}

TEST_F(InTempDir, CutComesFromTheLargestFraction) {
  // max x1 + x2, x1 + s1 = 1.5, x2 + s2 = 2.75: the cut is taken from x2's row.
  SimplexRun run;
  ASSERT_EQ(
      Solve(run, Make(2, 4,
                      {{1, 0, 1.5}, {2, 0, 2.75}, {1, 1, 1}, {3, 1, -1}, {2, 2, 1}, {3, 2, -1}, {1, 3, 1}, {2, 4, 1}})),
      kOptimal);
  CutProblem pb{.MT = 2, .NT = 4, .N0 = 4, .integers = {2, 1}};
  ASSERT_EQ(GomoryCut(run, pb), kCutAdded);
  const Model cut = ParseModel(ReadFile("SIMPL.ISX"));
  EXPECT_EQ(cut.M, 3);
  EXPECT_EQ(cut.NT, 5);
  EXPECT_NEAR(cut.At(3, 0), 0.75, 1e-9);
  EXPECT_DOUBLE_EQ(cut.At(3, 4), 1);  // s2 >= 0.75, i.e. x2 <= 2
  EXPECT_DOUBLE_EQ(cut.At(3, 3), 0);
  EXPECT_DOUBLE_EQ(cut.At(3, 5), -1);
  EXPECT_DOUBLE_EQ(cut.At(4, 1), -1);  // the objective keeps its coefficients
}

TEST_F(InTempDir, NonBindingEarlierCutIsDroppedAndColumnsRenumbered) {
  // x1 + s1 + y = 1.5, x1 - t = 0.5, max x1, x1 integer; t (column 3) stands for the
  // surplus of an earlier cut (N0 = 2) and ends basic, y (column 4) comes after it.
  Model m = Make(2, 4, {{1, 0, 1.5}, {2, 0, 0.5}, {1, 1, 1}, {2, 1, 1}, {3, 1, -1}, {1, 2, 1}, {2, 3, -1}, {1, 4, 1}});
  SimplexRun run;
  ASSERT_EQ(Solve(run, m), kOptimal);
  ASSERT_EQ(run.Basis[1], 3);
  ASSERT_EQ(run.Basis[2], 1);
  CutProblem pb{.MT = 2, .NT = 4, .N0 = 2, .integers = {1}};
  ASSERT_EQ(GomoryCut(run, pb), kCutAdded);
  EXPECT_EQ(pb.MT, 2);
  EXPECT_EQ(pb.NT, 4);
  EXPECT_FALSE(run.HasInverse());
  EXPECT_EQ(ReadFile("SIMPL.ISX"),
            "2\r\n4\r\n"
            "1 0  1.5000000000E+00\r\n"
            "2 0  5.0000000000E-01\r\n"
            "1 1  1.0000000000E+00\r\n"
            "3 1 -1.0000000000E+00\r\n"
            "1 2  1.0000000000E+00\r\n"
            "2 2  1.0000000000E+00\r\n"
            "1 3  1.0000000000E+00\r\n"
            "2 3  1.0000000000E+00\r\n"
            "2 4 -1\r\n");
  ASSERT_EQ(SimplexSolve(run, "SIMPL.ISX", kEps), kOptimal);
  EXPECT_NEAR(run.L(), 1, 1e-9);
}

TEST_F(InTempDir, CutCarriesTheObjectiveConstant) {
  // max 10 + x1, x1 + s = 2.5, x1 integer: the optimum 12 keeps the constant.
  Model m = OneInteger(2.5);
  m.Set(2, 0, 10);
  SimplexRun run;
  ASSERT_EQ(Solve(run, m), kOptimal);
  EXPECT_DOUBLE_EQ(run.L(), 12.5);
  CutProblem pb{.MT = 1, .NT = 2, .N0 = 2, .integers = {1}};
  ASSERT_EQ(GomoryCut(run, pb), kCutAdded);
  ASSERT_EQ(SimplexSolve(run, "SIMPL.ISX", kEps), kOptimal);
  EXPECT_NEAR(run.L(), 12, 1e-9);
}

// n rows x_i + s_i = b_i; x_1 .. x_n integer.
Model Diagonal(int n, double b1) {
  Model m;
  m.M = n;
  m.NT = 2 * n;
  for (int i = 1; i <= n; ++i) {
    m.Set(i, 0, i == 1 ? b1 : 1);
    m.Set(i, i, 1);
    m.Set(n + 1, i, -1);
    m.Set(i, n + i, 1);
  }
  return m;
}

TEST_F(InTempDir, CapacityIsCheckedOnlyWhenACutIsNeeded) {
  std::vector<int> all;
  for (int i = 1; i <= 73; ++i) all.push_back(i);
  {
    SimplexRun run;
    ASSERT_EQ(Solve(run, Diagonal(73, 3)), kOptimal);
    CutProblem pb{.MT = 73, .NT = 146, .N0 = 146, .integers = all};
    EXPECT_EQ(GomoryCut(run, pb), kNoCut);
  }
  {
    SimplexRun run;
    ASSERT_EQ(Solve(run, Diagonal(73, 3.5)), kOptimal);
    CutProblem pb{.MT = 73, .NT = 146, .N0 = 146, .integers = all};
    EXPECT_EQ(GomoryCut(run, pb), kCapacityFull);
    EXPECT_FALSE(fs::exists("S.ISX"));
  }
  {
    SimplexRun run;
    ASSERT_EQ(Solve(run, Diagonal(72, 3.5)), kOptimal);
    CutProblem pb{.MT = 72, .NT = 144, .N0 = 144, .integers = all};
    EXPECT_EQ(GomoryCut(run, pb), kCutAdded);
    EXPECT_EQ(pb.MT, 73);
  }
  {
    // The standalone edition's tables of 70 hold 68 rows.
    SimplexRun run(kPlanikaCapacity);
    ASSERT_EQ(Solve(run, Diagonal(68, 3.5)), kOptimal);
    CutProblem pb{.MT = 68, .NT = 136, .N0 = 136, .integers = all};
    EXPECT_EQ(GomoryCut(run, pb), kCapacityFull);
  }
}

TEST_F(InTempDir, FailedRewriteKeepsTheSimplexFile) {
  SimplexRun run;
  const std::string original = OneInteger(2.5).Text();
  WriteFile("SIMPL.ISX", original);
  ASSERT_EQ(SimplexSolve(run, "SIMPL.ISX", kEps), kOptimal);
  files::SetFaultHook([](std::string_view op, std::string_view) { return op == "rename"; });
  CutProblem pb{.MT = 1, .NT = 2, .N0 = 2, .integers = {1}};
  EXPECT_THROW(GomoryCut(run, pb), files::FileError);
  files::SetFaultHook(nullptr);
  EXPECT_FALSE(fs::exists("S.ISX"));
}

// Branch-free check of the whole loop on random small integer problems: the cut
// loop ends integral and never above the continuous optimum.
TEST_F(InTempDir, CutLoopReachesIntegralPoints) {
  std::mt19937 rng(99);
  std::uniform_int_distribution<int> coef(1, 9), rhs(5, 40);
  int solved = 0;
  for (int n = 0; n < 40; ++n) {
    // max c x, A x <= b, A >= 1 (bounded), two or three integer variables.
    const int M = 2 + n % 2, N = 2 + n % 3;
    Model m;
    m.M = M;
    m.NT = N + M;
    for (int i = 1; i <= M; ++i) {
      m.Set(i, 0, rhs(rng) + 0.5);
      for (int j = 1; j <= N; ++j) m.Set(i, j, coef(rng));
      m.Set(i, N + i, 1);
    }
    for (int j = 1; j <= N; ++j) m.Set(M + 1, j, -coef(rng));
    std::vector<int> ints;
    for (int j = 1; j <= N; ++j) ints.push_back(j);
    SimplexRun run;
    ASSERT_EQ(Solve(run, m), kOptimal);
    const double relaxed = run.L();
    CutProblem pb{.MT = M, .NT = N + M, .N0 = N + M, .integers = ints};
    int added = kCutAdded, passes = 0;
    int16_t st = kOptimal;
    while (passes < 60) {
      added = GomoryCut(run, pb);
      if (added != kCutAdded) break;
      ++passes;
      st = SimplexSolve(run, "SIMPL.ISX", kEps);
      if (st != kOptimal) break;
    }
    if (added == kNoCut && st == kOptimal) {
      ++solved;
      EXPECT_LE(run.L(), relaxed + 1e-6);
      // Integral within the tolerance and feasible for the original rows.
      std::vector<double> x(N + 1);
      for (int j = 1; j <= N; ++j) {
        x[j] = run.ColumnValue(j);
        EXPECT_NEAR(x[j], std::round(x[j]), 0.01);
        x[j] = std::round(x[j]);
      }
      for (int i = 1; i <= M; ++i) {
        double s = 0;
        for (int j = 1; j <= N; ++j) s += m.At(i, j) * x[j];
        EXPECT_LE(s, m.At(i, 0) + 1e-6) << "row " << i;
      }
    }
    fs::remove("SIMPL.ISX");
  }
  EXPECT_GT(solved, 20);
}

}  // namespace

// --- safeguards: huge numbers, the pivot limit, the interrupt, exact writing -------

namespace {

TEST_F(InTempDir, HugeObjectiveCoefficientIsSolvedAndCut) {
  // max 1E+30 x1 + x2, 2x1 + x2 <= 7.5, x1 + 3x2 <= 9, x1 integer: the rounding noise
  // of 1E+30 is far above eps, and must not price columns in for ever.
  const Model m = Make(2, 4,
                       {{1, 0, 7.5},
                        {2, 0, 9},
                        {1, 1, 2},
                        {2, 1, 1},
                        {3, 1, -1e30},
                        {1, 2, 1},
                        {2, 2, 3},
                        {3, 2, -1},
                        {1, 3, 1},
                        {2, 4, 1}});
  SimplexRun run;
  ASSERT_EQ(Solve(run, m), kOptimal);
  EXPECT_DOUBLE_EQ(run.ColumnValue(1), 3.75);
  CutProblem pb{.MT = 2, .NT = 4, .N0 = 4, .integers = {1}};
  int passes = 0;
  while (GomoryCut(run, pb) == kCutAdded && passes < 10) {
    ++passes;
    ASSERT_EQ(SimplexSolve(run, "SIMPL.ISX", kEps), kOptimal);
  }
  EXPECT_NEAR(run.ColumnValue(1), 3, 0.01);
  EXPECT_NEAR(run.ColumnValue(2), 1.5, 1e-6);
  EXPECT_LT(passes, 10);
}

TEST_F(InTempDir, PivotLimitAndInterruptEndTheSolve) {
  {
    SimplexRun run;
    run.pivotLimit = 1;  // the problem needs two pivots
    EXPECT_EQ(Solve(run, TwoVariable()), kStalled);
    EXPECT_EQ(run.iterations, 1);
  }
  {
    SimplexRun run;
    int asked = 0;
    run.interruptEveryMs = 0;
    run.interrupt = [&] { return ++asked == 1; };
    EXPECT_EQ(Solve(run, TwoVariable()), kIterating);
    EXPECT_TRUE(run.interrupted);
    EXPECT_EQ(run.iterations, 1);
  }
  {
    SimplexRun run;  // never asked without an interrupt: the solve ends as always
    EXPECT_EQ(Solve(run, TwoVariable()), kOptimal);
    EXPECT_FALSE(run.interrupted);
  }
}

TEST(ExactReal, ReadsBackAsTheSameDouble) {
  struct Case {
    double x;
    const char* text;  // nullptr: only the round trip is checked
  } cases[] = {{1.5, " 1.5000000000E+00"},
               {-2, "-2.0000000000E+00"},
               {0, " 0.0000000000E+00"},
               {0.1 + 0.2, " 3.0000000000000004E-01"},
               {-1.0 / 3, nullptr},
               {1e-300, nullptr},
               {7e30, nullptr}};
  for (const Case& c : cases) {
    const std::string s = ExactReal(c.x);
    EXPECT_EQ(std::strtod(s.c_str(), nullptr), c.x) << s;
    if (c.text) {
      EXPECT_EQ(s, c.text);
    }
  }
}

TEST_F(InTempDir, CutCoefficientsAreRoundedToWeaken) {
  // x1 - 0.7 y + s = 2.3 with y continuous, max x1 - 10 y, x1 integer: the cut is
  // 0.7 f0 / (1 - f0) y + s >= f0 with f0 = 2.3 - 2, whose coefficient of y is not
  // a double. The written coefficient may not be below it, the right-hand side
  // not above f0.
  const Model m = Make(1, 3, {{1, 0, 2.3}, {1, 1, 1}, {2, 1, -1}, {1, 2, -0.7}, {2, 2, 10}, {1, 3, 1}});
  SimplexRun run;
  ASSERT_EQ(Solve(run, m), kOptimal);
  ASSERT_EQ(run.Basis[1], 1);
  CutProblem pb{.MT = 1, .NT = 3, .N0 = 3, .integers = {1}};
  ASSERT_EQ(GomoryCut(run, pb), kCutAdded);
  const Model cut = ParseModel(ReadFile("SIMPL.ISX"));
#if defined(__SIZEOF_FLOAT128__)
  using Wide = __float128;
#else
  using Wide = long double;
#endif
  const Wide f0 = static_cast<Wide>(2.3) - 2;
  const Wide a = 0.7;
  EXPECT_GE(static_cast<Wide>(cut.At(2, 2)), a * f0 / (1 - f0));
  EXPECT_LE(static_cast<Wide>(cut.At(2, 0)), f0);
  EXPECT_EQ(cut.At(2, 3), 1);  // the slack: continuous, coefficient 1
  EXPECT_EQ(cut.At(2, 4), -1);
}

}  // namespace
