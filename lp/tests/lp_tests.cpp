// Primary input, solving, the results file and the menu of the suite's LP program.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "lp/exchange.h"
#include "lp/lp.h"
#include "lp/lp_solve.h"
#include "lp_fixture.h"
#include "shell/shell.h"
#include "testing/file_range.h"
#include "testing/menu_refusals.h"

namespace {

using lp::Edition;
using lp::LPProgram;

class PrimaryInput : public LPFixture {
 protected:
  LPProgram prog{Edition::Suite};
};

TEST_F(PrimaryInput, ExampleTypedIntoTheFile) {
  keys.Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 1 - первичный ввод исходных данных");
        EXPECT_EQ(crt::RowAttrs(4, 2, 2), "42");
        EXPECT_EQ(Row(6), "   Укажите базовое имя <*> для записи исходных данных в файл \"<*>.ISX\"");
        EXPECT_EQ(crt::RowAttrs(6, 2, 2), "f1");
        EXPECT_EQ(Row(7), " и нажмите кл. \"Enter\":");
      })
      .Keys("ex{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Исходные данные вводятся в файл \"ex.isx\".");
        EXPECT_EQ(crt::RowAttrs(6, 37, 37), "e1");
        EXPECT_EQ(Row(8), "   Укажите  количество  ограничений типа \"<=\" (должно быть  Mm>=0)");
        EXPECT_EQ(crt::RowAttrs(8, 62, 62), "e1");
        EXPECT_EQ(Row(13), "        Mm=");
        EXPECT_EQ(crt::RowAttrs(13, 9, 9), "e1");
      })
      .Keys("2{Enter}")
      .Check([] { EXPECT_EQ(Row(13), "          Mb="); })
      .Keys("0{Enter}2{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "   Укажите количество целочисленных переменных (должно быть 0<=NI<=N)");
        EXPECT_EQ(Row(13), "       NI=");
      })
      .Keys("0{Enter}")
      .Check([] {
        EXPECT_EQ(Row(12), "   Признак окончания ввода - I\\J\\A = 0 0 0.");
        EXPECT_EQ(Row(17), "   M=2  N=2  r=1  I[0]=0  J[0]=-1   I\\J\\A[1]=");
      })
      .Keys("1 0 4{Enter}2 0 6{Enter}1 1 1{Enter}2 1 1{Enter}3 1 -3{Enter}1 2 1{Enter}2 2 3{Enter}3 2 -2{Enter}")
      .Check([] { EXPECT_EQ(Row(17), "   M=2  N=2  r=9  I[8]=3  J[8]=2   I\\J\\A[9]="); })
      .Keys("0 0 0{Enter}")
      .Check([] {
        EXPECT_EQ(Row(19), "   Исходные данные введены.  Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(19, 43, 43), "fc");
        EXPECT_TRUE(Exists("prom.isx"));
        EXPECT_FALSE(Exists("ex.isx"));
      })
      .Keys("{Enter}");
  prog.PrimaryInputLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("ex.isx"), ExampleFile(false));
  EXPECT_EQ(ListDir(), std::vector<std::string>{"ex.isx"});
  EXPECT_EQ(prog.M, 2);
  EXPECT_EQ(prog.N, 2);
}

TEST_F(PrimaryInput, IntegerListAndReplacingAFile) {
  WriteFile("EX.ISX", "old");
  keys.Keys("ex{Enter}")
      .Check([] { EXPECT_EQ(Row(20), " Файл \"ex.isx\" уже существует."); })
      .Keys("{Enter}1{Enter}1{Enter}3{Enter}2{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "   Вводится упорядоченный по возрастанию перечень SI[J], J=1..NI, номеров");
        EXPECT_EQ(Row(13), "   N=3, NI=2, SI[0]=0;  SI[1]=");
      })
      .Keys("1{Enter}")
      .Check([] { EXPECT_EQ(Row(13), "   N=3, NI=2, SI[1]=1;  SI[2]="); })
      .Keys("3{Enter}")
      .Check([] { EXPECT_EQ(Row(19), "   Ввод перечня SI[1..NI] закончен.  Нажмите кл. \"Enter\"."); })
      .Keys("{Enter}1 0 1{Enter}0 0 0{Enter}{Enter}");
  prog.PrimaryInputLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("ex.isx"), Crlf({"1", "1", "3", "2", "1", "3", "1 0  1.0000000000E+00"}));
  EXPECT_EQ(ListDir(), std::vector<std::string>{"EX.ISX"});  // the old spelling stays
}

