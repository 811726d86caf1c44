// The standalone network program end to end: in a pseudo-terminal and with keys
// piped on standard input, in a directory of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

using Trasset = testsupport::ExecutableTestOf<"trasset">;

TEST_F(Trasset, TitleMenuAndZeroInATerminal) {
  testsupport::PtySession s(exe_, 80, 25);
  ASSERT_TRUE(s.Started());
  const size_t menu = s.Steps({{"", "TRASSET"}, {"\r", "Наберите"}});
  ASSERT_NE(menu, std::string::npos);
  s.Send("0\r");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
}

TEST_F(Trasset, BuildSaveAndReloadWithPipedKeys) {
  // Two nodes and a line, saved; then loaded again and saved under a second name,
  // which reverses every list.
  const std::string keys =
      "\r"
      "2\r1\r55.4530\r37.37\r0\r\r"
      "2\r2\r59.57\r30.19\r4\r\r"
      "3\r1\r2\r1\r7 3\r5 12\r0 0\r\r"
      "4\rfirst.net\r\r"
      "1\rfirst.net\r\r"
      "4\rsecond.net\r\r"
      "0\r";
  const testsupport::PipedRun r = testsupport::RunPiped(exe_, keys);
  ASSERT_TRUE(r.exit.exited);
  EXPECT_EQ(r.exit.status, 0);
  EXPECT_EQ(ReadFile("first.net"),
            "2\r\n"
            "2   59.5700   30.1900    4\r\n"
            "1   55.4530   37.3700    0\r\n"
            "\r\n"
            "1\r\n"
            "1     1     2     1\r\n"
            "2     5  12    7   3 \r\n");
  EXPECT_EQ(ReadFile("second.net"),
            "2\r\n"
            "1   55.4530   37.3700    0\r\n"
            "2   59.5700   30.1900    4\r\n"
            "\r\n"
            "1\r\n"
            "1     1     2     1\r\n"
            "2     7   3    5  12 \r\n");
  EXPECT_FALSE(fs::exists("prom"));
}

TEST_F(Trasset, EndingsOfPipedInput) {
  // Node 5 added with directive 2 and never written: leaving asks first.
  const std::string node = "\r2\r5\r1\r2\r0\r\r";
  const struct {
    const char* name;
    std::string input;
    int status;
    const char* written;  // the database file the run leaves, if any
  } kCases[] = {
      {"esc_on_the_title", "\x1b", 0, nullptr},
      {"esc_at_the_menu", "\r\x1b", 0, nullptr},
      {"input_ends_in_a_directive", "\r2\r", 3, nullptr},
      {"input_ends_at_the_unsaved_question", node + "0\r", 3, nullptr},
      {"unsaved_left_with_n", node + "0\rn", 0, nullptr},
      {"unsaved_written_with_y", node + "\x1byfive.net\r\r", 0, "five.net"},
  };
  for (const auto& c : kCases) {
    for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
    const testsupport::PipedRun r = testsupport::RunPiped(exe_, c.input);
    ASSERT_TRUE(r.exit.exited) << c.name;
    EXPECT_EQ(r.exit.status, c.status) << c.name;
    EXPECT_EQ(testsupport::ListDir(), c.written ? std::vector<std::string>{c.written} : std::vector<std::string>{})
        << c.name;
  }
  EXPECT_EQ(ReadFile("five.net"), "1\r\n5    1.0000    2.0000    0\r\n\r\n0\r\n");
}

}  // namespace
