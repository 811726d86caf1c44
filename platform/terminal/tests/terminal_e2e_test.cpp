// The terminal backends as a user meets them: a probe program run in a
// pseudo-terminal (the curses screen) and with keys piped on standard input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/executables.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const char* const kRestore = "\x1b[?1049l";  // xterm's leave-the-alternate-screen

class Probe : public testsupport::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    log_ = (dir_ / "keys.log").string();
    env_ = {"PROBE_DIR=" + dir_.string(), "PROBE_LOG=" + log_};
  }

  std::vector<int> LoggedKeys() const {
    std::ifstream in(log_);
    std::vector<int> keys;
    for (int k; in >> k;) keys.push_back(k);
    return keys;
  }
  bool TempExists() const { return fs::exists(dir_ / "probe.tmp"); }

  std::string log_;
  std::vector<std::string> env_;
};

TEST_F(Probe, TerminalKeysArriveAsDosCodes) {
  testsupport::PtySession s(TERM_PROBE_PATH, 80, 25, env_);
  ASSERT_TRUE(s.Started());
  ASSERT_NE(s.WaitFor("PROBE READY"), std::string::npos) << s.Output();
  // Keys as the terminal sends them; the Esc alone waits out the escape delay.
  s.Send("\r");
  s.Send("\x1bOP\x1b[5~\x1b[6~\x1b[F\x1b[2~\x1b[3~\x7f\xd0\xaf");
  usleep(150 * 1000);
  s.Send("\x1b");
  usleep(150 * 1000);
  s.Send("q");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
  const std::vector<int> want = {13, 0, 59, 0, 73, 0, 81, 0, 79, 0, 82, 0, 83, 8, 0x9F, 27, 'q'};
  EXPECT_EQ(LoggedKeys(), want);
  EXPECT_NE(s.Output().find(kRestore), std::string::npos) << "terminal restored";
}

TEST_F(Probe, ColoursAreMappedAndBlinkShown) {
  // Each text is preceded by the sequences that give its colours, as each kind of
  // terminal is told them: blinking yellow (bright brown) on blue, white on light
  // grey, dark grey on black.
  struct Shown {
    const char* key;
    const char* text;
    std::vector<std::string> sequences;  // all sent between the key and the text
  };
  const struct {
    const char* term;
    std::vector<Shown> shown;
  } kCases[] = {
      // 16 colours: the bright colours themselves.
      {"xterm-256color",
       {{"c", "COLOR", {"\x1b[93m", "\x1b[44m", "5m"}},
        {"g", "GREY", {"\x1b[97m", "\x1b[47m"}},
        {"", "DARK", {"\x1b[90m", "\x1b[40m"}}}},
      // 8 colours, 64 pairs: bright made by bold, and every combination its own
      // colours, black on black too (not the terminal's default colours).
      {"xterm",
       {{"c", "COLOR", {"\x1b[33m", "\x1b[44m", "\x1b[0;1;5m"}},
        {"g", "GREY", {"\x1b[37m", "\x1b[47m", "1m"}},
        {"", "DARK", {"\x1b[30m", "\x1b[40m"}}}},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> env = env_;
    env.push_back(std::string("TERM=") + c.term);
    testsupport::PtySession s(TERM_PROBE_PATH, 80, 25, env);
    ASSERT_TRUE(s.Started());
    size_t from = s.WaitFor("PROBE READY");
    ASSERT_NE(from, std::string::npos) << s.Output();
    for (const auto& step : c.shown) {
      if (*step.key) s.Send(step.key);
      const size_t at = s.WaitFor(step.text, 10000, from);
      ASSERT_NE(at, std::string::npos) << c.term << " " << step.text << ": " << s.Output();
      const std::string before = s.Output().substr(from, at - from);
      for (const auto& seq : step.sequences)
        EXPECT_NE(before.find(seq), std::string::npos) << c.term << " " << step.text << ": " << before;
      from = at;
    }
    s.Send("h");
    EXPECT_NE(s.WaitFor("\x1b[?25l", 10000, from), std::string::npos) << c.term << ": cursor hidden";
    s.Send("q");
    EXPECT_EQ(s.Wait().status, 0);
  }
}

