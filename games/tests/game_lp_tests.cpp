// The game's arithmetic and its LP files: the source reader, the shift, side A's
// LP, the LP results, the value and strategies, checked on known games and on
// random ones against the defining inequalities of optimal strategies.
#include <cmath>
#include <numeric>
#include <random>

#include "game_fixture.h"
#include "games/game_lp.h"
#include "games/game_program.h"

namespace {

using games::GameSolution;

TEST(GameSource, ReadsTheFirstNumberOfEveryLine) {
  const struct {
    const char* name;
    const char* text;
    int M, N;
    std::vector<double> values;
  } cases[] = {
      {"written by the program", "2\r\n1\r\n 1.5000000000E+00\r\n-2.0000000000E+00\r\n", 2, 1, {1.5, -2}},
      {"rest of a line ignored", "1 x\n2 junk\n3 4\n-5e1 6\n", 1, 2, {3, -50}},
      {"blank lines passed over, also at the end", "1\n\n1\n  \n7\r\n\r\n   \r\n", 1, 1, {7}},
      {"values after the matrix kept", "1\n1\n1\n-9\n", 1, 1, {1, -9}},
  };
  for (const auto& c : cases) {
    auto in = files::TextReader::FromString(c.text, "g.isx");
    const auto s = games::ReadGameSource(in);
    EXPECT_EQ(s.M, c.M) << c.name;
    EXPECT_EQ(s.N, c.N) << c.name;
    EXPECT_EQ(s.values, c.values) << c.name;
  }
}

TEST(GameSource, RefusesWhatIsNotANumber) {
  const struct {
    const char* text;
    int line;
  } cases[] = {{"2\n2\n1\n1,5\n", 4}, {"two\n2\n", 1}, {"2\n", 2}, {"", 1}, {"1\n1\n1.5x\n", 3}};
  for (const auto& c : cases) {
    auto in = files::TextReader::FromString(c.text, "g.isx");
    try {
      games::ReadGameSource(in);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const files::FormatError& e) {
      EXPECT_EQ(e.line, c.line) << c.text;
    }
  }
}

TEST(GameShift, IsTheAbsoluteValueOfTheSmallestElement) {
  EXPECT_EQ(games::GameShift({3, -1, 0, 2}), 1);
  EXPECT_EQ(games::GameShift({4, 5, 2, 3}), 2);  // all positive: the smallest itself
  EXPECT_EQ(games::GameShift({0, 0}), 0);
  EXPECT_EQ(games::GameShift({-7.5}), 7.5);
}

TEST(GameLp, UnitOfThePayoffs) {
  const struct {
    std::vector<double> C;  // a 1 x n matrix
    double d, unit;
  } cases[] = {
      // ordinary payoffs go into the LP as they are
      {{3, -1, 0, 2}, 1, 1},
      {{100, 0}, 0, 1},
      {{0.01, 0.005}, 0, 1},
      {{0, 0}, 0, 1},  // no payoff at all: the value-0 path handles it
      // otherwise the largest shifted payoff comes between 1 and 10
      {{100, -3}, 3, 100},
      {{1e6, 5}, 0, 1e6},
      {{999999, 5}, 0, 1e5},
      {{0.001, 0.0005}, 0, 0.001},
      {{0.0099, 0.0005}, 0, 0.001},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(c.C.size());
    EXPECT_EQ(games::GameScale(1, n, c.C, c.d), c.unit) << c.C[0];
  }
  // In the unit 4 the payoffs 4 and 0 of the shifted game become 1 and 0.
  EXPECT_EQ(games::GameLpLines(1, 2, {3, -1}, 1, 4)[5], "1 1  1.0000000000E+00");
}

TEST(GameLp, DataFileOfTheTwoByTwoGame) {
  // C = (3, -1; 0, 2), d = 1: column j holds A's strategy j against B's strategies.
  const std::vector<std::string> expected = {
      "2",
      "4",
      "0",
      "1 0  1.0000000000E+00",
      "2 0  1.0000000000E+00",
      "1 1  4.0000000000E+00",
      "2 1  0.0000000000E+00",
      "3 1  1.0000000000E+00",
      "1 2  1.0000000000E+00",
      "2 2  3.0000000000E+00",
      "3 2  1.0000000000E+00",
      "1 3 -1.0000000000E+00",
      "2 4 -1.0000000000E+00",
  };
  EXPECT_EQ(games::GameLpLines(2, 2, {3, -1, 0, 2}, 1), expected);
}

TEST(GameLp, NonSquareMatrixIsTransposedIntoColumns) {
  // M = 1, N = 3: one column with three rows, three surplus columns.
  const std::vector<std::string> expected = {
      "3",
      "4",
      "0",
      "1 0  1.0000000000E+00",
      "2 0  1.0000000000E+00",
      "3 0  1.0000000000E+00",
      "1 1  2.0000000000E+00",
      "2 1  4.0000000000E+00",
      "3 1  6.0000000000E+00",
      "4 1  1.0000000000E+00",
      "1 2 -1.0000000000E+00",
      "2 3 -1.0000000000E+00",
      "3 4 -1.0000000000E+00",
  };
  EXPECT_EQ(games::GameLpLines(1, 3, {1, 3, 5}, 1), expected);
}

TEST(LpResults, SnapsBasicValuesAndWritesNonBasicAsZero) {
  games::LpBasis b;
  b.status = 4;
  b.rows = 3;
  b.columns = 4;
  b.basis = {1, 3, 4 + 3};  // row 3 keeps its artificial variable at zero
  b.value = {0.9999995, 0.999998, 0, -2.0000004};
  b.objectiveRow = {-0.25, 0, 0.5};
  const std::vector<std::string> expected = {
      "-2.0000000000E+00",  // L snapped
      " 1.0000000000E+00",  // within 0.000001 of 1
      "0",                  // non-basic
      " 9.9999800000E-01",  // 0.000002 away: kept
      "0",
      "-2.5000000000E-01",
      " 0.0000000000E+00",
      " 5.0000000000E-01",  // multipliers as they are
  };
  EXPECT_EQ(games::LpResultLines(games::OutcomeFromBasis(b)), expected);

  b.integerList = {3};
  b.value[1] = 2.7;
  EXPECT_EQ(games::LpResultLines(games::OutcomeFromBasis(b))[3], "3");  // integer list: rounded

  b.status = 2;
  EXPECT_TRUE(games::LpResultLines(games::OutcomeFromBasis(b)).empty());
}

TEST(LpResults, SnapRoundsHalvesAwayFromZero) {
  EXPECT_EQ(games::Snap(2.0000009), 2);
  EXPECT_EQ(games::Snap(-2.0000009), -2);
  EXPECT_EQ(games::Snap(2.0000011), 2.0000011);
  EXPECT_EQ(games::Snap(0.5), 0.5);
}

// ---- the LP driver on its own files ----------------------------------------------

class LpDriver : public GameFixture {};

TEST_F(LpDriver, OptimumWithIntegerVariablesAndTheSimplexFileRemoved) {
  // Maximise x1 subject to x1 + s = 3; every variable integer (count = columns).
  WriteFile("task.isx", Crlf({"1", "2", "2", "1 0  3.0000000000E+00", "1 1  1.0000000000E+00", "2 1 -1.0000000000E+00",
                              "1 2  1.0000000000E+00"}));
  const auto o = games::SolveGameLP("task");
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(ReadFile("task.REZ"), Crlf({" 3.0000000000E+00", "3", "0", " 1.0000000000E+00"}));
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"task.REZ", "task.isx"}));
}

