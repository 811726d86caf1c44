// The built fixora executable: exit statuses a script can rely on.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

using testsupport::ReadFile;
using testsupport::WriteFile;

// The blank-separated words of a command line.
std::vector<std::string> Words(const std::string& line) {
  // Extraction with >> skips runs of blanks, so an empty line gives no words at all and stands for
  // the run without parameters.
  std::istringstream in(line);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

using FixoraExecutable = testsupport::ExecutableTestOf<"fixora">;

TEST_F(FixoraExecutable, ExitStatuses) {
  WriteFile("PROG.EXE", std::string("\x8b\xc2\xb7\x37\xf6\xf7", 6));

  const struct {
    const char* args;
    int status;
    const char* says;
  } kCases[] = {
      {"", 2, "Программа FIXORA предназначена"},
      {"PROG.EXE PROG.EXE", 2, "(K=2)"},
      {"missing.exe", 1, "не найден."},
      {"PROG.EXE", 0, "KZ1=1 и KZ2=0."},
  };
  // The three refused runs come before the good one and leave PROG.EXE in place. The newline
  // passed to each run is the line a refusal reads before it ends; the successful run needs no
  // key.
  for (const auto& c : kCases) {
    const testsupport::PipedRun r = testsupport::RunPiped(exe_, "\n", {}, 10000, Words(c.args));
    EXPECT_EQ(r.exit.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output.find("\x1b"), std::string::npos) << "no screen control on a pipe";
  }
  // Only the last case makes this file: its single sequence A has byte 3 changed from 37 to FF.
  EXPECT_EQ(ReadFile("PROG.fxr"), std::string("\x8b\xc2\xb7\xff\xf6\xf7", 6));
}

}  // namespace