TEST_F(Probe, EndingsGiveTheirStatusAndRestoreTheTerminal) {
  const struct {
    const char* key;
    int status;
  } kCases[] = {{"e", 5}, {"x", 1}};
  for (const auto& c : kCases) {
    testsupport::PtySession s(TERM_PROBE_PATH, 80, 25, env_);
    ASSERT_TRUE(s.Started());
    ASSERT_NE(s.WaitFor("PROBE READY"), std::string::npos);
    s.Send("t");
    ASSERT_NE(s.WaitFor("TEMP"), std::string::npos);
    EXPECT_TRUE(TempExists());
    s.Send(c.key);
    const testsupport::Exit e = s.Wait();
    ASSERT_TRUE(e.exited) << c.key;
    EXPECT_EQ(e.status, c.status) << c.key;
    EXPECT_NE(s.Output().find(kRestore), std::string::npos) << c.key;
    EXPECT_FALSE(TempExists()) << c.key;
  }
}

TEST_F(Probe, SignalsRestoreTheTerminalAndRemoveTemps) {
  const struct {
    const char* name;
    int sig;  // 0: Ctrl-C typed on the terminal
  } kCases[] = {{"ctrl_c", 0}, {"sigterm", SIGTERM}, {"sighup", SIGHUP}};
  for (const auto& c : kCases) {
    testsupport::PtySession s(TERM_PROBE_PATH, 80, 25, env_);
    ASSERT_TRUE(s.Started());
    ASSERT_NE(s.WaitFor("PROBE READY"), std::string::npos);
    s.Send("t");
    const size_t temp = s.WaitFor("TEMP");
    ASSERT_NE(temp, std::string::npos);
    ASSERT_TRUE(TempExists());
    if (c.sig == 0)
      s.Send("\x03");
    else
      s.Signal(c.sig);
    const testsupport::Exit e = s.Wait();
    ASSERT_TRUE(e.exited) << c.name;
    EXPECT_EQ(e.status, 128 + (c.sig ? c.sig : SIGINT)) << c.name;
    EXPECT_FALSE(TempExists()) << c.name;
    if (c.sig != SIGHUP) {
      EXPECT_NE(s.Output().find(kRestore, temp), std::string::npos) << c.name;
    }
  }
}

TEST_F(Probe, SmallTerminalAsksToBeEnlargedThenGoesOn) {
  testsupport::PtySession s(TERM_PROBE_PATH, 60, 20, env_);
  ASSERT_TRUE(s.Started());
  const size_t asked = s.WaitFor("Увеличьте");
  ASSERT_NE(asked, std::string::npos) << s.Output();
  EXPECT_EQ(s.Output().find("PROBE READY"), std::string::npos) << "nothing drawn while too small";
  s.Resize(80, 25);
  ASSERT_NE(s.WaitFor("PROBE READY", 10000, asked), std::string::npos) << s.Output();
  s.Send("q");
  EXPECT_EQ(s.Wait().status, 0);
}

TEST_F(Probe, KeysTypedWhileTooSmallAreDropped) {
  // Typed at the request to enlarge the window (grown in two steps, so that the
  // second request shows the keys have been read while the first was up): nothing
  // of it reaches the program, which sees only the key typed once its screen shows.
  testsupport::PtySession s(TERM_PROBE_PATH, 60, 20, env_);
  ASSERT_TRUE(s.Started());
  size_t at = s.WaitFor("(сейчас 60 x 20)");
  ASSERT_NE(at, std::string::npos) << s.Output();
  // F1, then a t (it would make a file), then the start of a sequence left unended.
  s.Send("4\r\x1bOPt\x1b[");
  s.Resize(70, 22);
  at = s.WaitFor("(сейчас 70 x 22)", 10000, at);
  ASSERT_NE(at, std::string::npos) << s.Output();
  s.Resize(80, 25);
  ASSERT_NE(s.WaitFor("PROBE READY", 10000, at), std::string::npos) << s.Output();
  s.Send("q");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(LoggedKeys(), std::vector<int>{'q'});
  EXPECT_FALSE(TempExists()) << "the dropped t made no file";
}