TEST_F(LpDriver, IntegerListLinesAreSkippedBeforeTheElements) {
  // Two variables, the second one listed as integer; the list is not an element.
  WriteFile("task.isx", Crlf({"1", "2", "1", "2", "1 0  2.5000000000E+00", "1 1  1.0000000000E+00",
                              "2 1 -1.0000000000E+00", "1 2  1.0000000000E+00"}));
  const auto o = games::SolveGameLP("task");
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(ReadFile("task.rez"), Crlf({" 2.5000000000E+00", " 2.5000000000E+00", "0", " 1.0000000000E+00"}));
}

TEST_F(LpDriver, NoOptimumLeavesTheResultsFileEmpty) {
  // -x1 = 1 has no solution with x1 >= 0.
  WriteFile("task.isx", Crlf({"1", "1", "0", "1 0  1.0000000000E+00", "1 1 -1.0000000000E+00"}));
  const auto o = games::SolveGameLP("task");
  EXPECT_EQ(o.status, 2);
  EXPECT_EQ(ReadFile("task.rez"), "");
  EXPECT_FALSE(files::Exists("SIMPL.ISX"));
}

// The driver's verdict is checked like the LP program's: maximise x2 subject to
// 1000000 x1 + x2 + s = 1 is not unbounded (1E-6 limits x1 although it is not
// above eps), its optimum is L = 1 at x2 = 1.
TEST_F(LpDriver, BadlyScaledVerdictIsCheckedAndSolvedAgain) {
  WriteFile("task.isx", Crlf({"1", "3", "0", "1 0  1.0000000000E+00", "1 1  1.0000000000E+06", "1 2  1.0000000000E+00",
                              "2 2 -1.0000000000E+00", "1 3  1.0000000000E+00"}));
  const auto o = games::SolveGameLP("task");
  EXPECT_EQ(o.status, 4);
  EXPECT_EQ(ReadFile("task.REZ"), Crlf({" 1.0000000000E+00", "0", " 1.0000000000E+00", "0", " 1.0000000000E+00"}));
  EXPECT_FALSE(files::Exists("SIMPL.ISX"));
}