// Each refusal shows the format error with its correction prompt; Esc there
// abandons the directive and nothing is written.
TEST_F(PrimaryInput, Refusals) {
  const struct {
    const char* name;
    const char* before;  // keys that are accepted
    const char* bad;     // the refused value
  } cases[] = {
      {"negative Mm", "", "-1"},
      {"no constraints at all", "0{Enter}", "0"},
      {"no variables", "1{Enter}0{Enter}", "0"},
      {"NI above N", "1{Enter}0{Enter}2{Enter}", "3"},
      {"first SI zero", "1{Enter}0{Enter}2{Enter}2{Enter}", "0"},
      {"SI equal to the previous", "1{Enter}0{Enter}2{Enter}2{Enter}1{Enter}", "1"},
      {"SI above N", "1{Enter}0{Enter}2{Enter}1{Enter}", "3"},
      {"column below the previous", "1{Enter}0{Enter}2{Enter}0{Enter}1 2 5{Enter}", "3 1 4"},
      {"negative right-hand side", "1{Enter}0{Enter}2{Enter}0{Enter}", "1 0 -3"},
      {"row zero", "1{Enter}0{Enter}2{Enter}0{Enter}", "0 0 5"},
      {"row above M + 1", "1{Enter}0{Enter}2{Enter}0{Enter}", "3 1 1"},
      {"column above N", "1{Enter}0{Enter}2{Enter}0{Enter}", "1 3 1"},
      {"not a number", "", "1x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    crt::Reset();
    kbd::ScriptBackend script;
    kbd::ScopedBackend use(&script);
    LPProgram p(Edition::Suite);
    script.Keys("ex{Enter}")
        .Keys(c.before)
        .Keys(c.bad)
        .Keys("{Enter}")
        .Check([] {
          EXPECT_EQ(Row(22), " Нарушен формат ввода!");
          EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
          EXPECT_EQ(Row(23), " Для исправления ошибки нажмите кл. \"Пробел\", повторите набор");
        })
        .Keys("{Esc}");
    p.PrimaryInputLP();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(p.k.ctx.DialogState, -2);
    EXPECT_TRUE(ListDir().empty());
  }
}

TEST_F(PrimaryInput, AcceptedEdgeValues) {
  // 2 2 -1 after 1 2 5 is in the same column; 1 0 0 is a zero right-hand side.
  keys.Keys("ex{Enter}1{Enter}1{Enter}2{Enter}0{Enter}1 0 0{Enter}1 2 5{Enter}2 2 -1{Enter}0 0 0{Enter}{Enter}");
  prog.PrimaryInputLP();
  EXPECT_EQ(ReadFile("ex.isx"),
            Crlf({"1", "1", "2", "0", "1 0  0.0000000000E+00", "1 2  5.0000000000E+00", "2 2 -1.0000000000E+00"}));
}

// An element beyond the range of the file's reals is a format error like a
// malformed one: Space asks for the same element again and nothing of it is written.
TEST_F(PrimaryInput, ElementOutsideTheFileRangeIsTypedAgain) {
  keys.Keys("ex{Enter}1{Enter}0{Enter}1{Enter}0{Enter}1 0 2{Enter}1 1 1E+200{Enter}")
      .Check([] {
        EXPECT_EQ(Row(22), " Нарушен формат ввода!");
        EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
      })
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(22), "");
        EXPECT_EQ(Row(17), "   M=1  N=1  r=2  I[1]=1  J[1]=0   I\\J\\A[2]=");
      })
      .Keys("1 1 -1E-40{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Нарушен формат ввода!"); })
      .Keys("{Sp}1 1 1.7E+38{Enter}2 1 -2.9E-39{Enter}0 0 0{Enter}{Enter}");
  prog.PrimaryInputLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("ex.isx"),
            Crlf({"1", "0", "1", "0", "1 0  2.0000000000E+00", "1 1  1.7000000000E+38", "2 1 -2.9000000000E-39"}));
}

TEST_F(PrimaryInput, RetypingAfterAnError) {
  keys.Keys("ex{Enter}-1{Enter}{Sp}")
      .Check([] {
        EXPECT_EQ(Row(22), "");
        EXPECT_EQ(Row(13), "        Mm=");
      })
      .Keys("1{Enter}0{Enter}1{Enter}0{Enter}0 0 0{Enter}{Enter}");
  prog.PrimaryInputLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("ex.isx"), Crlf({"1", "0", "1", "0"}));  // 0 0 0 first: no elements
}

TEST_F(PrimaryInput, EscAtTheEndKeepsTheOldFile) {
  WriteFile("ex.isx", "old\r\n");
  keys.Keys("ex{Enter}{Enter}1{Enter}0{Enter}1{Enter}0{Enter}1 1 1{Enter}0 0 0{Enter}{Esc}");
  prog.PrimaryInputLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("ex.isx"), "old\r\n");
  EXPECT_EQ(ListDir(), std::vector<std::string>{"ex.isx"});
}

// The input is written into prom.isx before it takes its name: that name is
// refused in both editions, so a problem typed in is never lost and an older
// PROM.ISX stays as it was.
TEST_F(PrimaryInput, TheWorkingFilesNameIsRefused) {
  const struct {
    Edition edition;
    const char* typed;
    const char* existing;  // a file already there ("" none)
  } cases[] = {
      {Edition::Suite, "prom", ""}, {Edition::Suite, "./Prom", "PROM.ISX"}, {Edition::Planika, "PROM", "prom.isx"}};
  for (const auto& c : cases) {
    ExpectWorkingFileRefused(c.typed, c.existing, [&] {
      LPProgram p(c.edition);
      p.PrimaryInputLP();
      return p.k.ctx.DialogState;
    });
  }
}

TEST_F(PrimaryInput, FailingRenameIsReportedAndLeavesNothing) {
  files::SetFaultHook([](std::string_view op, std::string_view) { return op == "rename"; });
  // Through the menu: the error is shown and the menu comes back.
  keys.Keys("{Enter}1{Enter}ex{Enter}1{Enter}0{Enter}1{Enter}0{Enter}0 0 0{Enter}{Enter}").Check([] {
    ExpectFailure("ex.isx");
  });
  MenuAgainThenLeave();
  LPProgram p(Edition::Suite);
  p.Run();
  EXPECT_TRUE(keys.Done());
  files::SetFaultHook(nullptr);
  EXPECT_TRUE(ListDir().empty());
}

// --- solving -----------------------------------------------------------------------

class Solve : public LPFixture {
 protected:
  LPProgram prog{Edition::Suite};
};

TEST_F(Solve, ExampleWithoutIntegers) {
  WriteFile("ex.isx", ExampleFile(false));
  keys.Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 3 - решение задачи линейного программирования");
        EXPECT_EQ(Row(6), "   Укажите базовое имя <*> для решения задачи  по исходным данным");
        EXPECT_EQ(Row(7), " из файла \"<*>.ISX\"  и нажмите кл. \"Enter\":");
      })
      .Keys("ex{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Решение задачи закончено.");
        EXPECT_EQ(crt::RowAttrs(6, 2, 2), "f1");
        EXPECT_EQ(Row(7), "   Результаты решения записаны в файл \"ex.rez\".");
        EXPECT_EQ(crt::RowAttrs(7, 40, 40), "d1");
        EXPECT_EQ(Row(8), "   Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(8, 17, 17), "ec");
      })
      .Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(SplitLines(ReadFile("ex.REZ")), ExampleResults(false, false));
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"ex.REZ", "ex.isx"}));  // no SIMPL.ISX, S.ISX, iterativ.txt
}

