// Directive 8 where no window can be opened, as a user meets it: the programs
// show why, wait for Enter and end with exit status 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/terminal/tests/pty_session.h"

namespace {

namespace fs = std::filesystem;

// No display to talk to, whatever the machine running the tests has.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};

class NoDisplay : public testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("SORVATA_BIN_DIR");
    bin_ = bin && *bin ? bin : SORVATA_DEFAULT_BIN_DIR;
    ASSERT_TRUE(fs::exists(bin_ + "/trasset")) << bin_;
    dir_ = fs::temp_directory_path() / ("scheme_e2e_" + std::to_string(getpid()) + "_" +
                                        testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    old_ = fs::current_path();
    fs::current_path(dir_);
  }
  void TearDown() override {
    if (!old_.empty()) fs::current_path(old_);
    fs::remove_all(dir_);
  }
  std::string bin_;
  fs::path dir_, old_;
};

TEST_F(NoDisplay, TrassetInATerminalShowsTheMessageAndEnds) {
  ptytest::PtySession s(bin_ + "/trasset", 80, 25, kNoDisplay);
  ASSERT_TRUE(s.Started());
  ASSERT_NE(s.WaitFor("TRASSET"), std::string::npos) << s.Output();
  s.Send("\r");
  size_t at = s.WaitFor("Наберите");
  ASSERT_NE(at, std::string::npos) << s.Output();
  s.Send("8\r0\r0\r0\r0\r1\r");
  at = s.WaitFor("GRAPH!", 10000, at);
  ASSERT_NE(at, std::string::npos) << s.Output();
  ASSERT_NE(s.WaitFor("EGAVGA.BJI", 10000, at), std::string::npos) << s.Output();
  ASSERT_NE(s.WaitFor("Enter", 10000, at), std::string::npos) << s.Output();
  s.Send("x\r");
  const ptytest::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
}

TEST_F(NoDisplay, TheWholeSuiteEndsFromInsideTheNetworkProgram) {
  // Piped keys: nothing follows the Enter of the message, so any status other
  // than 0 (3 when the input runs out) shows the program did not end there.
  const ptytest::PipedRun r = ptytest::RunPiped(bin_ + "/sorvata2", "\r4\r\r8\r0\r0\r0\r0\r0\r\r", kNoDisplay);
  ASSERT_TRUE(r.exit.exited) << r.output;
  EXPECT_EQ(r.exit.status, 0) << r.output;
  const ptytest::PipedRun t = ptytest::RunPiped(bin_ + "/trasset", "\r8\r0\r0\r0\r0\r0\r\r", kNoDisplay);
  ASSERT_TRUE(t.exit.exited) << t.output;
  EXPECT_EQ(t.exit.status, 0) << t.output;
  // Without the Enter the input runs out at the message.
  const ptytest::PipedRun cut = ptytest::RunPiped(bin_ + "/trasset", "\r8\r0\r0\r0\r0\r0\r", kNoDisplay);
  ASSERT_TRUE(cut.exit.exited);
  EXPECT_EQ(cut.exit.status, 3);
}

}  // namespace