// ---- games --------------------------------------------------------------------------

// A game with its value and, where they are the only optimal ones, its strategies.
struct KnownGame {
  const char* name;
  int M, N;
  std::vector<double> C;
  double V;
  std::vector<double> P, Q;  // empty: not checked
};

class GameSolve : public GameFixture {
 protected:
  // Solves and checks that no working file stays behind.
  GameSolution Solve(int M, int N, const std::vector<double>& C) {
    GameSolution s;
    EXPECT_TRUE(games::SolveMatrixGame(M, N, C, s));
    EXPECT_TRUE(ListDir().empty()) << "left behind: " << ListDir().front();
    return s;
  }
  // The defining property of a solution: P secures at least V against every
  // strategy of B, Q concedes at most V against every strategy of A, and both are
  // probability vectors.
  static void ExpectOptimal(int M, int N, const std::vector<double>& C, const GameSolution& s,
                            const std::string& what) {
    ASSERT_EQ(s.P.size(), static_cast<size_t>(M)) << what;
    ASSERT_EQ(s.Q.size(), static_cast<size_t>(N)) << what;
    const double tol = 1e-7;
    EXPECT_NEAR(std::accumulate(s.P.begin(), s.P.end(), 0.0), 1, tol) << what;
    EXPECT_NEAR(std::accumulate(s.Q.begin(), s.Q.end(), 0.0), 1, tol) << what;
    for (double p : s.P) EXPECT_GE(p, -tol) << what;
    for (double q : s.Q) EXPECT_GE(q, -tol) << what;
    for (int j = 0; j < N; ++j) {
      double gain = 0;
      for (int i = 0; i < M; ++i) gain += s.P[i] * C[i * N + j];
      EXPECT_GE(gain, s.V - tol) << what << ": P against column " << j + 1;
    }
    for (int i = 0; i < M; ++i) {
      double loss = 0;
      for (int j = 0; j < N; ++j) loss += C[i * N + j] * s.Q[j];
      EXPECT_LE(loss, s.V + tol) << what << ": Q against row " << i + 1;
    }
  }
  // Solves the game and checks its value, its strategies where given, and the
  // solution's defining property.
  void ExpectSolved(const KnownGame& c) {
    const auto s = Solve(c.M, c.N, c.C);
    EXPECT_NEAR(s.V, c.V, 1e-9) << c.name;
    for (size_t j = 0; j < c.P.size() && j < s.P.size(); ++j) EXPECT_NEAR(s.P[j], c.P[j], 1e-9) << c.name;
    for (size_t i = 0; i < c.Q.size() && i < s.Q.size(); ++i) EXPECT_NEAR(s.Q[i], c.Q[i], 1e-9) << c.name;
    ExpectOptimal(c.M, c.N, c.C, s, c.name);
  }
};

TEST_F(GameSolve, KnownGames) {
  const KnownGame cases[] = {
      {"mixed 2x2", 2, 2, {3, -1, 0, 2}, 1, {1.0 / 3, 2.0 / 3}, {0.5, 0.5}},
      {"saddle point", 2, 2, {4, 5, 2, 3}, 4, {1, 0}, {1, 0}},
      {"one by one", 1, 1, {7}, 7, {1}, {1}},
      {"matching pennies", 2, 2, {1, -1, -1, 1}, 0, {0.5, 0.5}, {0.5, 0.5}},
      {"dominated row", 3, 2, {3, 0, 0, 3, 1, 1}, 1.5, {0.5, 0.5, 0}, {0.5, 0.5}},
      {"dominated column", 2, 3, {2, 0, 5, 0, 2, 5}, 1, {0.5, 0.5}, {0.5, 0.5, 0}},
      {"rock paper scissors",
       3,
       3,
       {0, -1, 1, 1, 0, -1, -1, 1, 0},
       0,
       {1.0 / 3, 1.0 / 3, 1.0 / 3},
       {1.0 / 3, 1.0 / 3, 1.0 / 3}},
  };
  for (const auto& c : cases) ExpectSolved(c);
}

