// Directive 8 where no window can be opened, as a user meets it: the programs
// show why, wait for Enter and end with exit status 0.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/executables.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

// No display to talk to, whatever the machine running the tests has.
const std::vector<std::string> kNoDisplay = {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER="};

// exe_ is trasset; the suite is started from beside it.
class NoDisplay : public testsupport::ExecutableTestOf<"trasset"> {
 protected:
  const std::string suite_ = testsupport::ExecutablePath("sorvata2");
};

TEST_F(NoDisplay, TrassetInATerminalShowsTheMessageAndEnds) {
  testsupport::PtySession s(exe_, 80, 25, kNoDisplay);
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
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
}

TEST_F(NoDisplay, TheWholeSuiteEndsFromInsideTheNetworkProgram) {
  // Piped keys: nothing follows the Enter of the message, so any status other
  // than 0 (3 when the input runs out) shows the program did not end there.
  const testsupport::PipedRun r = testsupport::RunPiped(suite_, "\r4\r\r8\r0\r0\r0\r0\r0\r\r", kNoDisplay);
  ASSERT_TRUE(r.exit.exited) << r.output;
  EXPECT_EQ(r.exit.status, 0) << r.output;
  const testsupport::PipedRun t = testsupport::RunPiped(exe_, "\r8\r0\r0\r0\r0\r0\r\r", kNoDisplay);
  ASSERT_TRUE(t.exit.exited) << t.output;
  EXPECT_EQ(t.exit.status, 0) << t.output;
  // Without the Enter the input runs out at the message.
  const testsupport::PipedRun cut = testsupport::RunPiped(exe_, "\r8\r0\r0\r0\r0\r0\r", kNoDisplay);
  ASSERT_TRUE(cut.exit.exited);
  EXPECT_EQ(cut.exit.status, 3);
}

}  // namespace