TEST_F(Probe, CtrlCWhileTooSmallEndsTheRun) {
  testsupport::PtySession s(TERM_PROBE_PATH, 60, 20, env_);
  ASSERT_TRUE(s.Started());
  const size_t asked = s.WaitFor("Увеличьте");
  ASSERT_NE(asked, std::string::npos) << s.Output();
  s.Send("\x03");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited);
  EXPECT_EQ(e.status, 128 + SIGINT);
  EXPECT_NE(s.Output().find(kRestore, asked), std::string::npos) << "terminal restored";
}

TEST_F(Probe, TheSuiteIgnoresAChoiceTypedWhileTooSmall) {
  // At the LP program's menu the window shrinks; "4 Enter" typed at the request to
  // enlarge it would open the viewer directive. Once the window has grown the menu
  // is shown again and 0 leaves the program, as the first key typed at it.
  const std::string exe = testsupport::ExecutablePath("sorvata2");
  ASSERT_TRUE(testsupport::Built(exe));
  // The suite works in the current directory, the scratch directory.
  testsupport::PtySession s(exe, 80, 25);
  ASSERT_TRUE(s.Started());
  size_t at = s.WaitFor("SORVATA2");
  ASSERT_NE(at, std::string::npos) << s.Output();
  at = s.Steps({{"\r", "Наберите номер задания"}, {"1\r", "PLANIKA1"}, {"\r", "Наберите номер директивы"}}, at);
  ASSERT_NE(at, std::string::npos);
  s.Resize(60, 20);
  at = s.WaitFor("(сейчас 60 x 20)", 10000, at);
  ASSERT_NE(at, std::string::npos) << s.Output();
  s.Send("4\r");
  s.Resize(70, 22);
  at = s.WaitFor("(сейчас 70 x 22)", 10000, at);
  ASSERT_NE(at, std::string::npos) << s.Output();
  s.Resize(80, 25);
  const size_t grown = s.WaitFor("Наберите номер директивы", 10000, at);
  ASSERT_NE(grown, std::string::npos) << "the menu again: " << s.Output();
  s.Send("0\r");
  ASSERT_NE(s.WaitFor("Наберите номер задания", 10000, grown), std::string::npos) << s.Output();
  s.Send("0\r");
  const testsupport::Exit e = s.Wait();
  ASSERT_TRUE(e.exited) << s.Output();
  EXPECT_EQ(e.status, 0);
  EXPECT_EQ(s.Output().find("Исполняется директива", at), std::string::npos) << "no directive ran";
}

TEST_F(Probe, PipedKeysAndTheEndOfInput) {
  const struct {
    const char* name;
    std::string input;
    int status;
    std::vector<int> keys;
  } kCases[] = {
      {"quits",
       "\r\x1bOP\x1b[5~\x1b[6~\x1b[F\x1b[2~\x1b[3~\x7fq",
       0,
       {13, 0, 59, 0, 73, 0, 81, 0, 79, 0, 82, 0, 83, 8, 'q'}},
      {"ends_early", "\r1t", 3, {13, '1', 't'}},
  };
  for (const auto& c : kCases) {
    fs::remove(log_);
    const testsupport::PipedRun r = testsupport::RunPiped(TERM_PROBE_PATH, c.input, env_);
    ASSERT_TRUE(r.exit.exited) << c.name;
    EXPECT_EQ(r.exit.status, c.status) << c.name;
    EXPECT_EQ(LoggedKeys(), c.keys) << c.name;
    EXPECT_EQ(r.output, "") << c.name << ": nothing is drawn on a pipe";
    EXPECT_FALSE(TempExists()) << c.name;
  }
}

}  // namespace
