// The piped-key backend, the endings of a program run and the colour mapping.
#include "platform/terminal/terminal.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/console/cp866.h"
#include "platform/files/files.h"
#include "platform/terminal/backends.h"
#include "testing/scratch_dir.h"

namespace {

// A pipe whose read end feeds a PipedBackend.
class Pipe {
 public:
  // EXPECT_EQ rather than ASSERT_EQ, because a constructor cannot hold the return that ASSERT_EQ
  // expands to.
  Pipe() { EXPECT_EQ(pipe(fd_), 0); }
  ~Pipe() {
    CloseWrite();
    close(fd_[0]);
  }
  int ReadEnd() const { return fd_[0]; }
  void Write(std::string_view bytes) { ASSERT_EQ(write(fd_[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // Closing the write end is what lets the reader see the end of input. The -1 makes a second call
  // harmless, so the destructor can call this after a test already has.
  void CloseWrite() {
    if (fd_[1] >= 0) close(fd_[1]);
    fd_[1] = -1;
  }

 private:
  int fd_[2] = {-1, -1};
};

// Reads until InputEnded is thrown, so the write end must be closed first; on an open pipe the
// last ReadKey would go on waiting.
std::vector<int> ReadAll(term::PipedBackend& b) {
  std::vector<int> keys;
  try {
    for (;;) keys.push_back(b.ReadKey());
  } catch (const kbd::InputEnded&) {
  }
  return keys;
}

// The name becomes the test's suffix, so it must be unique and made of letters, digits and
// underscores. A special key takes two entries in keys: 0, then its code.
struct PipedCase {
  const char* name;
  std::string bytes;
  std::vector<int> keys;
};

// Literals such as "\x1b" "1" are split because a hex escape takes every hex digit that follows
// it. In the cyrillic case four UTF-8 bytes give two codes: d0 94 becomes 0x84 and d0 b0 becomes
// 0xA0.
const PipedCase kPipedCases[] = {
    {"enter_digit_enter", "\r0\r", {13, '0', 13}},
    {"lf_line_ends", "12\n", {'1', '2', 13}},
    {"crlf_line_ends", "5\r\n", {'5', 13}},
    {"esc_at_the_end", "\x1b", {27}},
    {"esc_then_key",
     "\x1b"
     "1",
     {27, '1'}},
    {"f1_pgup_pgdn", "\x1bOP\x1b[5~\x1b[6~", {0, kbd::kF1, 0, kbd::kPgUp, 0, kbd::kPgDn}},
    {"end_ins_del", "\x1b[F\x1b[4~\x1b[2~\x1b[3~", {0, kbd::kEnd, 0, kbd::kEnd, 0, kbd::kIns, 0, kbd::kDel}},
    {"backspaces",
     "a\x7f"
     "b\x08",
     {'a', 8, 'b', 8}},
    {"cyrillic", "\xd0\x94\xd0\xb0", {0x84, 0xA0}},
    {"empty", "", {}},
};

class PipedKeys : public testing::TestWithParam<PipedCase> {};

TEST_P(PipedKeys, DecodesUntilTheEnd) {
  Pipe p;
  p.Write(GetParam().bytes);
  p.CloseWrite();
  term::PipedBackend b(p.ReadEnd());
  EXPECT_EQ(ReadAll(b), GetParam().keys);
  EXPECT_THROW(b.ReadKey(), kbd::InputEnded) << "stays ended";
}

TEST_P(PipedKeys, AtEndOnlyOnceEveryKeyIsRead) {
  Pipe p;
  p.Write(GetParam().bytes);
  p.CloseWrite();
  term::PipedBackend b(p.ReadEnd());
  // The check also falls between the two codes of a special key: after the 0 of F1, AtEnd must
  // still be false because kF1 is due.
  for (int k : GetParam().keys) {
    EXPECT_FALSE(b.AtEnd()) << "before key " << k;
    EXPECT_EQ(b.ReadKey(), k);
  }
  EXPECT_TRUE(b.AtEnd());
  EXPECT_THROW(b.ReadKey(), kbd::InputEnded);
}

INSTANTIATE_TEST_SUITE_P(Table, PipedKeys, testing::ValuesIn(kPipedCases),
                         [](const testing::TestParamInfo<PipedCase>& i) { return i.param.name; });

TEST(PipedBackend, KeysInThePipeNeverCountAsWaiting) {
  Pipe p;
  p.Write("abc");
  term::PipedBackend b(p.ReadEnd());
  EXPECT_FALSE(b.KeyPressed());
  EXPECT_EQ(b.ReadKey(), 'a');
  EXPECT_FALSE(b.KeyPressed());
}

TEST(PipedBackend, AnOpenPipeIsNotAtItsEndAndIsNotWaitedFor) {
  Pipe p;
  term::PipedBackend b(p.ReadEnd());
  EXPECT_FALSE(b.AtEnd());  // returns at once: the test would time out otherwise
  p.Write("x");
  EXPECT_FALSE(b.AtEnd());
  p.CloseWrite();
  EXPECT_FALSE(b.AtEnd()) << "the x is still to be read";
  EXPECT_EQ(b.ReadKey(), 'x');
  EXPECT_TRUE(b.AtEnd());
}

// The source has ended once the pipe is closed and read to its end, whether or
// not keys are still to be read; an open pipe has not, nor one with more bytes
// behind the keys taken in so far.
TEST(PipedBackend, TheSourceEndsWithThePipeThoughKeysAreLeft) {
  Pipe p;
  term::PipedBackend b(p.ReadEnd());
  EXPECT_FALSE(b.SourceEnded());  // returns at once: the test would time out otherwise
  p.Write("x\r");
  EXPECT_FALSE(b.SourceEnded()) << "the pipe is still open";
  p.CloseWrite();
  EXPECT_TRUE(b.SourceEnded());
  EXPECT_FALSE(b.AtEnd()) << "x and Enter are still to be read";
  EXPECT_EQ(b.ReadKey(), 'x');
  EXPECT_EQ(b.ReadKey(), kbd::kEnter);
  EXPECT_TRUE(b.SourceEnded());
  EXPECT_TRUE(b.AtEnd());
}

TEST(PipedBackend, LoneEscWhileThePipeStaysOpenIsGivenAfterTheEscapeDelay) {
  Pipe p;
  p.Write("\x1b");
  term::PipedBackend b(p.ReadEnd());
  EXPECT_EQ(b.ReadKey(), 27);
  // Written only after the first ReadKey has returned, so these bytes cannot join the lone Esc.
  // With the pipe open, only the delay can show that nothing follows that Esc.
  p.Write("\x1b[6~");
  EXPECT_EQ(b.ReadKey(), 0);
  EXPECT_EQ(b.ReadKey(), kbd::kPgDn);
}

TEST(PipedBackend, DelayRunsTheIdleHookAndKeepsTheKeys) {
  Pipe p;
  p.Write("7");
  p.CloseWrite();
  term::PipedBackend b(p.ReadEnd());
  int idle = 0;
  kbd::SetIdleHook([&] { ++idle; });
  b.Delay(10000);  // does not sleep: the test would time out otherwise
  // The hook is shared by the whole process and refers to the local idle, so it is removed before
  // the test returns.
  kbd::SetIdleHook(nullptr);
  EXPECT_GE(idle, 1);
  EXPECT_EQ(b.ReadKey(), '7');
}

TEST(PipedBackend, PushedKeysArriveWhileWaiting) {
  Pipe p;  // stays open and empty: only the pushed key can end the wait
  term::PipedBackend b(p.ReadEnd());
  // kbd::ReadKey reads from the current backend, so b has to be installed for the hook's key to
  // reach this wait.
  kbd::ScopedBackend scope(&b);
  kbd::SetIdleHook([] { kbd::PushKey('z'); });
  const int k = kbd::ReadKey();
  kbd::SetIdleHook(nullptr);
  // The hook may have run more than once; a leftover z would be read by a later test.
  kbd::ClearPushed();
  EXPECT_EQ(k, 'z');
}

// The endings of a run: the exit status and the temporary files left behind.
class RunEndings : public testsupport::ScratchDirTest {
 protected:
  void SetUp() override {
    ScratchDirTest::SetUp();
    temp_ = (dir_ / "prom.isx").string();
  }

  // Runs body with a registered temporary file present.
  int Run(const std::function<void()>& body, bool* restored = nullptr) {
    // One key only: a body's first read gives '1' and a second one ends the input.
    kbd::ScriptBackend keys;
    keys.Keys("1");
    std::FILE* f = std::fopen(temp_.c_str(), "w");
    EXPECT_NE(f, nullptr);
    if (f) std::fclose(f);
    files::RegisterTemp(temp_);
    return term::RunOn(keys, body, [&] {
      if (restored) *restored = true;
    });
  }
  bool TempLeft() const { return std::filesystem::exists(temp_); }

  std::string temp_;
};

TEST_F(RunEndings, NormalReturnIsZeroAndRemovesTemps) {
  bool restored = false;
  EXPECT_EQ(Run([] { EXPECT_EQ(kbd::ReadKey(), '1'); }, &restored), 0);
  EXPECT_TRUE(restored);
  EXPECT_FALSE(TempLeft());
}

TEST_F(RunEndings, InputEndedIsThree) {
  bool restored = false;
  EXPECT_EQ(Run(
                [] {
                  for (;;) kbd::ReadKey();
                },
                &restored),
            3);
  EXPECT_TRUE(restored);
  EXPECT_FALSE(TempLeft());
}

TEST_F(RunEndings, ProgramExitGivesItsCode) {
  // Each Run creates and registers the file afresh, so the two runs are independent.
  EXPECT_EQ(Run([] { throw kbd::ProgramExit{0}; }), 0);
  EXPECT_EQ(Run([] { throw kbd::ProgramExit{7}; }), 7);
  EXPECT_FALSE(TempLeft());
}

TEST_F(RunEndings, UnexpectedErrorIsOneAfterTheTerminalIsRestored) {
  bool restored = false;
  testing::internal::CaptureStderr();
  EXPECT_EQ(Run([] { throw std::runtime_error("boom"); }, &restored), 1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(restored);
  EXPECT_NE(err.find("boom"), std::string::npos) << err;
  EXPECT_FALSE(TempLeft());
}

TEST_F(RunEndings, TheBackendIsSetOnlyForTheRun) {
  kbd::Backend* during = nullptr;
  Run([&] { during = kbd::CurrentBackend(); });
  // The backend was local to Run and is gone by now; the pointer may be compared with null but not
  // followed.
  EXPECT_NE(during, nullptr);
  EXPECT_EQ(kbd::CurrentBackend(), nullptr);
}

TEST(Colors, DosOrderMapsOntoTheTerminalsOrder) {
  // DOS: black blue green cyan red magenta brown light grey.
  const int expected[8] = {0 /*black*/, 4 /*blue*/,    2 /*green*/,  6 /*cyan*/,
                           1 /*red*/,   5 /*magenta*/, 3 /*yellow*/, 7 /*white*/};
  // The two orders swap bits 0 and 2: blue 1 becomes 4, cyan 3 becomes 6, brown 6 becomes 3, while
  // 0, 2, 5 and 7 stay. The bright bit is dropped, so 12 gives 1 just as 4 does.
  for (int c = 0; c < 8; ++c) {
    EXPECT_EQ(term::AnsiColor(c), expected[c]) << "DOS colour " << c;
    EXPECT_EQ(term::AnsiColor(c + 8), expected[c]) << "bright DOS colour " << c + 8;
  }
}

TEST(TooSmall, TheRequestNamesTheSizeNeededAndTheSizeNow) {
  const std::string m = term::TooSmallMessage(70, 20);
  EXPECT_NE(m.find("80 x 25"), std::string::npos) << m;
  EXPECT_NE(m.find("70 x 20"), std::string::npos) << m;
  EXPECT_EQ(m.find('\n'), std::string::npos);
  // Counts characters, not bytes, since a Cyrillic letter takes two bytes in UTF-8 but one column
  // on the screen.
  EXPECT_LE(cp866::Utf8Length(m), 70u) << "fits the narrowest width it is written for";
}

TEST(Interactive, FalseOutsideTheCursesScreen) { EXPECT_FALSE(term::IsInteractive()); }

}  // namespace

namespace {

// Under a comma-decimal locale (the usual one of a Russian desktop) the numbers
// the programs write and read keep their point: only the character type follows
// the environment.
TEST(Locale, NumbersKeepTheirPointUnderAUsersLocale) {
  if (!std::setlocale(LC_ALL, "ru_RU.UTF-8")) GTEST_SKIP() << "no ru_RU.UTF-8 locale on this machine";
  std::setlocale(LC_ALL, "C");
  const char* saved = std::getenv("LC_ALL");
  const std::string before = saved ? saved : "";
  setenv("LC_ALL", "ru_RU.UTF-8", 1);
  term::UseUtf8Locale();
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 1.5);
  EXPECT_STREQ(text, "1.5");
  EXPECT_EQ(std::strtod("2.25", nullptr), 2.25);
  EXPECT_EQ(files::Exp17(1.5), " 1.5000000000E+00");
  EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");  // the terminal still gets UTF-8
  if (saved)
    setenv("LC_ALL", before.c_str(), 1);
  else
    unsetenv("LC_ALL");
  std::setlocale(LC_ALL, "C");
}

}  // namespace