TEST_F(Solve, ExampleWithAnIntegerVariable) {
  WriteFile("ex.isx", ExampleFile(true));
  keys.Keys("ex{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Решение задачи закончено.");
        EXPECT_EQ(Row(7), "   Количество исполненных итераций - 1.");
        EXPECT_EQ(Row(8), "   Максимальное количество ограничений - 2.");
        EXPECT_EQ(Row(9), "   Результаты решения записаны в файл \"ex.rez\".");
      })
      .Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_EQ(SplitLines(ReadFile("ex.REZ")), ExampleResults(true, false));
  const auto log = SplitLines(ReadFile("iterativ.txt"));
  ASSERT_EQ(log.size(), 6u);
  EXPECT_EQ(log[0], "KI=1   MT=2   NT=4");
  EXPECT_EQ(log[5], "");
  // Rows 1 and 2 hold x1 = 4 and the slack x4 = 2 in some order; then L and the phase-1 row.
  std::vector<std::string> rows(log.begin() + 1, log.begin() + 3);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows, (std::vector<std::string>{"   1.0000000000E+00    4.0000000000E+00",
                                            "   4.0000000000E+00    2.0000000000E+00"}));
  EXPECT_EQ(log[3], "   7.0000000000E+00    1.2000000000E+01");
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"ex.REZ", "ex.isx", "iterativ.txt"}));
}

TEST_F(Solve, KeyDuringTheSolveLabelsTheSolutionApproximate) {
  WriteFile("ex.isx", ExampleFile(true));
  // The key is typed while the solve runs (it is waiting when the solve ends) and
  // stays for the final wait, where only Enter or Esc end it.
  keys.Keys("ex{Enter}").TypeAhead("{Sp}").Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(SplitLines(ReadFile("ex.REZ")), ExampleResults(true, true));
}

TEST_F(Solve, InfeasibleAndUnboundedWriteOnlyTheFirstLine) {
  // x1 + x2 <= 1 and x1 >= 2: contradictory.
  WriteFile("bad.isx",
            Crlf({"1", "1", "2", "0", "1 0  1.0000000000E+00", "2 0  2.0000000000E+00", "1 1  1.0000000000E+00",
                  "2 1  1.0000000000E+00", "3 1 -1.0000000000E+00", "1 2  1.0000000000E+00"}));
  keys.Keys("bad{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Задача решения не имеет - условия противоречивы.");
        EXPECT_EQ(crt::RowAttrs(6, 2, 2), "f4");
        EXPECT_EQ(crt::RowAttrs(6, 40, 40), "ec");
      })
      .Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_EQ(SplitLines(ReadFile("bad.REZ")), std::vector<std::string>{"        -1  2  (условия противоречивы)"});

  // x1 - x2 <= 1, maximise x1 + x2.
  WriteFile("unb.isx", Crlf({"1", "0", "2", "0", "1 0  1.0000000000E+00", "1 1  1.0000000000E+00",
                             "2 1 -1.0000000000E+00", "1 2 -1.0000000000E+00", "2 2 -1.0000000000E+00"}));
  keys.Keys("unb{Enter}")
      .Check([] { EXPECT_EQ(Row(6), "   Задача решения не имеет - линейная форма не ограничена."); })
      .Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_EQ(SplitLines(ReadFile("unb.REZ")), std::vector<std::string>{"        -1  3  (линейная форма не ограничена)"});
  EXPECT_FALSE(Exists("SIMPL.ISX"));
}

TEST_F(Solve, IntegerProblemNeedingCuts) {
  // maximise x1 + x2 with 2x1 + 2x2 <= 5 and x1, x2 integer: the continuous optimum
  // 2.5 is cut down to L = 2.
  WriteFile("cut.isx", Crlf({"1", "0", "2", "2", "1", "2", "1 0  5.0000000000E+00", "1 1  2.0000000000E+00",
                             "2 1 -1.0000000000E+00", "1 2  2.0000000000E+00", "2 2 -1.0000000000E+00"}));
  keys.Keys("cut{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Решение задачи закончено.");
        EXPECT_EQ(Row(7), "   Количество исполненных итераций - 2.");
        EXPECT_EQ(Row(8), "   Максимальное количество ограничений - 2.");
      })
      .Keys("{Enter}");
  prog.SolveDirectiveLP();
  const auto rez = SplitLines(ReadFile("cut.REZ"));
  ASSERT_GE(rez.size(), 3u);
  EXPECT_EQ(rez[0], "        -1  4  (получено оптимальное решение)");
  EXPECT_EQ(rez[2], "         0  L= 2.0000000000E+00");
  EXPECT_EQ(rez.size(), 4u + 3u + 1u + 1u);  // X[1..3], one Y
  EXPECT_EQ(rez.back().substr(0, 16), "         4  Y[1]");
  const auto log = SplitLines(ReadFile("iterativ.txt"));
  EXPECT_EQ(log[0], "KI=1   MT=1   NT=3");
  EXPECT_EQ(log[5], "KI=2   MT=2   NT=4");
  EXPECT_FALSE(Exists("SIMPL.ISX"));
  EXPECT_FALSE(Exists("S.ISX"));
}

