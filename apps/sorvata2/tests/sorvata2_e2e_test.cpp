// The suite's executable end to end: the title screen and the menu in a real
// pseudo-terminal, the same keys piped on standard input, and a terminal that is
// too small at the start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "testing/executables.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kRestore = "\x1b[?1049l";  // xterm's leave-the-alternate-screen
const char* const kMenuPrompt = "Наберите";  // "   Наберите номер задания ..."

// Each run in an empty directory of its own: the suite works in the current one.
class Suite : public testsupport::ExecutableTestOf<"sorvata2"> {
 protected:
  bool DirEmpty() const { return fs::is_empty(dir_); }
};

TEST_F(Suite, TitleMenuAndZeroInATerminal) {
  testsupport::PtySession s(exe_, 80, 25);
  ASSERT_TRUE(s.Started());
  const size_t menu = s.Steps({{"", "SORVATA2"}, {"\r", kMenuPrompt}});
  ASSERT_NE(menu, std::string::npos);
  s.Send("0\r");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited) << "the suite ends on 0";
  EXPECT_EQ(e.status, 0);
  EXPECT_NE(s.Output().find(kRestore, menu), std::string::npos) << "terminal restored";
  EXPECT_TRUE(DirEmpty()) << "no file left behind";
}

TEST_F(Suite, EscOnTheTitleScreenEndsTheSuite) {
  testsupport::PtySession s(exe_, 80, 25);
  ASSERT_TRUE(s.Started());
  ASSERT_NE(s.WaitFor("SORVATA2"), std::string::npos) << s.Output();
  s.Send("\x1b");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited) << "a lone Esc is given after the escape delay";
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(s.Output().find(kMenuPrompt), std::string::npos);
}

TEST_F(Suite, KeysPipedOnStandardInput) {
  const struct {
    const char* name;
    const char* input;
    int status;
  } kCases[] = {
      {"enter_zero_enter_exits", "\r0\r", 0},
      {"lf_line_ends_work_too", "\n0\n", 0},
      {"wrong_number_then_space_then_zero", "\r7\r 0\r", 0},
      {"esc_at_the_menu_exits", "\r\x1b", 0},
      {"input_ends_on_the_title_screen", "", 3},
      {"input_ends_at_the_menu", "\r", 3},
      {"input_ends_in_the_middle_of_a_number", "\r1", 3},
      // The queueing program's data entry, its temporary file open: removed.
      {"input_ends_after_a_cyrillic_file_name", "\r5\r\r1\rжук\r", 3},
  };
  for (const auto& c : kCases) {
    const testsupport::PipedRun r = testsupport::RunPiped(exe_, c.input);
    ASSERT_TRUE(r.exit.exited) << c.name << ": nothing hangs";
    EXPECT_EQ(r.exit.status, c.status) << c.name;
    EXPECT_EQ(r.output, "") << c.name << ": nothing is drawn on a pipe";
    EXPECT_TRUE(DirEmpty()) << c.name;
  }
}

TEST_F(Suite, CyrillicTypedAtAFilePromptArrives) {
  // Menu item 5, directive 1: the base name of the data file typed in Russian.
  testsupport::PtySession s(exe_, 80, 25);
  ASSERT_TRUE(s.Started());
  size_t at = s.WaitFor("SORVATA2");
  ASSERT_NE(at, std::string::npos) << s.Output();
  at = s.Steps(
      {
          {"\r", kMenuPrompt},
          {"5\r", "KVEMORA"},
          {"\r", "директивы"},
          {"1\r", "<*>.ISX"},
          {"жук\r", "жук.isx"},  // echoed letter by letter, then named whole
          {"\x1b", "директивы"},
          {"0\r", kMenuPrompt},
      },
      at);
  ASSERT_NE(at, std::string::npos);
  s.Send("0\r");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
  EXPECT_TRUE(DirEmpty()) << "the abandoned entry leaves no file";
}

TEST_F(Suite, SmallTerminalAsksToBeEnlargedThenGoesOn) {
  testsupport::PtySession s(exe_, 70, 20);
  ASSERT_TRUE(s.Started());
  const size_t asked = s.WaitFor("Увеличьте");
  ASSERT_NE(asked, std::string::npos) << s.Output();
  const size_t told = s.WaitFor("80 x 25 (сейчас 70 x 20)", 10000, asked);
  ASSERT_NE(told, std::string::npos) << "names the size needed and the size now: " << s.Output();
  EXPECT_EQ(s.Output().substr(asked, told - asked).find('\n'), std::string::npos) << "one line";
  EXPECT_EQ(s.Output().find("SORVATA2"), std::string::npos) << "the title waits for the size";
  s.Resize(80, 25);
  const size_t title = s.WaitFor("SORVATA2", 10000, asked);
  ASSERT_NE(title, std::string::npos) << s.Output();
  s.Send("\r");
  ASSERT_NE(s.WaitFor(kMenuPrompt, 10000, title), std::string::npos);
  s.Send("0\r");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
}

}  // namespace
