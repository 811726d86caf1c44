// The working files' lock: one holder at a time, let go with its file, a killed
// holder's lock taken over with the working files it noted, and nothing of the
// user's by the lock's name taken or removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "testing/file_helpers.h"
#include "testing/scratch_dir.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

constexpr const char* kLock = "WORK.LCK";
constexpr const char* kBusy = "busy: another solve";
const std::vector<std::string> kWorkFiles = {"SIMPL.ISX", "S.ISX"};

class WorkLockTest : public testsupport::ScratchDirTest {
 protected:
  static files::WorkLock Take() { return files::WorkLock(kLock, kBusy, kWorkFiles); }

  // A run in another process that takes the lock, notes and makes `made`, and is
  // then ended as a killed run ends: no destructor, no clean-up; the system lets go
  // of its lock, its files stay.
  static void KilledRun(const std::vector<std::string>& made) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      auto* lock = new files::WorkLock(kLock, kBusy, kWorkFiles);
      (void)lock;
      for (const std::string& f : made) {
        files::NoteLockedFile(kLock, f);
        WriteFile(f, "made by the killed run\r\n");
      }
      _exit(0);
    }
    int st = 0;
    ASSERT_EQ(waitpid(pid, &st, 0), pid);
    ASSERT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    ASSERT_TRUE(fs::exists(kLock));
  }
};

// Another holder (its own open file, locked as another process would lock it)
// keeps the lock: the second is refused with the reason and changes nothing.
TEST_F(WorkLockTest, AHeldLockRefusesTheSecondRunWithTheReason) {
  {
    const files::WorkLock first = Take();
    const std::string text = ReadFile(kLock);
    const int other = ::open(kLock, O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the holder's lock is on the file";
    ::close(other);
    EXPECT_EQ(ReadFile(kLock), text);
  }
  EXPECT_FALSE(fs::exists(kLock)) << "let go with its file";

  WriteFile(kLock, "");
  const int holder = ::open(kLock, O_RDWR);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
  WriteFile("SIMPL.ISX", "the holder's work\r\n");
  try {
    const files::WorkLock second = Take();
    ADD_FAILURE() << "the second run took a held lock";
  } catch (const files::FileError& e) {
    EXPECT_STREQ(e.what(), kBusy);
  }
  EXPECT_EQ(ReadFile("SIMPL.ISX"), "the holder's work\r\n");
  EXPECT_TRUE(fs::exists(kLock));
  ::close(holder);
}

TEST_F(WorkLockTest, ACommandHoldingTheLockSharesItWithTheSolveInside) {
  {
    const files::WorkLock outer = Take();
    { const files::WorkLock inner = Take(); }
    EXPECT_TRUE(fs::exists(kLock)) << "the inner one lets go of nothing";
  }
  EXPECT_FALSE(fs::exists(kLock));
}

TEST_F(WorkLockTest, ASignalRemovesTheLockFileWithTheTemporaryFiles) {
  const files::WorkLock lock = Take();
  files::RegisterTemp("prom");
  WriteFile("prom", "x");
  files::RemoveRegisteredTemps();  // what the signal handler does
  EXPECT_FALSE(fs::exists("prom"));
  EXPECT_FALSE(fs::exists(kLock));
}

// A lock that a killed run left is no reason to refuse for ever: it is taken over,
// with the working files that run noted, and none of the user's files.
TEST_F(WorkLockTest, AKilledRunsLockIsTakenOverWithTheWorkingFilesItMade) {
  KilledRun({"SIMPL.ISX"});
  ASSERT_TRUE(fs::exists("SIMPL.ISX"));
  WriteFile("S.ISX", "the user's own, not noted\r\n");
  {
    const files::WorkLock lock = Take();
    EXPECT_FALSE(fs::exists("SIMPL.ISX"));
    EXPECT_EQ(ReadFile("S.ISX"), "the user's own, not noted\r\n");
  }
  EXPECT_FALSE(fs::exists(kLock));

  // A run killed before it wrote a line leaves an empty lock file.
  WriteFile(kLock, "");
  { const files::WorkLock lock = Take(); }
  EXPECT_FALSE(fs::exists(kLock));
}

// Notes name working files only: a lock file that names another file, or a
// working file that is now a link, removes nothing of it.
TEST_F(WorkLockTest, ATakenOverLockRemovesNoFileButANotedWorkingFile) {
  KilledRun({});
  WriteFile("keep.txt", "the user's\r\n");
  WriteFile("target.txt", "a link's target\r\n");
  fs::create_symlink("target.txt", "S.ISX");
  {
    // Lines a lock file could carry, written beside the killed run's own.
    const int fd = ::open(kLock, O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    const std::string lines = "file keep.txt\r\nfile ./keep.txt\r\nfile S.ISX\r\n";
    ASSERT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
    ::close(fd);
  }
  { const files::WorkLock lock = Take(); }
  EXPECT_EQ(ReadFile("keep.txt"), "the user's\r\n");
  EXPECT_TRUE(fs::is_symlink("S.ISX"));
  EXPECT_EQ(ReadFile("target.txt"), "a link's target\r\n");
}

// Something of the user's by the lock's name is neither taken nor removed.
TEST_F(WorkLockTest, TheUsersFileByTheLocksNameIsLeftAlone) {
  const struct {
    const char* name;
    std::function<void()> make;
  } kCases[] = {
      {"a_file_of_their_own", [] { WriteFile(kLock, "my notes\r\n"); }},
      {"a_link", [] { fs::create_symlink("target.txt", kLock); }},
      {"a_dangling_link", [] { fs::create_symlink("nowhere.txt", kLock); }},
      {"a_directory", [] { fs::create_directory(kLock); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(kLock);
    WriteFile("target.txt", "a link's target\r\n");
    c.make();
    const fs::file_status before = fs::symlink_status(kLock);
    EXPECT_THROW(Take(), files::FileError);
    EXPECT_EQ(fs::symlink_status(kLock).type(), before.type());
    if (fs::is_regular_file(fs::symlink_status(kLock))) {
      EXPECT_EQ(ReadFile(kLock), "my notes\r\n");
    }
    EXPECT_EQ(ReadFile("target.txt"), "a link's target\r\n");
    EXPECT_FALSE(fs::exists("nowhere.txt"));
  }
}

}  // namespace