// max 5x1 + 4x2, 6x1 + 4x2 <= 24, x1 + 2x2 <= 6, both integer, run by hand through
// the method as written (Dantzig's rule from the all-artificial basis, ties to the
// lowest column and row; the cut's slack columns continuous):
//  1: x1 = 3, x2 = 3/2, L = 21. The cut from x2's row x2 - s1/8 + 3s2/4 = 3/2
//     (f0 = 1/2): s1/8 + 3s2/4 >= 1/2, that is 1.5x1 + 2x2 <= 7.
//  2: x1 = 10/3, x2 = 1, s2 = 2/3, L = 62/3. From x1's row x1 + s1/3 - 2t1/3 = 10/3
//     (f0 = 1/3): s1/3 + t1/3 >= 1/3, that is 1.25x1 + x2 <= 5, parallel to L.
//  3: the edge L = 20 of that cut; the first pivots (x1, x2, s2, then s1 before t1,
//     tied at -1/3) end at x1 = 3, x2 = 5/4, s2 = 1/2, s1 = 1.
//  4: x1 = 16/5, x2 = 1, s2 = 4/5, s1 = 4/5, t1 = 1/5, L = 20; the fifth solve (t1
//     basic: its cut dropped) ends at x = (4, 0).
TEST_F(Solve, IterationLogFollowsTheMethodByHand) {
  WriteFile("plan.isx", Crlf({"2", "0", "2", "2", "1", "2", "1 0 24", "2 0 6", "1 1 6", "2 1 1", "3 1 -5", "1 2 4",
                              "2 2 2", "3 2 -4"}));
  keys.Keys("plan{Enter}{Enter}");
  prog.SolveDirectiveLP();
  struct Record {
    std::string head;
    std::vector<std::pair<int, double>> rows;  // Basis[k] and the basic value, k = 1..MT+1
  };
  const Record byHand[] = {
      {"KI=1   MT=2   NT=4", {{1, 3}, {2, 1.5}, {7, 21}}},
      {"KI=2   MT=3   NT=5", {{1, 10.0 / 3}, {2, 1}, {4, 2.0 / 3}, {9, 62.0 / 3}}},
      {"KI=3   MT=4   NT=6", {{1, 3}, {2, 1.25}, {4, 0.5}, {3, 1}, {11, 20}}},
      {"KI=4   MT=5   NT=7", {{1, 3.2}, {2, 1}, {4, 0.8}, {3, 0.8}, {5, 0.2}, {13, 20}}},
  };
  const auto log = SplitLines(ReadFile("iterativ.txt"));
  size_t at = 0;
  for (const Record& r : byHand) {
    SCOPED_TRACE(r.head);
    ASSERT_LT(at + r.rows.size() + 2, log.size());
    EXPECT_EQ(log[at], r.head);
    for (size_t k = 0; k < r.rows.size(); ++k) {
      double basis = 0, value = 0;
      ASSERT_EQ(std::sscanf(log[at + 1 + k].c_str(), "%lf %lf", &basis, &value), 2) << log[at + 1 + k];
      EXPECT_EQ(basis, r.rows[k].first) << "row " << k + 1;
      EXPECT_NEAR(value, r.rows[k].second, 1e-9) << "row " << k + 1;
    }
    at += r.rows.size() + 3;  // the phase-1 row and the empty line
  }
  ASSERT_LT(at, log.size());
  EXPECT_EQ(log[at], "KI=5   MT=5   NT=7");
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.rfind("KI=", 0) == 0; }), 5);
  const auto rez = SplitLines(ReadFile("plan.REZ"));
  ASSERT_GE(rez.size(), 6u);
  EXPECT_EQ(rez[0], "        -1  4  (получено оптимальное решение)");
  EXPECT_EQ(rez[2], "         0  L= 2.0000000000E+01");
  EXPECT_EQ(rez[4], "         1  X[1]= 4");
  EXPECT_EQ(rez[5], "         2  X[2]= 0");
}

TEST_F(Solve, ContinuousValuesAreWrittenAsTheyAre) {
  // max x1 + x2, x1 <= 2.996, x2 <= 0.00364, x1 + x2 >= 0: no value is an integer
  // (once within 0.01 they were written as 3 and 0, L as 3); the surplus of the
  // last row is basic at 2.99964, and its value is the sum of the two.
  WriteFile("near.isx", Crlf({"2", "1", "2", "0", "1 0  2.9960000000E+00", "2 0  3.6400000000E-03", "1 1  1", "3 1 1",
                              "4 1 -1", "2 2 1", "3 2 1", "4 2 -1"}));
  keys.Keys("near{Enter}{Enter}");
  prog.SolveDirectiveLP();
  const auto rez = SplitLines(ReadFile("near.REZ"));
  ASSERT_EQ(rez.size(), 4u + 5u + 1u + 3u);
  EXPECT_EQ(rez[2], "         0  L= 2.9996400000E+00");
  EXPECT_EQ(rez[4], "         1  X[1]= 2.9960000000E+00");
  EXPECT_EQ(rez[5], "         2  X[2]= 3.6400000000E-03");
  EXPECT_EQ(rez[8], "         5  X[5]= 2.9996400000E+00");
}

TEST_F(Solve, RoundingNoiseIsWrittenAsTheInteger) {
  // max x1 + x2, x1 + x2 <= 0.3, x1 <= 0.1, x2 <= 0.2: the slack of the first row is
  // basic at 0.3 - 0.1 - 0.2, a few units of 1E-17 in binary, and is written as 0.
  WriteFile("noise.isx", Crlf({"3", "0", "2", "0", "1 0 0.3", "2 0 0.1", "3 0 0.2", "1 1 1", "2 1 1", "4 1 -1", "1 2 1",
                               "3 2 1", "4 2 -1"}));
  keys.Keys("noise{Enter}{Enter}");
  prog.SolveDirectiveLP();
  const auto rez = SplitLines(ReadFile("noise.REZ"));
  ASSERT_GE(rez.size(), 9u);
  EXPECT_EQ(rez[2], "         0  L= 3.0000000000E-01");
  for (const std::string& line : rez) EXPECT_EQ(line.find("E-1"), std::string::npos) << line;
}

// n "<=" rows x_i <= 1.5 (x_i integer): the continuous optimum needs cuts.
std::string ManyRows(int n, bool integer) {
  std::vector<std::string> l = {std::to_string(n), "0", std::to_string(n), integer ? std::to_string(n) : "0"};
  if (integer)
    for (int i = 1; i <= n; ++i) l.push_back(std::to_string(i));
  for (int i = 1; i <= n; ++i) l.push_back(std::to_string(i) + " 0  1.5000000000E+00");
  for (int i = 1; i <= n; ++i) {
    l.push_back(std::to_string(i) + " " + std::to_string(i) + "  1.0000000000E+00");
    l.push_back(std::to_string(n + 1) + " " + std::to_string(i) + " -1.0000000000E+00");
  }
  return Crlf(l);
}

