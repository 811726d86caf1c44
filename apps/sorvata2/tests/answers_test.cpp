// Inputs that once drew a false verdict, value or "exact" line from the suite, run
// through the command line as a user runs them, each with the outcome it must have.
// Badly scaled rows, values near integers, a game shifted by a million, a queue at
// a load far beyond its channels, a number beyond the file's range, a results name
// that cannot be written, two spellings of one source file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"

namespace {

using testsupport::Crlf;
using testsupport::ReadFile;
using testsupport::SplitLines;
using testsupport::WriteFile;

class Answers : public testsupport::ExecutableTestOf<"sorvata2"> {
 protected:
  testsupport::CommandRun Run(const std::vector<std::string>& args) { return testsupport::RunCommand(exe_, args); }
};

// The number after `tag` on the first line of `text` that holds it; none when no line does.
std::optional<double> NumberAfter(const std::string& text, const std::string& tag) {
  for (const std::string& line : SplitLines(text)) {
    const size_t at = line.find(tag);
    if (at != std::string::npos) return std::strtod(line.c_str() + at + tag.size(), nullptr);
  }
  return std::nullopt;
}

bool Near(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

// An LP source: the counts, the integer list, the elements (the objective row holds -c).
std::string LpSource(int Mm, int Mb, int N, const std::vector<int>& SI, const std::vector<std::string>& elements) {
  std::vector<std::string> lines = {std::to_string(Mm), std::to_string(Mb), std::to_string(N),
                                    std::to_string(SI.size())};
  for (int s : SI) lines.push_back(std::to_string(s));
  lines.insert(lines.end(), elements.begin(), elements.end());
  return Crlf(lines);
}

// Every LP verdict and value of the table: the results file's status, L, and the
// variables named (X[j] as written, integers without exponent).
TEST_F(Answers, LpVerdictsAndValuesAreTrue) {
  struct Row {
    const char* name;
    std::string source;
    int exitStatus;
    int status;                                     // line 1 of the results file
    std::optional<double> L;                        // the value of L written
    std::vector<std::pair<std::string, double>> X;  // "X[j]=" and its value
  };
  const Row kRows[] = {
      // max x2, 1000000 x1 + x2 <= 1.
      {"tiny_pivot_is_not_unbounded",
       LpSource(1, 0, 2, {}, {"1 0 1", "1 1 1000000", "1 2 1", "2 2 -1"}),
       0,
       4,
       1.0,
       {{"X[2]=", 1.0}}},
      // The same plus x1 + x2 <= 5, max x1 + x2.
      {"tiny_pivot_keeps_row_one",
       LpSource(2, 0, 2, {}, {"1 0 1", "2 0 5", "1 1 1000000", "2 1 1", "3 1 -1", "1 2 1", "2 2 1", "3 2 -1"}),
       0,
       4,
       1.0,
       {{"X[2]=", 1.0}}},
      // min x1, 0.000001 x1 >= 1.
      {"tiny_coefficient_is_not_infeasible",
       LpSource(0, 1, 1, {}, {"1 0 1", "1 1 0.000001", "2 1 1"}),
       0,
       4,
       -1000000.0,
       {{"X[1]=", 1000000.0}}},
      // max x1 + x2; x1 + x2 <= 1E+11, x1 <= 0.5, x1 >= 1.
      {"big_row_does_not_hide_a_contradiction",
       LpSource(2, 1, 2, {}, {"1 0 1E+11", "2 0 0.5", "3 0 1", "1 1 1", "2 1 1", "3 1 1", "4 1 -1", "1 2 1", "4 2 -1"}),
       1,
       2,
       std::nullopt,
       {}},
      // max x1; x1 - x2 = 0.5, both integer: the continuous problem is unbounded, and
      // no integer point exists, so the integer problem is not called unbounded.
      {"unbounded_relaxation_without_an_integer_point",
       LpSource(1, 1, 2, {1, 2}, {"1 0 0.5", "2 0 0.5", "1 1 1", "2 1 1", "3 1 -1", "1 2 -1", "2 2 -1"}),
       1,
       6,
       std::nullopt,
       {}},
      // max x1, 200 x1 <= 599, x1 integer: 2.995 rounded to 3 breaks the row.
      {"rounded_integer_must_fit_the_row",
       LpSource(1, 0, 1, {1}, {"1 0 599", "1 1 200", "2 1 -1"}),
       0,
       4,
       2.0,
       {{"X[1]=", 2.0}}},
      // max x1 + x2, x1 <= 200.0063, x2 <= 0.00364: continuous values are not rounded.
      {"continuous_values_keep_their_digits",
       LpSource(2, 0, 2, {}, {"1 0 200.0063", "2 0 0.00364", "1 1 1", "3 1 -1", "2 2 1", "3 2 -1"}),
       0,
       4,
       200.00994,
       {{"X[1]=", 200.0063}, {"X[2]=", 0.00364}}},
  };
  for (const Row& row : kRows) {
    SCOPED_TRACE(row.name);
    WriteFile("task.isx", row.source);
    const testsupport::CommandRun r = Run({"solve", "lp", "task"});
    EXPECT_TRUE(r.exit.exited);
    EXPECT_EQ(r.exit.status, row.exitStatus) << r.out << r.err;
    const std::string rez = ReadFile("task.rez");
    EXPECT_EQ(NumberAfter(rez, "        -1  ").value_or(-1), row.status) << rez << r.err;
    if (row.L) {
      const std::optional<double> L = NumberAfter(rez, "  L=");
      EXPECT_TRUE(L && Near(*L, *row.L)) << "L = " << L.value_or(NAN) << "\n" << rez;
    }
    for (const auto& [tag, value] : row.X) {
      const std::optional<double> x = NumberAfter(rez, tag);
      EXPECT_TRUE(x && Near(*x, value)) << tag << " " << x.value_or(NAN) << "\n" << rez;
    }
  }
}

// A knapsack of Todd's family: 15 variables, 0/1, weights 2^19 + 2^(3+j) + 1 against
// half their sum (about 2^22). An answer called optimal is the brute force's, and the
// point written satisfies the knapsack row exactly.
TEST_F(Answers, KnapsackWithHugeWeightsIsNotRoundedIntoTheRow) {
  const int n = 15;
  std::vector<long long> a;
  for (int j = 1; j <= n; ++j) a.push_back((1LL << 19) + (1LL << (3 + j)) + 1);
  long long b = 0;
  for (long long w : a) b += w;
  b /= 2;
  long long best = 0;
  for (long mask = 0; mask < (1L << n); ++mask) {
    long long w = 0;
    for (int j = 0; j < n; ++j)
      if (mask >> j & 1) w += a[j];
    if (w <= b) best = std::max(best, w);
  }
  std::vector<int> SI;
  std::vector<std::string> elements;
  for (int j = 1; j <= n; ++j) {
    SI.push_back(j);
    elements.push_back(std::to_string(j) + " 0 1");
  }
  elements.push_back(std::to_string(n + 1) + " 0 " + std::to_string(b));
  for (int j = 1; j <= n; ++j) {
    const std::string w = std::to_string(a[j - 1]);
    elements.insert(elements.end(), {std::to_string(j) + " " + std::to_string(j) + " 1",
                                     std::to_string(n + 1) + " " + std::to_string(j) + " " + w,
                                     std::to_string(n + 2) + " " + std::to_string(j) + " -" + w});
  }
  WriteFile("todd.isx", LpSource(n + 1, 0, n, SI, elements));
  const testsupport::CommandRun r = Run({"solve", "lp", "todd"});
  EXPECT_EQ(r.exit.status, 0) << r.out << r.err;
  const std::string rez = ReadFile("todd.rez");
  ASSERT_NE(rez.find("        -1  4  (получено "), std::string::npos) << rez;
  long double w = 0;
  for (int j = 1; j <= n; ++j) {
    const std::optional<double> x = NumberAfter(rez, "  X[" + std::to_string(j) + "]=");
    ASSERT_TRUE(x.has_value()) << rez;
    EXPECT_GE(*x, 0) << j;
    EXPECT_LE(*x, 1) << j;
    w += static_cast<long double>(a[j - 1]) * *x;
  }
  // The values are written with 11 digits: the row holds to what they carry.
  EXPECT_LE(w, static_cast<long double>(b) * (1 + 1e-10L)) << rez;
  if (rez.find("оптимальное") != std::string::npos) {
    const std::optional<double> L = NumberAfter(rez, "  L=");
    ASSERT_TRUE(L.has_value()) << rez;
    EXPECT_EQ(*L, static_cast<double>(best)) << rez;
  }
}

// max x1; x1 + x2 <= 22.5, 1E-30 x1 + x2 >= 0, both integer: GLPK's point x1 = 22.5
// is not integral; the suite's 22 is right and is not called a mismatch.
TEST_F(Answers, ExactLineNeverTakesGlpksPointOnTrust) {
  WriteFile("task.isx", LpSource(1, 1, 2, {1, 2}, {"1 0 22.5", "1 1 1", "2 1 1E-30", "3 1 -1", "1 2 1", "2 2 1"}));
  const testsupport::CommandRun r = Run({"solve", "lp", "task", "--exact"});
  EXPECT_EQ(r.exit.status, 0) << r.out << r.err;
  const std::optional<double> L = NumberAfter(ReadFile("task.rez"), "  L=");
  EXPECT_TRUE(L && Near(*L, 22)) << ReadFile("task.rez");
  EXPECT_EQ(r.out.find("L=22.5 ("), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("не совпадает"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("не прошел проверку"), std::string::npos) << r.out;
}

// A value beyond the file's range is refused at its file and line, and nothing is written.
TEST_F(Answers, ValueBeyondTheFilesRangeIsRefusedAtItsLine) {
  WriteFile("task.isx", LpSource(1, 0, 1, {}, {"1 0 1", "1 1 1E+200", "2 1 -1"}));
  const testsupport::CommandRun r = Run({"solve", "lp", "task", "--exact"});
  EXPECT_TRUE(r.exit.exited);
  EXPECT_EQ(r.exit.status, 2) << r.out << r.err;
  EXPECT_NE(r.err.find("task."), std::string::npos) << r.err;
  EXPECT_NE(r.err.find('6'), std::string::npos) << "the line of 1E+200: " << r.err;
  EXPECT_EQ(testsupport::ListDir(), std::vector<std::string>{"task.isx"});
}

// A results name that cannot be written is found before anything is: the log of an
// earlier run stays.
TEST_F(Answers, RefusedSolveLeavesEveryFileAsItWas) {
  WriteFile("plan.isx", LpSource(1, 0, 1, {1}, {"1 0 2.5", "1 1 1", "2 1 -1"}));
  WriteFile("iterativ.txt", "an earlier log\r\n");
  std::filesystem::create_directory("plan.rez");
  const testsupport::CommandRun r = Run({"solve", "lp", "plan"});
  EXPECT_TRUE(r.exit.exited);
  EXPECT_EQ(r.exit.status, 2) << r.out << r.err;
  EXPECT_EQ(ReadFile("iterativ.txt"), "an earlier log\r\n");
  EXPECT_TRUE(std::filesystem::is_directory("plan.rez"));
}

// The source named exactly is the one solved, when a case variant lies beside it.
TEST_F(Answers, TheExactlyNamedSourceIsSolved) {
  WriteFile("plan.isx", LpSource(1, 0, 1, {}, {"1 0 3", "1 1 1", "2 1 -1"}));
  WriteFile("PLAN.ISX", LpSource(1, 0, 1, {}, {"1 0 7", "1 1 1", "2 1 -1"}));
  const testsupport::CommandRun r = Run({"solve", "lp", "plan"});
  EXPECT_EQ(r.exit.status, 0) << r.out << r.err;
  std::string rez;
  for (const std::string& name : testsupport::ListDir())
    if (name.size() == 8 && (name.ends_with(".rez") || name.ends_with(".REZ"))) rez = ReadFile(name);
  const std::optional<double> L = NumberAfter(rez, "  L=");
  ASSERT_TRUE(L.has_value()) << rez;
  EXPECT_TRUE(Near(*L, 3)) << rez;
}

// A game of one column (-1000000; 1): A plays its second row and wins 1.
TEST_F(Answers, ShiftedGameKeepsItsValue) {
  WriteFile("g.isx", Crlf({"2", "1", "-1000000", "1"}));
  const testsupport::CommandRun r = Run({"solve", "games", "g"});
  EXPECT_EQ(r.exit.status, 0) << r.out << r.err;
  const std::string rez = ReadFile("g.rez");
  const std::optional<double> V = NumberAfter(rez, "V = "), P2 = NumberAfter(rez, "P[2] = "),
                              Q1 = NumberAfter(rez, "Q[1] = ");
  ASSERT_TRUE(V && P2 && Q1) << rez;
  EXPECT_TRUE(Near(*V, 1)) << rez;
  EXPECT_TRUE(Near(*P2, 1)) << rez;
  EXPECT_TRUE(Near(*Q1, 1)) << rez;
}

// Two channels, room for five, requests a trillion times faster than service: the
// system is always full, both channels busy.
TEST_F(Answers, QueueAtHeavyLoadHoldsNoMoreThanItsRoom) {
  WriteFile("q.isx", Crlf({"4", "1E+12", "1", "2", "5"}));
  const testsupport::CommandRun r = Run({"solve", "queueing", "q"});
  EXPECT_EQ(r.exit.status, 0) << r.out << r.err;
  const std::string rez = ReadFile("q.rez");
  std::vector<double> means;
  for (const std::string& line : SplitLines(rez))
    if (line.find(" - среднее ") != std::string::npos) means.push_back(std::strtod(line.c_str(), nullptr));
  ASSERT_EQ(means.size(), 4u) << rez;
  EXPECT_LE(means[0], 5.0) << rez;
  EXPECT_LE(means[0] - means[1], 2.0 * (1 + 1e-12)) << rez;
  const double expected[] = {5.0, 3.0, 2.5, 1.5};  // Ls, Lq, Ws = Ls / (2 MU), Wq = Lq / (2 MU)
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(means[k], expected[k], 1e-9) << k << "\n" << rez;
}

}  // namespace