TEST_F(GameSolve, ResultsFileOfTheTwoByTwoGame) {
  EXPECT_EQ(games::GameResultLines(Solve(2, 2, {3, -1, 0, 2})), kMixedTwoByTwoResults);
}

TEST_F(GameSolve, UnusedStrategiesGetExactlyZero) {
  const auto s = Solve(3, 2, {3, 0, 0, 3, 1, 1});
  EXPECT_EQ(s.P[2], 0.0);
  EXPECT_EQ(games::GameResultLines(s)[5], "          P[3] = 0.0000000000E+00");
  const auto saddle = Solve(2, 2, {4, 5, 2, 3});
  EXPECT_EQ(games::GameResultLines(saddle)[4], "          P[2] = 0.0000000000E+00");
  // A dominated strategy of side B: its row does not bind, its multiplier is 0.
  const auto column = Solve(2, 3, {2, 0, 5, 0, 2, 5});
  EXPECT_EQ(column.Q[2], 0.0);
  EXPECT_EQ(games::GameResultLines(column).back(), "          Q[3] = 0.0000000000E+00");
}

TEST_F(GameSolve, ValueZeroIsWrittenAsZero) {
  // V = -1/L - d takes d away from about V + d: rounding residue of the size of d.
  for (double a : {3.0, 7.0, 0.1, 1e5}) {
    const auto s = Solve(2, 2, {a, -a, -a, a});
    EXPECT_EQ(games::GameResultLines(s)[1], "             V = 0.0000000000E+00") << a;
  }
}

TEST_F(GameSolve, ShiftedGameOfValueZeroIsSolvedWithOneMoreUnit) {
  // The shifted LP has no solution when a column of B consists of the smallest
  // element and that element is not positive.
  const KnownGame cases[] = {
      {"zeros", 2, 2, {0, 0, 0, 0}, 0, {}, {}},
      {"column of the smallest negative element", 2, 2, {-1, 2, -1, 3}, -1, {}, {}},
      {"one zero", 1, 1, {0}, 0, {}, {}},
  };
  for (const auto& c : cases) ExpectSolved(c);
}

TEST_F(GameSolve, PayoffsOfAnyMagnitude) {
  // The same games in other units: the value follows the unit, the strategies
  // stay optimal. Absolute tolerances would snap probabilities to 0 for payoffs
  // of about 1E+05 and find no optimum at 1E+06; payoffs of 1E-07 would look like
  // zeros.
  const struct {
    int M, N;
    std::vector<double> C;
  } games[] = {
      {2, 2, {3, -1, 0, 2}},
      {3, 3, {5, 1, 3, 2, 4, 1, 1, 2, 6}},
      {2, 2, {-1, 2, -1, 3}},  // the shifted game has the value 0
      {2, 3, {1e3, 1, 2, 0, 999, 3}},
  };
  for (const auto& g : games) {
    const GameSolution one = Solve(g.M, g.N, g.C);
    ExpectOptimal(g.M, g.N, g.C, one, "unit 1");
    for (double unit : {1e-12, 1e-7, 1e5, 1e6, 1e9, 1e30}) {
      std::vector<double> C = g.C;
      for (double& x : C) x *= unit;
      GameSolution s = Solve(g.M, g.N, C);
      const std::string what = std::to_string(g.M) + "x" + std::to_string(g.N) + " in" + files::Exp17(unit);
      EXPECT_NEAR(s.V / unit, one.V, 1e-9 * std::max(1.0, std::fabs(one.V))) << what;
      s.V /= unit;
      ExpectOptimal(g.M, g.N, g.C, s, what);
    }
  }
}

