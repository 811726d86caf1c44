// The suite's executable with the transport program's keys piped on standard
// input: a 3 x 3 task typed, solved by each criterion (the single criteria with
// the chains shown step by step), its results viewed, and the files left behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

using TransportE2E = testsupport::ExecutableTestOf<"sorvata2">;

TEST_F(TransportE2E, TypeSolveByEachCriterionAndView) {
  // Enter on an empty menu line is ignored, so spare Enters after each run only
  // make sure every prompt of the display has been answered.
  const std::string spare = "\r\r\r\r\r\r\r\r";
  const std::string keys =
      "\r2\r\r"  // suite title, item 2, the program's title
      "1\rt\r3\r3\r20\r30\r25\r\r25\r30\r20\r\r3\r8\r5\r6\r2\r7\r4\r9\r1\r\r"
      "3\rt\r2\r1\rY" +
      spare +                    // cost, chains shown
      "3\rt\r1\r1\rY" + spare +  // time, chains shown
      "3\rt\r3\rY" + spare +     // combined
      "4\rt.rez\r\x1b[4~"        // view the results, End
      "0\r0\r";
  const testsupport::PipedRun r = testsupport::RunPiped(exe_, keys);
  const std::string isx = ReadFile("t.isx"), rez = ReadFile("t.rez");
  const size_t count = testsupport::ListDir().size();

  ASSERT_TRUE(r.exit.exited) << "nothing hangs";
  EXPECT_EQ(r.exit.status, 0);
  EXPECT_EQ(isx,
            "3\r\n3\r\n20\r\n30\r\n25\r\n25\r\n30\r\n20\r\n 3.0000000000E+00\r\n 8.0000000000E+00\r\n"
            " 5.0000000000E+00\r\n 6.0000000000E+00\r\n 2.0000000000E+00\r\n 7.0000000000E+00\r\n"
            " 4.0000000000E+00\r\n 9.0000000000E+00\r\n 1.0000000000E+00\r\n");
  const std::string cost =
      "    I    J    X    C    X*C\r\n    1    1   20    3     60\r\n    2    2   30    2     60\r\n"
      "    3    1    5    4     20\r\n    3    3   20    1     20\r\n        C_min=160.00\r\n";
  const std::string time =
      "    I    J    X    T\r\n    1    1   20    3\r\n    2    2   30    2\r\n    3    1    5    4\r\n"
      "    3    3   20    1\r\n        T_max=4.00\r\n";
  EXPECT_EQ(rez,
            "Планы перевозок при использовании комбинированного критерия:\r\n"
            "1). План перевозок по критерию стоимости:\r\n" +
                cost + "2). План перевозок по критерию времени:\r\n" + time +
                "3). План перевозок по критерию времени при минимизации стоимости:\r\n" + cost);
  EXPECT_EQ(count, 2u) << "no temporary file left behind";
}

// In a terminal, the screen after each criterion's solve is drawn cell by cell:
// the terminal is never asked to scroll or to insert and delete lines (one that
// does not carry such requests out would keep stale cells), and the results line
// gets its closing ".", which a matching line moved down would otherwise bring.
TEST_F(TransportE2E, ResultsLineDrawnWholeInATerminal) {
  WriteFile("zadacha.isx",
            "3\r\n3\r\n20\r\n30\r\n25\r\n25\r\n30\r\n20\r\n3\r\n8\r\n5\r\n6\r\n2\r\n7\r\n4\r\n9\r\n1\r\n");
  // Reverse index, scroll up or down, insert or delete lines.
  const std::regex moved("\x1b(M|\\[[0-9]*[LMST])");
  const std::regex resultsLine("zadacha\\.rez(\x1b\\[[0-9;]*m)*\"\\.");
  for (const std::string criterion : {"1", "2", "3"}) {
    SCOPED_TRACE("criterion " + criterion);
    testsupport::PtySession s(exe_, 80, 25);
    ASSERT_TRUE(s.Started());
    size_t at = s.WaitFor("Для продолжения работы");
    auto step = [&](const std::string& keys, const std::string& text) {
      if (at == std::string::npos) return;
      s.Send(keys);
      at = s.WaitFor(text, 10000, at);
      EXPECT_NE(at, std::string::npos) << "no \"" << text << "\" after " << keys;
    };
    step("\r", "Наберите номер задания");
    step("2\r", "VOZILKA");
    step("\r", "основное меню программы");
    step("3\r", "Укажите базовое имя");
    step("zadacha\r", "Укажите номер критерия");
    if (criterion == "3") {
      step("3\r", "Подтвердите задание");
    } else {
      step(criterion + "\r", "требования");
      step("0\r", "Подтвердите задание");
    }
    step("Y", "Нажмите кл.");
    const size_t before = at;
    step("\r", "Задача решена.");
    step("", "Enter");  // the last line of the screen
    ASSERT_NE(at, std::string::npos) << s.Output();
    const std::string frame = s.Output().substr(before, at - before);
    EXPECT_TRUE(std::regex_search(frame, resultsLine)) << frame;
    s.Send("\r0\r0\r");
    EXPECT_TRUE(s.Wait().exited);
    EXPECT_FALSE(std::regex_search(s.Output(), moved)) << s.Output();
  }
}

}  // namespace
