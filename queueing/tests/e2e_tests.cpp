// The queueing program inside the suite's executable, with keys piped on
// standard input: menu item 5, an M/M/3/10 system entered and evaluated.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;

using QueueingInTheSuite = testsupport::ExecutableTestOf<"sorvata2">;

TEST_F(QueueingInTheSuite, EnterAndEvaluateWithPipedKeys) {
  // Title, item 5, the program's title, directive 1 (type 4, LA 2.4, MU 1, CC 3,
  // CZ 10, confirmed), directive 3 on it, then 0 in the program and in the suite.
  const std::string keys = "\r5\r\r1\rmm3\r4\r2.4\r1\r3\r10\r\r3\rmm3\r\r0\r0\r";
  const testsupport::PipedRun r = testsupport::RunPiped(exe_, keys);
  EXPECT_TRUE(r.exit.exited && r.exit.status == 0) << r.exit.status << "\n" << r.output;

  EXPECT_EQ(ReadFile("mm3.isx"), "4\r\n 2.4000000000E+00\r\n 1.0000000000E+00\r\n3\r\n10\r\n");
  const std::string rez = ReadFile("mm3.rez");
  size_t lines = 0;
  for (size_t at = 0; (at = rez.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 37u);
  EXPECT_NE(rez.find("   Тип СМО: многоканальная с потерями требований\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists("prom.isx"));
}

}  // namespace