TEST_F(GameSolve, GamesShiftedByAMillionKeepTheirValue) {
  // The smallest payoff -1E+6 makes the shift; L lies within 0.000001 of -1 while
  // the value is of the size of the other payoffs. Judged by the strategies'
  // guarantees: min over B's columns of P C >= V >= max over A's rows of C Q.
  const struct {
    const char* name;
    int M, N;
    std::vector<double> C;
    double V;
  } games[] = {
      {"one_column_value_1", 2, 1, {-1e6, 1}, 1},
      {"one_column_value_half", 2, 1, {-1e6, 0.5}, 0.5},
      {"one_column_value_tenth", 2, 1, {-1e6, 0.1}, 0.1},
      {"two_by_two_beside_a_huge_loss", 3, 2, {3, -1, 0, 2, -1e6, -1e6}, 1},
  };
  for (const auto& g : games) {
    SCOPED_TRACE(g.name);
    const GameSolution s = Solve(g.M, g.N, g.C);
    // To the digits the results file writes (within half a unit of the last of the
    // ten after the point): the shift may not cost V any of them.
    EXPECT_NEAR(s.V, g.V, 5e-11 * std::fabs(g.V));
    double guaranteed = HUGE_VAL, conceded = -HUGE_VAL;
    for (int j = 0; j < g.N; ++j) {
      double gain = 0;
      for (int i = 0; i < g.M; ++i) gain += s.P[i] * g.C[i * g.N + j];
      guaranteed = std::min(guaranteed, gain);
    }
    for (int i = 0; i < g.M; ++i) {
      double loss = 0;
      for (int j = 0; j < g.N; ++j) loss += g.C[i * g.N + j] * s.Q[j];
      conceded = std::max(conceded, loss);
    }
    EXPECT_GE(guaranteed, s.V - 1e-6);
    EXPECT_LE(conceded, s.V + 1e-6);
    EXPECT_NEAR(std::accumulate(s.P.begin(), s.P.end(), 0.0), 1, 1e-9);
    EXPECT_NEAR(std::accumulate(s.Q.begin(), s.Q.end(), 0.0), 1, 1e-9);
  }
}

TEST_F(GameSolve, RandomGamesSatisfyTheOptimalityInequalities) {
  std::mt19937 rng(20261222);
  for (int t = 0; t < 120; ++t) {
    const int M = 1 + static_cast<int>(rng() % 7), N = 1 + static_cast<int>(rng() % 7);
    std::vector<double> C(static_cast<size_t>(M) * N);
    for (double& x : C) {
      // Integers with many ties half of the time, reals otherwise; negatives always possible.
      x = (t % 2 == 0) ? static_cast<double>(static_cast<int>(rng() % 11) - 5)
                       : std::uniform_real_distribution<double>(-50, 30)(rng);
    }
    const std::string what = "game " + std::to_string(t) + " (" + std::to_string(M) + "x" + std::to_string(N) + ")";
    GameSolution s;
    ASSERT_TRUE(games::SolveMatrixGame(M, N, C, s)) << what;
    ExpectOptimal(M, N, C, s, what);
  }
  EXPECT_TRUE(ListDir().empty());
}

TEST_F(GameSolve, WorkingFilesGoAlsoWhenASignalStopsTheSolve) {
  // What the signal handler does, done in turn at each moment a working file is
  // removed: the solver's file (the LP files are there too, the second time the
  // LP results file), the LP data file (the LP results file is there).
  for (int moment = 0;; ++moment) {
    int seen = 0;
    bool signalled = false;
    std::vector<std::string> leftBehind;
    files::SetFaultHook([&](std::string_view op, std::string_view name) {
      if (op == "remove" && seen++ == moment) {
        signalled = true;
        files::RemoveRegisteredTemps();
        for (const auto& f : ListDir()) leftBehind.push_back(std::string(name) + ": " + f);
      }
      return false;
    });
    GameSolution s;
    const bool solved = games::SolveMatrixGame(2, 2, {3, -1, 0, 2}, s);
    files::SetFaultHook(nullptr);
    if (!signalled) {
      EXPECT_GE(moment, 3);
      break;
    }
    EXPECT_TRUE(solved) << moment;
    EXPECT_EQ(leftBehind, std::vector<std::string>{}) << moment;
  }
}

TEST(GameNames, WorkingFilesWhateverTheSpelling) {
  const struct {
    const char* typed;
    const char* working;
    bool same;
  } cases[] = {
      {"duelplan", "duelplan", true},     {"DuelPlan", "duelplan", true},   {"./duelplan", "duelplan", true},
      {"a/../SIMPL", "SIMPL", true},      {"duelplan2", "duelplan", false}, {"sub/duelplan", "duelplan", false},
      {"../duelplan", "duelplan", false}, {"prom.isx", "prom.isx", true},   {"prom", "prom.isx", false},
  };
  for (const auto& c : cases) EXPECT_EQ(files::NamesFile(c.typed, c.working), c.same) << c.typed;
}

TEST_F(GameSolve, LargestGameSideBCanHave) {
  // 38 strategies of side B fill the solver's 40-row tables.
  const int M = 5, N = games::kMaxStrategiesB;
  std::vector<double> C(static_cast<size_t>(M) * N);
  for (int i = 0; i < M; ++i)
    for (int j = 0; j < N; ++j) C[i * N + j] = ((i * 7 + j * 3) % 11) - 4;
  const auto s = Solve(M, N, C);
  ExpectOptimal(M, N, C, s, "5 x 38");
}

}  // namespace
