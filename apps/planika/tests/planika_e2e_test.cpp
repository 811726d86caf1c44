// The standalone LP edition end to end: a problem in the equation form typed,
// solved and left through keys piped on standard input, and the title screen
// and menu in a real pseudo-terminal.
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

namespace fs = std::filesystem;
using testsupport::ReadFile;

using Planika = testsupport::ExecutableTestOf<"planika">;

TEST_F(Planika, EquationProblemThroughPipedKeys) {
  // Title, directive 1 (M = 2, N = 4, NI = 0 and the elements), directive 3, then 0.
  const std::string keys =
      "\r"
      "1\req\r2\r4\r0\r"
      "1 0 4\r2 0 6\r1 1 1\r2 1 1\r3 1 -3\r1 2 1\r2 2 3\r3 2 -2\r1 3 1\r2 4 1\r0 0 0\r\r"
      "3\req\r\r"
      "0\r";
  const testsupport::PipedRun r = testsupport::RunPiped(exe_, keys);
  ASSERT_TRUE(r.exit.exited);
  EXPECT_EQ(r.exit.status, 0);
  EXPECT_EQ(ReadFile("eq.isx").substr(0, 9), "2\r\n4\r\n0\r\n");
  const std::string rez = ReadFile("eq.REZ");
  EXPECT_EQ(rez.substr(0, rez.find("\r\n")), "        -1  4  (получено оптимальное решение)");
  EXPECT_NE(rez.find("         0  L= 1.2000000000E+01\r\n"), std::string::npos) << rez;
  EXPECT_NE(rez.find("         6  Y[2]= 0.0000000000E+00\r\n"), std::string::npos) << rez;
  EXPECT_FALSE(fs::exists("SIMPL.ISX"));
  EXPECT_FALSE(fs::exists("prom.isx"));
}

TEST_F(Planika, InputEndingInTheMiddleLeavesNoTemporaryFile) {
  const testsupport::PipedRun r = testsupport::RunPiped(exe_, "\r1\req\r2\r");
  ASSERT_TRUE(r.exit.exited);
  EXPECT_EQ(r.exit.status, 3);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(Planika, TitleAndMenuInATerminal) {
  testsupport::PtySession s(exe_, 80, 25);
  ASSERT_TRUE(s.Started());
  const size_t menu = s.Steps({{"", "PLANIKA"}, {"\r", "печать"}});
  ASSERT_NE(menu, std::string::npos);
  s.Send("0\r");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
