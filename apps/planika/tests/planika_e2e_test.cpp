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

#include "platform/terminal/tests/pty_session.h"

namespace {

namespace fs = std::filesystem;

class Planika : public testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("SORVATA_BIN_DIR");
    exe_ = std::string(bin && *bin ? bin : SORVATA_DEFAULT_BIN_DIR) + "/planika";
    ASSERT_TRUE(fs::exists(exe_)) << exe_;
    dir_ = fs::temp_directory_path() / ("planika_e2e_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    if (!old_.empty()) fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static std::string Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  std::string exe_;
  fs::path dir_, old_;
};

TEST_F(Planika, EquationProblemThroughPipedKeys) {
  // Title, directive 1 (M = 2, N = 4, NI = 0 and the elements), directive 3, then 0.
  const std::string keys =
      "\r"
      "1\req\r2\r4\r0\r"
      "1 0 4\r2 0 6\r1 1 1\r2 1 1\r3 1 -3\r1 2 1\r2 2 3\r3 2 -2\r1 3 1\r2 4 1\r0 0 0\r\r"
      "3\req\r\r"
      "0\r";
  const ptytest::PipedRun r = ptytest::RunPiped(exe_, keys);
  ASSERT_TRUE(r.exit.exited);
  EXPECT_EQ(r.exit.status, 0);
  EXPECT_EQ(Get("eq.isx").substr(0, 9), "2\r\n4\r\n0\r\n");
  const std::string rez = Get("eq.REZ");
  EXPECT_EQ(rez.substr(0, rez.find("\r\n")), "        -1  4  (получено оптимальное решение)");
  EXPECT_NE(rez.find("         0  L= 1.2000000000E+01\r\n"), std::string::npos) << rez;
  EXPECT_NE(rez.find("         6  Y[2]= 0.0000000000E+00\r\n"), std::string::npos) << rez;
  EXPECT_FALSE(fs::exists("SIMPL.ISX"));
  EXPECT_FALSE(fs::exists("prom.isx"));
}

TEST_F(Planika, InputEndingInTheMiddleLeavesNoTemporaryFile) {
  const ptytest::PipedRun r = ptytest::RunPiped(exe_, "\r1\req\r2\r");
  ASSERT_TRUE(r.exit.exited);
  EXPECT_EQ(r.exit.status, 3);
  EXPECT_TRUE(fs::is_empty(dir_));
}

TEST_F(Planika, TitleAndMenuInATerminal) {
  ptytest::PtySession s(exe_, 80, 25);
  ASSERT_TRUE(s.Started());
  const size_t title = s.WaitFor("PLANIKA");
  ASSERT_NE(title, std::string::npos) << s.Output();
  s.Send("\r");
  const size_t menu = s.WaitFor("печать", 10000, title);
  ASSERT_NE(menu, std::string::npos) << s.Output();
  s.Send("0\r");
  const ptytest::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
  EXPECT_TRUE(fs::is_empty(dir_));
}

}  // namespace
