// The options every executable answers: --help and -h (the usage on standard
// output), --version, and an unknown option (the usage on standard error, status 2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"

namespace {

using testsupport::RunCommand;

class CommandLine : public testsupport::ScratchDirTest {};

const char* const kExecutables[] = {"sorvata2", "planika", "trasset", "fixora"};

TEST_F(CommandLine, HelpVersionAndUnknownOptions) {
  for (const char* name : kExecutables) {
    SCOPED_TRACE(name);
    const std::string exe = testsupport::ExecutablePath(name);
    ASSERT_TRUE(testsupport::Built(exe));
    for (const char* help : {"--help", "-h"}) {
      const testsupport::CommandRun r = RunCommand(exe, {help});
      EXPECT_EQ(r.exit.status, 0) << help;
      EXPECT_TRUE(r.out.starts_with("Использование:\n  " + std::string(name))) << r.out;
      EXPECT_NE(r.out.find("Код завершения"), std::string::npos);
      EXPECT_EQ(r.err, "");
    }
    const testsupport::CommandRun v = RunCommand(exe, {"--version"});
    EXPECT_EQ(v.exit.status, 0);
    EXPECT_EQ(v.out, std::string(name) + " " SORVATA_VERSION "\n");
    const testsupport::CommandRun bad = RunCommand(exe, {"--colour"});
    EXPECT_EQ(bad.exit.status, 2);
    EXPECT_EQ(bad.out, "");
    EXPECT_TRUE(bad.err.starts_with(std::string(name) + ": неизвестный параметр \"--colour\"\nИспользование:"))
        << bad.err;
    EXPECT_TRUE(testsupport::ListDir().empty()) << "nothing written";
  }
}

TEST_F(CommandLine, UnknownSubCommandsAreRefused) {
  for (const char* name : {"sorvata2", "planika", "trasset"}) {
    const testsupport::CommandRun r = RunCommand(testsupport::ExecutablePath(name), {"solvе"});  // a Cyrillic "е"
    EXPECT_EQ(r.exit.status, 2) << name;
    EXPECT_TRUE(r.err.starts_with(std::string(name) + ": неизвестная команда \"solvе\"\n")) << r.err;
  }
}

TEST_F(CommandLine, FixoraTakesAFileThatLooksLikeAnOptionThroughItsPath) {
  const std::string exe = testsupport::ExecutablePath("fixora");
  // One of the byte sequences the tool corrects: its 37 becomes FF.
  testsupport::WriteFile("--help.exe", std::string("MZ\xF7\xD0\xF7\xD2\xB9\x37\x00\xF7\xF1", 11));
  const testsupport::CommandRun help = RunCommand(exe, {"--help.exe"});
  EXPECT_EQ(help.exit.status, 2) << "an option, not a file";
  const testsupport::CommandRun r = RunCommand(exe, {"./--help.exe"});
  EXPECT_EQ(r.exit.status, 0) << r.out << r.err;
  EXPECT_EQ(testsupport::ReadFile("--help.fxr"), std::string("MZ\xF7\xD0\xF7\xD2\xB9\xFF\x00\xF7\xF1", 11));
}

// Output that cannot be written (a full disk) is no success: the run says so and
// ends with 2; the results file of a solve is written all the same.
TEST_F(CommandLine, OutputThatCannotBeWrittenIsAFailure) {
  const std::string exe = testsupport::ExecutablePath("planika");
  testsupport::WriteFile("eq.isx", testsupport::Crlf({"1", "2", "0", "1 0 4", "1 1 1", "2 1 -1", "1 2 1", "2 2 -2"}));
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--version"}, {"solve", "eq"}}) {
    std::string line = "'" + exe + "'";
    for (const std::string& a : args) line += " " + a;
    const testsupport::CommandRun r = RunCommand("/bin/sh", {"-c", line + " > /dev/full"});
    EXPECT_EQ(r.exit.status, 2) << line;
    EXPECT_EQ(r.err, "planika: не удалось записать вывод в стандартный поток вывода\n") << line;
  }
  EXPECT_NE(testsupport::ReadFile("eq.REZ"), "");
}

}  // namespace
