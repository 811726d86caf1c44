// The animated map in a real window (ctest runs this under xvfb-run), with keys
// piped on standard input: when the keys end during the animation the program
// ends as at every other end of its input, with exit status 3 and no files left
// behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/graph/graph.h"
#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

// Nodes 2 and 1 and one line between them shown dynamically (display flag 1).
const char* kDynamicNetwork =
    "2\r\n"
    "2   55.4530   37.3700    4\r\n"
    "1   59.5700   30.1900    0\r\n"
    "\r\n"
    "1\r\n"
    "1     1     2     1\r\n"
    "2     7   3    5  12 \r\n";

class SchemeWindow : public testsupport::ExecutableTestOf<"trasset"> {
 protected:
  void SetUp() override {
    ExecutableTestOf::SetUp();
    if (HasFatalFailure()) return;
    // The programs open their window the same way: without a display this test
    // would only see the failed start, which ends the same way.
    graph::SetDisplay(graph::Display::Window);
    graph::InitGraph(" ");
    const bool opened = graph::GraphResult() == graph::grOk;
    if (graph::GraphActive()) graph::CloseGraph();
    ASSERT_TRUE(opened) << "no window can be opened here; run under xvfb-run";
    testsupport::WriteFile("dyn.net", kDynamicNetwork);
  }
};

TEST_F(SchemeWindow, PipedInputThatEndsDuringTheAnimationEndsTheProgram) {
  // Load the network, then directive 8 with the whole extent (0 0 0 0) in the
  // dynamic mode (1); nothing follows.
  const std::string network = "1\rdyn.net\r\r8\r0\r0\r0\r0\r1\r";
  const struct {
    const char* program;
    std::string keys;
  } kRuns[] = {
      {"trasset", "\r" + network},
      {"sorvata2", "\r4\r\r" + network},
  };
  for (const auto& run : kRuns) {
    const testsupport::PipedRun r =
        testsupport::RunPiped(testsupport::ExecutablePath(run.program), run.keys, {}, 20000);
    ASSERT_TRUE(r.exit.exited) << run.program << ": still running when the input had ended\n" << r.output;
    EXPECT_EQ(r.exit.status, 3) << run.program << "\n" << r.output;
    EXPECT_EQ(testsupport::ListDir(), std::vector<std::string>{"dyn.net"}) << run.program;
  }
}

// Keys left in the input when it ends during the animation: none of them counts
// as waiting and no other can come, so the flows stop and the keys go to what
// follows them, the wait for Enter and then the menu; the run ends with them.
TEST_F(SchemeWindow, KeysLeftWhenThePipedInputEndsAreReadAfterTheAnimation) {
  const std::string network = "\r1\rdyn.net\r\r8\r0\r0\r0\r0\r1\r";
  const struct {
    const char* name;
    std::string keys;  // after the dynamic mode's Enter
    int status;
  } kRuns[] = {
      {"a_key_that_is_not_enter", "x", 3},
      {"enter_then_nothing", "\r", 3},
      {"enter_then_leave", "\r0\r", 0},
  };
  for (const auto& run : kRuns) {
    SCOPED_TRACE(run.name);
    const testsupport::PipedRun r =
        testsupport::RunPiped(testsupport::ExecutablePath("trasset"), network + run.keys, {}, 20000);
    ASSERT_TRUE(r.exit.exited) << "still running when the input had ended\n" << r.output;
    EXPECT_EQ(r.exit.status, run.status) << r.output;
    EXPECT_EQ(testsupport::ListDir(), std::vector<std::string>{"dyn.net"});
  }
}

}  // namespace