TEST_F(Solve, ProblemAboveTheCapacityIsRefusedAtTheStart) {
  WriteFile("big.isx", ManyRows(74, false));
  keys.Keys("big{Enter}")
      .Check([] {
        EXPECT_EQ(Row(22), " Ограничений в задаче 74, а решаться могут задачи не более чем с 73!");
        EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
      })
      .Keys("{Esc}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ListDir(), std::vector<std::string>{"big.isx"});
}

TEST_F(Solve, ColumnsBeyondSixteenBitsAreRefusedAtTheStart) {
  WriteFile("wide.isx", Crlf({"2", "0", "32766", "0", "1 0  1.0000000000E+00"}));
  keys.Keys("wide{Enter}")
      .Check(
          [] { EXPECT_EQ(Row(22), " Переменных в задаче 32766, а с дополнительными их может быть не более 32767!"); })
      .Keys("{Esc}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ListDir(), std::vector<std::string>{"wide.isx"});
}

TEST_F(Solve, CutBeyondTheCapacityEndsTheProgram) {
  WriteFile("full.isx", ManyRows(73, true));
  keys.Keys("full{Enter}")
      .Check([] {
        EXPECT_EQ(Row(22), "   Увеличение количества ограничений невозможно!");
        EXPECT_EQ(Row(23), " Исполнение программы будет прервано.");
        EXPECT_EQ(Row(24), " Нажмите кл. \"ENTER\"");
        EXPECT_EQ(crt::RowAttrs(22, 4, 4), "e4");
      })
      .Keys("x{Enter}");
  EXPECT_THROW(prog.SolveDirectiveLP(), kbd::ProgramExit);
  EXPECT_TRUE(keys.Done());
  EXPECT_FALSE(Exists("SIMPL.ISX"));
  EXPECT_FALSE(Exists("S.ISX"));
}

TEST_F(Solve, IntegralProblemAtTheCapacityNeedsNoCut) {
  std::string text = ManyRows(73, true);
  for (size_t p; (p = text.find("1.5000000000E+00")) != std::string::npos;) text.replace(p, 16, "1.0000000000E+00");
  WriteFile("full.isx", text);
  keys.Keys("full{Enter}").Check([] { EXPECT_EQ(Row(6), "   Решение задачи закончено."); }).Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_EQ(SplitLines(ReadFile("full.REZ"))[2], "         0  L= 7.3000000000E+01");
}

// The work files SIMPL.ISX and S.ISX (the latter for cuts) are written over and
// deleted by a solve, so a file already carrying one of those names (the problem's
// own, or another) stops the solve before anything is written, and stays as it was.
TEST_F(Solve, FilesNamedLikeTheWorkFilesAreKept) {
  const struct {
    const char* name;
    const char* file;  // the file in the way, holding the example
    const char* base;  // the problem typed
    const char* row22;
  } cases[] = {
      {"problem named s", "s.isx", "s", " Имя \"s\" занято рабочим файлом решения \"S.ISX\"!"},
      {"problem named SIMPL", "Simpl.isx", "SIMPL", " Имя \"SIMPL\" занято рабочим файлом решения \"SIMPL.ISX\"!"},
      {"another file S.ISX", "S.ISX", "ex", " Рабочий файл решения \"S.ISX\" уже есть в каталоге: переименуйте его!"},
      {"another file simpl.isx", "simpl.isx", "ex",
       " Рабочий файл решения \"SIMPL.ISX\" уже есть в каталоге: переименуйте его!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& f : ListDir()) std::filesystem::remove(f);
    WriteFile("ex.isx", ExampleFile(true));
    WriteFile(c.file, ExampleFile(true));
    crt::Reset();
    kbd::ScriptBackend script;
    kbd::ScopedBackend use(&script);
    LPProgram p(Edition::Suite);
    const std::string row22 = c.row22;
    script.Keys(std::string(c.base) + "{Enter}")
        .Check([row22] {
          EXPECT_EQ(Row(22), row22);
          EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
          EXPECT_EQ(Row(23), " Для исправления ошибки нажмите кл. \"Пробел\", повторите набор");
        })
        .Keys("{Sp}")
        .Check([] { EXPECT_EQ(Row(22), ""); })
        .Keys("{Esc}");
    p.SolveDirectiveLP();
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(ReadFile(c.file), ExampleFile(true));
    EXPECT_EQ(ListDir().size(), 2u);
  }
  // Solved without the directive, an integer problem whose cut would need S.ISX.
  WriteFile("S.ISX", "keep");
  EXPECT_THROW(lp::SolveLP("ex", Edition::Suite, {}), files::FileError);
  EXPECT_EQ(ReadFile("S.ISX"), "keep");
  EXPECT_FALSE(Exists("SIMPL.ISX"));
  // A problem without integer variables makes no cut: S.ISX, even its own source,
  // is not in the way and stays.
  for (const auto& f : ListDir()) std::filesystem::remove(f);
  WriteFile("s.isx", ExampleFile(false));
  keys.Keys("s{Enter}").Check([] { EXPECT_EQ(Row(6), "   Решение задачи закончено."); }).Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("s.isx"), ExampleFile(false));
  EXPECT_EQ(SplitLines(ReadFile("s.REZ"))[2], "         0  L= 1.2000000000E+01");
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"s.REZ", "s.isx"}));
}

// Another solve running in the directory holds its working files (its lock held
// here as that run holds it): the solve is refused on the screen in the error
// colours with that reason, whether or not the other's SIMPL.ISX is there yet, and
// neither the other's files nor the older results change.
TEST_F(Solve, AnotherSolveInTheDirectoryIsTheReasonOnTheScreen) {
  const std::string busy = " В каталоге уже идет решение другой задачи: рабочие файлы решения заняты.";
  WriteFile("ex.isx", ExampleFile(true));
  WriteFile("ex.REZ", "older results\r\n");
  WriteFile("SIMPL.LCK", "");
  const int other = ::open("SIMPL.LCK", O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

  // The lock met by the solve itself: the directive's failure report.
  keys.Keys("{Enter}3{Enter}ex{Enter}").Check([busy] {
    EXPECT_EQ(Row(22), busy);
    ExpectFailure("рабочие файлы решения заняты");
  });
  MenuAgainThenLeave();
  prog.Run();
  EXPECT_TRUE(keys.Done());

  // The other's simplex file met first: the name's refusal, with the same reason.
  WriteFile("SIMPL.ISX", "the other solve's\r\n");
  crt::Reset();
  keys.Keys("ex{Enter}")
      .Check([busy] {
        EXPECT_EQ(Row(22), busy);
        EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
      })
      .Keys("{Esc}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  ::close(other);
  EXPECT_EQ(ReadFile("SIMPL.ISX"), "the other solve's\r\n");
  EXPECT_EQ(ReadFile("ex.REZ"), "older results\r\n");
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"SIMPL.ISX", "SIMPL.LCK", "ex.REZ", "ex.isx"}));
}

