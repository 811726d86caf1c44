// The suite's executable with the game program's keys piped on standard input: a
// game typed, corrected, solved, and its results file left in the directory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/terminal/tests/pty_session.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

TEST(GamesE2E, TypeCorrectAndSolveThroughTheSuiteMenu) {
  const char* bin = std::getenv("SORVATA_BIN_DIR");
  const std::string exe = std::string(bin && *bin ? bin : SORVATA_DEFAULT_BIN_DIR) + "/sorvata2";
  ASSERT_TRUE(fs::exists(exe)) << exe;
  const fs::path dir = fs::temp_directory_path() / ("games_e2e_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);

  const std::string ins = "\x1b[2~", end = "\x1b[4~";
  const std::string keys =
      "\r3\r\r"                        // suite title, item 3, game title
      "1\rgame\r2\r2\r3\r0\r0\r2\r\r"  // (3, 0; 0, 2)
      "2\rgame\r " +
      ins + "-1\r" + end +
      "y"            // C[1,2] := -1
      "3\rgame\r\r"  // solve
      "0\r0\r";      // leave both menus
  const ptytest::PipedRun r = ptytest::RunPiped(exe, keys);
  const std::string isx = Read(dir / "game.isx"), rez = Read(dir / "game.rez");
  const bool onlyTheseTwo = std::distance(fs::directory_iterator(dir), fs::directory_iterator()) == 2;
  fs::current_path(old);
  fs::remove_all(dir);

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
