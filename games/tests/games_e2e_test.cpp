// The suite's executable with the game program's keys piped on standard input: a
// game typed, corrected, solved, and its results file left in the directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

using testsupport::ReadFile;

using GamesE2E = testsupport::ExecutableTestOf<"sorvata2">;

TEST_F(GamesE2E, TypeCorrectAndSolveThroughTheSuiteMenu) {
  const std::string ins = "\x1b[2~", end = "\x1b[4~";
  const std::string keys =
      "\r3\r\r"                        // suite title, item 3, game title
      "1\rgame\r2\r2\r3\r0\r0\r2\r\r"  // (3, 0; 0, 2)
      "2\rgame\r " +
      ins + "-1\r" + end +
      "y"            // C[1,2] := -1
      "3\rgame\r\r"  // solve
      "0\r0\r";      // leave both menus
  const testsupport::PipedRun r = testsupport::RunPiped(exe_, keys);
  const std::string isx = ReadFile("game.isx"), rez = ReadFile("game.rez");
  const bool onlyTheseTwo = testsupport::ListDir().size() == 2;

  ASSERT_TRUE(r.exit.exited) << "nothing hangs";
  EXPECT_EQ(r.exit.status, 0);
  EXPECT_EQ(isx, "2\r\n2\r\n 3.0000000000E+00\r\n-1.0000000000E+00\r\n 0.0000000000E+00\r\n 2.0000000000E+00\r\n");
  EXPECT_EQ(rez,
            "        Цена игры:\r\n"
            "             V = 1.0000000000E+00\r\n"
            "        Вероятности применения стратегий стороной А:\r\n"
            "          P[1] = 3.3333333333E-01\r\n"
            "          P[2] = 6.6666666667E-01\r\n"
            "        Вероятности применения стратегий стороной B:\r\n"
            "          Q[1] = 5.0000000000E-01\r\n"
            "          Q[2] = 5.0000000000E-01\r\n");
  EXPECT_TRUE(onlyTheseTwo) << "no working file left behind";
}

}  // namespace