TEST_F(Solve, FailedResultsWriteKeepsTheOlderResults) {
  WriteFile("ex.isx", ExampleFile(false));
  WriteFile("ex.REZ", "older\r\n");
  for (const char* op : {"write", "rename"}) {
    SCOPED_TRACE(op);
    files::SetFaultHook([op](std::string_view o, std::string_view name) { return o == op && name != "SIMPL.ISX"; });
    EXPECT_THROW(lp::SolveLP("ex", Edition::Suite, {}), files::FileError);
    files::SetFaultHook(nullptr);
    EXPECT_EQ(ReadFile("ex.REZ"), "older\r\n");
    EXPECT_EQ(ListDir(), (std::vector<std::string>{"ex.REZ", "ex.isx"}));
  }
}

// Source files that would make the solver compute with wrong data are refused
// before the simplex file is written.
TEST_F(Solve, SourcesTheSolverCannotTakeAreRefused) {
  const struct {
    const char* name;
    std::vector<std::string> lines;
  } cases[] = {
      {"negative right-hand side", {"1", "0", "1", "0", "1 0 -2.0000000000E+00", "1 1  1.0000000000E+00"}},
      {"integer variable beyond N", {"1", "0", "1", "1", "2", "1 0  2.0000000000E+00", "1 1  1.0000000000E+00"}},
      {"value not finite", {"1", "0", "1", "0", "1 0 inf", "1 1  1.0000000000E+00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.isx", Crlf(c.lines));
    try {
      lp::SolveLP("bad", Edition::Suite, {});
      ADD_FAILURE() << "solved";
    } catch (const files::FormatError& e) {
      EXPECT_EQ(e.name, "bad.ISX");  // named against the source, not the simplex file
    }
    EXPECT_EQ(ListDir(), std::vector<std::string>{"bad.isx"});
  }
  // A negative constant term of the linear form is a value like any other.
  WriteFile("ok.isx", Crlf({"1", "0", "1", "0", "1 0  2.0000000000E+00", "2 0 -5.0000000000E+00",
                            "1 1  1.0000000000E+00", "2 1 -1.0000000000E+00"}));
  EXPECT_EQ(lp::SolveLP("ok", Edition::Suite, {}).status, simplex::kOptimal);
  EXPECT_EQ(SplitLines(ReadFile("ok.REZ"))[2], "         0  L=-3.0000000000E+00");
}

// Element lines in other spellings than the usual one are taken or refused as the
// simplex file's reader reads them (for numbers, as the C library's strtol and strtod
// read them, except hexadecimal numbers, which the solver's file cannot hold); a
// refusal names the source file, also for a line the reader would refuse only in
// the simplex file, and a value outside the range of the file's reals.
TEST_F(Solve, ElementLinesInOtherSpellings) {
  const struct {
    std::string line;
    bool taken;
  } cases[] = {
      {"1 1  2.0000000000E+00", true},
      {"1 1 +2", true},
      {"+1 1 2", true},
      {"1\t1\t2", true},
      {"  1   1   2.5  tail", true},
      {"1 1 0x1p1", false},
      {"1 1 .5", true},
      {"1 1 1e-400", false},  // not 0, and smaller than the file's reals
      {"1 01 2", true},
      {"1 1 2\x1a", true},
      {"1 1 1e400", false},
      {"1 1 nan", false},
      {"1 1 1.5e+", false},
      {"1 1x 2", false},
      {"1 1 2x", false},
      {"1 1", false},
      {"1 1 -", false},
      {"1 99999999999999999999 2", false},
      {"1 -1 2", false},
      {"1 0 -0", true},
      {"1 0 -1e-300", false},
      {"1 0 0x0p0", false},
      {"1 \v1 2", false},
      {"1 1 \f2", false},
      {std::string("1 1 2\0 x", 8), false},
      {"1 1 0." + std::string(9999, '0') + "1e100005", false},  // beyond every real
      {"1 1 0." + std::string(9999, '0') + "1e10000", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const bool rhs = c.line.rfind("1 0 ", 0) == 0;
    WriteFile("e.isx", Crlf({"1", "0", "1", "0", rhs ? c.line : "1 0  2.0000000000E+00", rhs ? "1 1 1" : c.line,
                             "2 1 -1.0000000000E+00"}));
    bool taken = true;
    try {
      lp::SolveLP("e", Edition::Suite, {});
    } catch (const files::FormatError& e) {
      taken = false;
      EXPECT_EQ(e.name, "e.ISX");
    }
    EXPECT_EQ(taken, c.taken);
  }
}

// Both readers of the source file (the solve's check, and the reader of the export
// and the exact optimum) refuse a value beyond the range of the file's reals at its
// line, before anything is written; the solve says why.
TEST_F(Solve, SourceValuesOutsideTheFileRangeAreRefusedAtTheirLine) {
  for (const testsupport::RangeValue& c : testsupport::kRangeValues) {
    SCOPED_TRACE(c.name);
    // max x1 with x1 <= 2 / A: the value is the coefficient on line 6.
    WriteFile("e.isx", Crlf({"1", "0", "1", "0", "1 0  2.0000000000E+00", std::string("1 1 ") + c.text,
                             "2 1 -1.0000000000E+00"}));
    try {
      lp::SolveLP("e", Edition::Suite, {});
      EXPECT_TRUE(c.taken) << "the solve took it";
    } catch (const files::FormatError& e) {
      EXPECT_FALSE(c.taken) << e.what();
      EXPECT_EQ(e.line, 6);
      EXPECT_EQ(std::string(e.what()),
                "Файл \"e.ISX\": нарушен формат данных (строка 6): " + files::RangeRefusal(c.text) + ".");
      EXPECT_EQ(ListDir(), std::vector<std::string>{"e.isx"}) << "nothing written";
    }
    files::TextReader in("e.isx");
    if (c.taken) {
      EXPECT_EQ(lp::ReadSourceProblem(in, Edition::Suite).elements.at({1, 1}), std::strtod(c.text, nullptr));
    } else {
      try {
        lp::ReadSourceProblem(in, Edition::Suite);
        ADD_FAILURE() << "the source reader took it";
      } catch (const files::FormatError& e) {
        EXPECT_EQ(e.line, 6);
      }
    }
    files::Remove("e.rez");
  }
}

TEST_F(Solve, MalformedSourceIsReported) {
  WriteFile("m.isx", Crlf({"1", "0", "1", "0", "1 0 x"}));
  keys.Keys("{Enter}3{Enter}m{Enter}").Check([] {
    // Named against the source file and its line, not the solver's file.
    EXPECT_NE(Row(22).find("\"m.ISX\""), std::string::npos) << Row(22);
    ExpectFailure("(строка 5)");
  });
  MenuAgainThenLeave();
  prog.Run();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ListDir(), std::vector<std::string>{"m.isx"});
}

// --- names that are not regular files ----------------------------------------------

class NotARegularFile : public Solve {};

// Every directive refuses a pipe or a device at its file prompt with the usual
// failure, without waiting on the pipe, and the menu comes back.
TEST_F(NotARegularFile, APipeOrADeviceIsRefusedAndTheMenuComesBack) {
  std::filesystem::create_symlink("/dev/zero", "z.isx");
  std::vector<testsupport::MenuRefusal> cases = testsupport::UsualMenuRefusals();
  cases.insert(cases.begin() + 2, {"3{Enter}z{Enter}", testsupport::OpenFailure("z.isx")});
  testsupport::ExpectRefusedAtTheMenu(
      keys, cases, "{Enter}", [] { EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними."); },
      [] {
        LPProgram prog(Edition::Suite);
        prog.Run();
      });
  EXPECT_FALSE(Exists("prom.isx"));
}

// Solving and correcting onto names that are symbolic links write the files the
// links lead to; the links stay.
TEST_F(NotARegularFile, SolvingAndCorrectingGoThroughSymbolicLinks) {
  std::filesystem::create_directory("data");
  std::string lf = ExampleFile(true);  // with LF line ends, which the correction turns into CR LF
  for (size_t at; (at = lf.find('\r')) != std::string::npos;) lf.erase(at, 1);
  WriteFile("data/ex.isx", lf);
  std::filesystem::create_symlink("data/ex.isx", "ex.isx");
  std::filesystem::create_symlink("data/ex.rez", "ex.rez");  // dangling: the solve makes the file
  lp::SolveLP("ex", Edition::Suite, {});
  EXPECT_EQ(SplitLines(ReadFile("data/ex.rez")), ExampleResults(true, false));

  keys.Keys("ex{Enter}{End}y");
  prog.CorrectLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("data/ex.isx"), ExampleFile(true));
  EXPECT_TRUE(std::filesystem::is_symlink("ex.isx"));
  EXPECT_TRUE(std::filesystem::is_symlink("ex.rez"));
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"data", "ex.isx", "ex.rez", "iterativ.txt"}));
}

// --- the menu ---------------------------------------------------------------------

using Menu = LPFixture;

TEST_F(Menu, ListRefusalAndExit) {
  keys.Check(
          [] { EXPECT_EQ(Row(3), " 2   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1"); })
      .Keys("{Enter}")
      .Check([] {
        ExpectMainMenu("PLANIKA1");
        EXPECT_EQ(crt::RowAttrs(7, 5, 7),
                  "e242"
                  "42");
        EXPECT_EQ(Row(10), "    3 - решение задачи линейного программирования");
        EXPECT_EQ(Row(11), "    4 - просмотр исходных данных и результатов решения");
        EXPECT_EQ(Row(12), "");
        EXPECT_EQ(crt::RowAttrs(13, 41, 41), "f2");
      });
  RefuseDirectiveNumber("5").Keys("0{Enter}");
  lp::RunLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
}

TEST_F(Menu, EscInsideADirectiveReturnsToTheMenuAndEscAtTheMenuLeaves) {
  keys.Keys("{Enter}1{Enter}{Esc}")
      .Check([] { EXPECT_EQ(Row(4), kMenuShown); })
      .Keys("7{Enter}{Esc}");  // Esc in the correction prompt leaves too
  lp::RunLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
  keys.Keys("{Esc}");  // Esc on the title screen
  lp::RunLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
}

// The typical task: typed in, reviewed, solved and viewed through the menu.
TEST_F(Menu, TypicalTaskEndToEnd) {
  keys.Keys("{Enter}1{Enter}ex{Enter}2{Enter}0{Enter}2{Enter}0{Enter}")
      .Keys("1 0 4{Enter}2 0 6{Enter}1 1 1{Enter}2 1 1{Enter}3 1 -3{Enter}1 2 1{Enter}2 2 3{Enter}3 2 -2{Enter}")
      .Keys("0 0 0{Enter}{Enter}")
      .Keys("2{Enter}ex{Enter}{End}y")
      .Keys("3{Enter}ex{Enter}{Enter}")
      .Keys("4{Enter}ex.rez{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Показаны значения строк существующего  файла \"ex.rez\":");
        EXPECT_EQ(Row(8), "   0                -1  4  (получено оптимальное решение)");
        EXPECT_EQ(Row(10), "   2                 0  L= 1.2000000000E+01");
      })
      .Keys("{End}0{Enter}");
  lp::RunLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("ex.isx"), ExampleFile(false));
  EXPECT_EQ(SplitLines(ReadFile("ex.REZ"))[4], "         1  X[1]= 4.0000000000E+00");
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"ex.REZ", "ex.isx"}));
}

// Menu item 1 of the suite: the example typed, solved and viewed, then back.
TEST_F(Menu, FromTheSuitesMenu) {
  shell::ProgramTable programs;
  programs[1] = lp::RunLP;
  keys.Keys("{Enter}1{Enter}")
      .Check(
          [] { EXPECT_EQ(Row(3), " 2   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1"); })
      .Keys("{Enter}1{Enter}ex{Enter}2{Enter}0{Enter}2{Enter}0{Enter}")
      .Keys("1 0 4{Enter}2 0 6{Enter}1 1 1{Enter}2 1 1{Enter}3 1 -3{Enter}1 2 1{Enter}2 2 3{Enter}3 2 -2{Enter}")
      .Keys("0 0 0{Enter}{Enter}")
      .Keys("2{Enter}ex{Enter}{Sp}{Sp}{Sp}{Sp}{End}Y")
      .Keys("3{Enter}ex{Enter}{Enter}")
      .Keys("4{Enter}ex.REZ{Enter}{End}")
      .Keys("0{Enter}")
      .Check([] { EXPECT_EQ(Row(4), "   Можно выйти из комплекса или обратиться к программе:"); })
      .Keys("0{Enter}");
  shell::RunSuite(programs);
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("ex.isx"), ExampleFile(false));
  const auto rez = SplitLines(ReadFile("ex.rez"));
  ASSERT_EQ(rez.size(), 11u);
  EXPECT_EQ(rez[2], "         0  L= 1.2000000000E+01");
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"ex.REZ", "ex.isx"}));
}

}  // namespace

// The loop's own stops: the last sound solution is approximate, the reason is on
// the screen in one line, and an integer variable still fractional is written
// with its value, so that X satisfies the rows.
TEST_F(Solve, CutLoopStopsAreReportedOnTheScreen) {
  struct Case {
    const char* name;
    int maxSolves, stallSolves;
    const char* line;
  } cases[] = {
      {"solve limit", 1, lp::kStallSolves, "   Итерации прерваны: выполнено предельное число итераций."},
      {"stall", lp::kMaxSolves, 0, "   Итерации прерваны: отсечения не меняют значения линейной формы."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // maximise x1 + x2 with 2x1 + 2x2 <= 5 and x1, x2 integer: the first solve is fractional.
    WriteFile("cut.isx", Crlf({"1", "0", "2", "2", "1", "2", "1 0  5.0000000000E+00", "1 1  2.0000000000E+00",
                               "2 1 -1.0000000000E+00", "1 2  2.0000000000E+00", "2 2 -1.0000000000E+00"}));
    prog.maxSolves = c.maxSolves;
    prog.stallSolves = c.stallSolves;
    keys.Keys("cut{Enter}")
        .Check([&] {
          EXPECT_EQ(Row(6), "   Решение задачи закончено.");
          EXPECT_EQ(Row(7), c.line);
          EXPECT_EQ(crt::RowAttrs(7, 4, 4), "e1");
          EXPECT_EQ(Row(8), "   Количество исполненных итераций - 1.");
          EXPECT_EQ(Row(10), "   Результаты решения записаны в файл \"cut.rez\".");
        })
        .Keys("{Enter}");
    prog.SolveDirectiveLP();
    EXPECT_TRUE(keys.Done());
    const auto rez = SplitLines(ReadFile("cut.REZ"));
    ASSERT_GE(rez.size(), 6u);
    EXPECT_EQ(rez[0], "        -1  4  (получено приближенное решение)");
    EXPECT_EQ(rez[2], "         0  L= 2.5000000000E+00");
    EXPECT_EQ(rez[4], "         1  X[1]= 2.5000000000E+00");
    EXPECT_EQ(SplitLines(ReadFile("iterativ.txt"))[0], "KI=1   MT=1   NT=3");
    EXPECT_FALSE(Exists("SIMPL.ISX"));
  }
}

// An integral optimum reports the L of X as written: the integer variables are
// rounded within 0.01, and L follows them rather than the unrounded basis.
TEST_F(Solve, IntegralOptimumReportsTheValueOfItsX) {
  // max 3 x1 with x1 <= 2.004, x1 integer: x1 = 2.004 is integral within 0.01, so
  // no cut; X[1] = 2 and L = 6 (not 6.012).
  WriteFile("near.isx",
            Crlf({"1", "0", "1", "1", "1", "1 0  2.0040000000E+00", "1 1  1.0000000000E+00", "2 1 -3.0000000000E+00"}));
  keys.Keys("near{Enter}{Enter}");
  prog.SolveDirectiveLP();
  const auto rez = SplitLines(ReadFile("near.REZ"));
  ASSERT_GE(rez.size(), 5u);
  EXPECT_EQ(rez[0], "        -1  4  (получено оптимальное решение)");
  EXPECT_EQ(rez[2], "         0  L= 6.0000000000E+00");
  EXPECT_EQ(rez[4], "         1  X[1]= 2");
}

// An integer problem whose relaxation is unbounded but which has no integer
// point (max x1; x1 - x2 = 0.5, both integer) is not called unbounded: the screen
// and line 1 of the results file say that it was not decided.
TEST_F(Solve, UnboundedRelaxationWithoutAnIntegerPointIsNotCalledUnbounded) {
  WriteFile("half.isx", Crlf({"1", "1", "2", "2", "1", "2", "1 0  5.0000000000E-01", "2 0  5.0000000000E-01",
                              "1 1  1.0000000000E+00", "2 1  1.0000000000E+00", "3 1 -1.0000000000E+00",
                              "1 2 -1.0000000000E+00", "2 2 -1.0000000000E+00"}));
  keys.Keys("half{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Целочисленная задача не решена - непрерывная не ограничена.");
        EXPECT_EQ(crt::RowAttrs(6, 2, 2), "f4");
        EXPECT_EQ(crt::RowAttrs(6, 49, 49), "ec");
        EXPECT_EQ(Row(9), "   Результаты решения записаны в файл \"half.rez\".");
      })
      .Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(SplitLines(ReadFile("half.REZ")),
            std::vector<std::string>{"        -1  6  (решение не найдено: непрерывная задача не ограничена)"});
}

// A solve that cannot be finished (here: a pivot limit below what the problem
// needs) is told as such on the screen and in line 1 of the results file.
TEST_F(Solve, SolveThatCannotBeFinishedIsReported) {
  WriteFile("ex.isx", ExampleFile(false));
  prog.pivotLimit = 1;
  keys.Keys("ex{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Задача не решена - вычисления потеряли точность.");
        EXPECT_EQ(crt::RowAttrs(6, 2, 2), "f4");
        EXPECT_EQ(crt::RowAttrs(6, 34, 34), "ec");
        EXPECT_EQ(Row(7), "   Результаты решения записаны в файл \"ex.rez\".");
      })
      .Keys("{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(SplitLines(ReadFile("ex.REZ")),
            std::vector<std::string>{"        -1  5  (решение не найдено: вычисления потеряли точность)"});
}
