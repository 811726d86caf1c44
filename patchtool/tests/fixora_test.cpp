// The tool's runs in a scratch directory: its texts, its refusals, the files it
// leaves, and the input never touched.
#include "patchtool/fixora.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "patchtool/tests/naive_patcher.h"
#include "testing/fifo_partner.h"
#include "testing/file_helpers.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// Starts the output of the runs that have at least one parameter; the instruction shown without
// parameters comes without it.
const std::string kHeader = "Исполняется программа FIXORA.\n\n";
// The leading newline closes a message that has no line end of its own, such as the "не найден."
// one. A message that does end its line is followed by a blank line instead.
const std::string kEnding = "\nИсполнение программы будет прервано.\nНажмите кл. ENTER.\n";

// Calls the tool in-process and keeps what it printed and what it left unread. The tests use
// relative names while Files() walks dir_, so the two agree only while the scratch directory is
// the current one.
class Fixora : public testsupport::ScratchDirTest {
 protected:
  int Run(const std::vector<std::string>& params, const std::string& keys = "\n") {
    std::istringstream keyboard(keys);
    std::ostringstream out;
    const int status = patchtool::RunFixora(params, keyboard, out);
    output_ = out.str();
    // The iterator reads the raw stream buffer and skips no blanks, so an unread newline survives
    // here. That is how a test tells "one line was read" (empty rest) from "nothing was read" (the
    // newline is still there).
    keysLeft_ = std::string(std::istreambuf_iterator<char>(keyboard), {});
    return status;
  }

  static void Put(const std::string& name, const Bytes& b) {
    testsupport::WriteFile(name, std::string(b.begin(), b.end()));
  }
  static Bytes Get(const std::string& name) {
    const std::string s = testsupport::ReadFile(name);
    return Bytes(s.begin(), s.end());
  }
  std::set<std::string> Files() const {
    std::set<std::string> names;
    // The walk goes into subdirectories and lists the directories themselves too, so a stray file
    // at any depth breaks an exact comparison of the set.
    for (const auto& e : fs::recursive_directory_iterator(dir_))
      names.insert(e.path().lexically_relative(dir_).string());
    return names;
  }

  std::string output_, keysLeft_;
};

// A program image with both sequences in it, and its corrected form.
Bytes Sample() {
  Bytes b = {0x4D, 0x5A, 0x90, 0x00};
  const Bytes a = {0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF7};
  const Bytes s = {0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7, 0xF1};
  b.insert(b.end(), s.begin(), s.end());
  b.insert(b.end(), 100, 0x90);
  // These last four occurrences touch one another, so the counts come out right only if each match
  // is skipped by exactly its own length, 6 or 9 bytes. Together with the first B the image holds
  // two A and three B in 143 bytes.
  b.insert(b.end(), a.begin(), a.end());
  b.insert(b.end(), s.begin(), s.end());
  b.insert(b.end(), a.begin(), a.end());
  b.insert(b.end(), s.begin(), s.end());
  return b;
}

TEST_F(Fixora, NoParameterShowsTheInstruction) {
  // The text behind the newline shows how far the tool reads: a second line taken from the
  // keyboard would swallow "left".
  EXPECT_EQ(Run({}, "\nleft"), patchtool::kExitUsage);
  EXPECT_EQ(output_,
            "   Программа FIXORA предназначена для замены байта \"37\" на \"FF\" \n"
            "в последовательностях \"F7 D0 F7 D2 B9 37 00 F7 F1\"и \"8B C2 B7 37 F6 F7\",\n"
            "образующихся после компиляции  в исполняемых файлах типа <*.EXE>.\n"
            "   Для запуска программы задать в качестве параметра имя корректируемого файла.\n"
            "   Результатом исполнения программы будет образование откорректированного файла\n"
            "с именем <*.FXR>.\n" +
                kEnding);
  EXPECT_EQ(keysLeft_, "left") << "one line is read";
  EXPECT_TRUE(Files().empty());
}

TEST_F(Fixora, TwoParametersAreCountedAndCreateNothing) {
  // Both inputs exist and could be patched, so the number of parameters is the only ground for
  // refusing.
  Put("a.exe", Sample());
  Put("b.exe", Sample());
  EXPECT_EQ(Run({"a.exe", "b.exe"}), patchtool::kExitUsage);
  EXPECT_EQ(output_, kHeader +
                         "Количество параметров (K=2) задано неправильно.\n"
                         "Для ознакомления с инструкцией исполните программу без параметров.\n" +
                         kEnding);
  EXPECT_EQ(Files(), (std::set<std::string>{"a.exe", "b.exe"}));
}

TEST_F(Fixora, MissingFileIsNamed) {
  // A directory with a fitting name must get the same answer as a name that does not exist.
  fs::create_directory("folder.exe");
  for (const char* name : {"nofile.exe", "folder.exe"}) {
    EXPECT_EQ(Run({name}), patchtool::kExitFailed) << name;
    EXPECT_EQ(output_, kHeader + "Указанный файл \"" + name + "\" не найден." + kEnding);
    EXPECT_EQ(keysLeft_, "");
  }
  EXPECT_EQ(Files(), std::set<std::string>{"folder.exe"});
}

// Only a regular file (or a link to one) is an input: a pipe is not waited on, a
// device not read.
TEST_F(Fixora, APipeOrADeviceIsNotFound) {
  const testsupport::FifoPartner pipe("pipe.exe");
  ASSERT_TRUE(pipe.Made());
  // Reading /dev/zero would never come to an end, and /dev/null would pass for an empty program
  // and give a successful run with no replacements. Both links have usable names, so only the kind
  // of their target can refuse them.
  fs::create_symlink("/dev/zero", "zero.exe");
  fs::create_symlink("/dev/null", "null.exe");
  for (const char* name : {"pipe.exe", "zero.exe", "null.exe"}) {
    EXPECT_EQ(Run({name}), patchtool::kExitFailed) << name;
    EXPECT_EQ(output_, kHeader + "Указанный файл \"" + name + "\" не найден." + kEnding);
  }
  EXPECT_EQ(Files(), (std::set<std::string>{"null.exe", "pipe.exe", "zero.exe"}));
}

TEST_F(Fixora, AnInputBeyondTheBoundIsRefusedUnread) {
  { std::ofstream("big.exe", std::ios::binary); }
  // The bound is 134217728 bytes, so this is the smallest size above it.
  fs::resize_file("big.exe", static_cast<uintmax_t>(patchtool::kMaxInputBytes) + 1);  // sparse: no disk taken
  EXPECT_EQ(Run({"big.exe"}), patchtool::kExitFailed);
  EXPECT_EQ(output_,
            kHeader + "Указанный файл \"big.exe\" слишком велик для исполняемого файла (больше 128 Мбайт)." + kEnding);
  // Neither big.fxr nor big.prm is there: the size is checked before a working file is left
  // behind.
  EXPECT_EQ(Files(), std::set<std::string>{"big.exe"});
}

// The dot that counts is the first one in the file name, not in the whole path:
// "sub/dir.v2/prog.exe" must give "prog" although its directory has a dot. "Программа" has nine
// letters of two bytes each in UTF-8, so a cut at eight bytes would leave only four letters. An
// empty result marks a name the tool must refuse.
TEST(FixoraBaseName, TextBeforeTheFirstDotCutToEight) {
  const struct {
    const char* parameter;
    const char* base;
  } kCases[] = {
      {"PROG.EXE", "PROG"},
      {"prog.exe.bak", "prog"},
      {"verylongname.exe", "verylong"},
      {"12345678.exe", "12345678"},
      {"Программа.exe", "Программ"},  // eight letters, not eight bytes
      {"sub/dir.v2/prog.exe", "prog"},
      {"./prog.exe", "prog"},
      {"a.", "a"},
      {".exe", ""},
      {"prog", ""},
      {"", ""},
  };
  for (const auto& c : kCases) EXPECT_EQ(patchtool::BaseName(c.parameter), c.base) << c.parameter;
}

TEST_F(Fixora, WritesTheCorrectedCopyAndLeavesTheInput) {
  const Bytes in = Sample();
  // The expected bytes come from the separate slow patcher. Its counts are pinned to 2 and 3 first
  // because the output text below has these numbers written out.
  const naive::Result want = naive::Patch(in);
  ASSERT_EQ(want.kz1, 2);
  ASSERT_EQ(want.kz2, 3);
  // The result is named after the parameter as typed, not after the name on disk: MIXED.EXE opened
  // as "Mixed.Exe" gives Mixed.fxr. The cut to eight letters applies to the typed name as well.
  const struct {
    const char* file;       // the input as it lies on disk
    const char* parameter;  // as typed
    const char* result;
  } kCases[] = {
      {"PROG.EXE", "PROG.EXE", "PROG.fxr"},
      {"prog.exe.bak", "prog.exe.bak", "prog.fxr"},
      {"verylongname.exe", "verylongname.exe", "verylong.fxr"},
      {"sub/tool.exe", "sub/tool.exe", "tool.fxr"},
      {"MIXED.EXE", "Mixed.Exe", "Mixed.fxr"},  // found without regard to case
      {"ПРОГРАММА.EXE", "программа.exe", "программ.fxr"},
      {"ЇЖАК.EXE", "їжак.exe", "їжак.fxr"},  // Cyrillic beyond А..Я folds as the files layer folds it
  };
  fs::create_directory("sub");
  for (const auto& c : kCases) {
    Put(c.file, in);
    // Taken after the input is written and before the run. Comparing contents alone would not
    // notice an input rewritten with the same bytes.
    const auto before = fs::last_write_time(c.file);
    ASSERT_EQ(Run({c.parameter}), patchtool::kExitOk) << c.parameter << "\n" << output_;
    EXPECT_EQ(output_, kHeader +
                           "Исполнение программы FIXORA завершено.\n"
                           "Количества произведенных замен - KZ1=2 и KZ2=3.\n");
    EXPECT_EQ(Get(c.result), want.bytes) << c.parameter;
    EXPECT_EQ(Get(c.file), in) << c.parameter << ": input unchanged";
    EXPECT_EQ(fs::last_write_time(c.file), before) << c.parameter;
    // The last three characters are exchanged, so PROG.fxr becomes PROG.prm, the working file of
    // the same run.
    EXPECT_FALSE(fs::exists(std::string(c.result).replace(std::string(c.result).size() - 3, 3, "prm")))
        << "no working file left";
    EXPECT_EQ(keysLeft_, "\n") << "nothing read from the keyboard on success";
    // Each case has to start without an earlier result. The tool matches names regardless of case,
    // so a PROG.fxr left here would be taken over by the next run under its old spelling, and
    // prog.fxr would not be found.
    fs::remove(c.result);
    fs::remove(c.file);
  }
  EXPECT_EQ(Files(), std::set<std::string>{"sub"});
}

// All three inputs are shorter than the nine-byte window, so they are decided only once the end of
// the input is known. The second is sequence B without its last byte and must stay as it is; the
// third is a whole A and must be patched.
TEST_F(Fixora, EmptyAndShortInputs) {
  const struct {
    const char* name;
    Bytes in;
    const char* counts;
  } kCases[] = {
      {"empty.exe", {}, "KZ1=0 и KZ2=0"},
      {"short.exe", {0xF7, 0xD0, 0xF7, 0xD2, 0xB9, 0x37, 0x00, 0xF7}, "KZ1=0 и KZ2=0"},
      {"six.exe", {0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF7}, "KZ1=1 и KZ2=0"},
  };
  for (const auto& c : kCases) {
    Put(c.name, c.in);
    ASSERT_EQ(Run({c.name}), patchtool::kExitOk) << c.name;
    EXPECT_NE(output_.find(c.counts), std::string::npos) << output_;
    // The two-argument constructor takes the characters before the dot, so "six.exe" with the dot
    // at 3 gives "six.fxr".
    const std::string result = std::string(c.name, std::string(c.name).find('.')) + ".fxr";
    EXPECT_EQ(Get(result), naive::Patch(c.in).bytes) << c.name;
    EXPECT_EQ(Get(result).size(), c.in.size()) << c.name;
  }
}

TEST_F(Fixora, CountsBeyondSixteenBitsAreShownWhole) {
  // 40000 occurrences of A: a 16-bit counter would show -25536.
  Bytes in;
  // The occurrences lie back to back, 240000 bytes in all, so each match must resume exactly at
  // the start of the next.
  for (int i = 0; i < 40000; ++i) in.insert(in.end(), {0x8B, 0xC2, 0xB7, 0x37, 0xF6, 0xF7});
  Put("many.exe", in);
  ASSERT_EQ(Run({"many.exe"}), patchtool::kExitOk);
  EXPECT_NE(output_.find("KZ1=40000 и KZ2=0."), std::string::npos) << output_;
}

TEST_F(Fixora, AnEarlierResultIsReplacedWhateverItsCase) {
  Put("PROG.EXE", Sample());
  Put("PROG.FXR", {1, 2, 3});
  ASSERT_EQ(Run({"PROG.EXE"}), patchtool::kExitOk) << output_;
  EXPECT_EQ(Get("PROG.FXR"), naive::Patch(Sample()).bytes);
  // The earlier file keeps its upper-case name and gets the new contents; a PROG.fxr beside it
  // would show up in this set.
  EXPECT_EQ(Files(), (std::set<std::string>{"PROG.EXE", "PROG.FXR"}));
}

TEST_F(Fixora, AnEarlierResultThatIsALinkLeavesItsTargetAlone) {
  Put("PROG.EXE", Sample());
  Put("other.bin", {9, 9, 9});
  fs::create_symlink("other.bin", "PROG.fxr");
  ASSERT_EQ(Run({"PROG.EXE"}), patchtool::kExitOk) << output_;
  EXPECT_EQ(Get("other.bin"), (Bytes{9, 9, 9}));
  EXPECT_FALSE(fs::is_symlink("PROG.fxr"));
  EXPECT_EQ(Get("PROG.fxr"), naive::Patch(Sample()).bytes);
  EXPECT_EQ(Files(), (std::set<std::string>{"PROG.EXE", "PROG.fxr", "other.bin"}));
}

TEST_F(Fixora, NamesThatCannotGiveAResultAreRefused) {
  // With the base "data" the tool would write data.fxr and data.prm, so an input bearing either
  // name collides with its own output. DATA.FXR collides too because names are matched without
  // regard to case. In the link case the name typed decides, although the data is in real.exe.
  const struct {
    const char* file;       // the input as it lies on disk
    const char* parameter;  // as typed
    bool link;              // the parameter is a symbolic link to the file
    const char* says;
  } kCases[] = {
      {".exe", ".exe", false, "нет имени до точки"},
      {"prog", "prog", false, "нет точки"},
      {"data.fxr", "data.fxr", false, "совпадает с рабочим файлом"},  // would be written over
      {"data.fxr", "DATA.FXR", false, "совпадает с рабочим файлом"},
      {"data.prm", "data.prm", false, "совпадает с рабочим файлом"},
      {"real.exe", "data.fxr", true, "совпадает с рабочим файлом"},
  };
  for (const auto& c : kCases) {
    Put(c.file, Sample());
    std::set<std::string> files = {c.file};
    if (c.link) {
      fs::create_symlink(c.file, c.parameter);
      files.insert(c.parameter);
    }
    EXPECT_EQ(Run({c.parameter}), patchtool::kExitFailed) << c.parameter;
    // Searching backwards from position 0 can succeed only at the very start, so this tests that
    // the output begins with the header.
    EXPECT_EQ(output_.rfind(kHeader, 0), 0u) << output_;
    EXPECT_NE(output_.find(std::string("\"") + c.parameter + "\""), std::string::npos) << output_;
    EXPECT_NE(output_.find(c.says), std::string::npos) << output_;
    EXPECT_EQ(output_.substr(output_.size() - kEnding.size()), kEnding) << output_;
    EXPECT_EQ(keysLeft_, "");
    EXPECT_EQ(Get(c.file), Sample()) << c.parameter << ": input untouched";
    EXPECT_EQ(Files(), files) << c.parameter << ": nothing created";
    // The cases reuse names such as data.fxr, and the next comparison of the whole directory
    // expects only its own files. Removing a link takes away the link, not its target.
    for (const auto& f : files) fs::remove(f);
  }
}

// A name that several files answer, told apart by letter case only, is refused
// naming them: neither the input nor an earlier result is picked by directory order.
TEST_F(Fixora, ANameThatSeveralFilesAnswerIsRefused) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    const char* parameter;
    std::vector<std::string> named;
  } kCases[] = {
      {"the_input", {"Prog.exe", "PROG.EXE"}, "prog.exe", {"Prog.exe", "PROG.EXE"}},
      {"an_earlier_result", {"prog.exe", "Prog.fxr", "PROG.FXR"}, "prog.exe", {"Prog.fxr", "PROG.FXR"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const std::string& f : c.files) Put(f, Sample());
    const std::set<std::string> before = Files();
    EXPECT_EQ(Run({c.parameter}), patchtool::kExitFailed);
    EXPECT_EQ(output_.rfind(kHeader, 0), 0u) << output_;
    for (const std::string& f : c.named) EXPECT_NE(output_.find("\"" + f + "\""), std::string::npos) << output_;
    EXPECT_EQ(output_.substr(output_.size() - kEnding.size()), kEnding) << output_;
    EXPECT_EQ(Files(), before);
    for (const std::string& f : c.files) {
      EXPECT_EQ(Get(f), Sample()) << f;
      fs::remove(f);
    }
  }
}

TEST_F(Fixora, AWorkingFileThatCannotBeMadeEndsTheRunCleanly) {
  const struct {
    const char* blocker;  // a directory in the way of a working file
    const char* says;
  } kCases[] = {
      {"prog.fxr", "Не удалось создать файл \"prog.fxr\": это каталог.\n"},
  };
  for (const auto& c : kCases) {
    Put("prog.exe", Sample());
    fs::create_directory(c.blocker);
    EXPECT_EQ(Run({"prog.exe"}), patchtool::kExitFailed) << c.blocker;
    EXPECT_NE(output_.find(c.says), std::string::npos) << output_;
    EXPECT_NE(output_.find("Исполнение программы будет прервано."), std::string::npos) << output_;
    EXPECT_EQ(Get("prog.exe"), Sample()) << "input untouched";
    EXPECT_EQ(Files(), (std::set<std::string>{"prog.exe", c.blocker})) << c.blocker << ": working files removed";
    fs::remove(c.blocker);
  }
}

// A pipe by a working file's name is the user's: it is neither removed nor written.
TEST_F(Fixora, AWorkingFileNameTakenByAPipeIsLeftAlone) {
  for (const char* blocker : {"prog.fxr"}) {
    SCOPED_TRACE(blocker);
    Put("prog.exe", Sample());
    {
      const testsupport::FifoPartner pipe(blocker);
      ASSERT_TRUE(pipe.Made());
      EXPECT_EQ(Run({"prog.exe"}), patchtool::kExitFailed);
      EXPECT_NE(output_.find(std::string("Не удалось создать файл \"") + blocker + "\": это не обычный файл.\n"),
                std::string::npos)
          << output_;
      EXPECT_TRUE(fs::is_fifo(blocker));
      EXPECT_EQ(Files(), (std::set<std::string>{"prog.exe", blocker})) << "working files removed";
    }
    fs::remove(blocker);
  }
}

// <base>.prm is the tool's working name: whatever already carries it (a file of
// the user's in any letter case, a link, a directory, a pipe) is refused before
// anything is written, and every file stays as it was, an older result included.
TEST_F(Fixora, AnythingByTheWorkingFilesNameIsRefusedAndKept) {
  enum Kind { kFile, kLink, kDangling, kDirectory, kPipe };
  const struct {
    const char* name;
    const char* prm;  // what lies by the working file's name, as spelt on disk
    Kind kind;
  } kCases[] = {
      {"own_file", "PROG.prm", kFile},       {"own_file_other_case", "prog.PRM", kFile},
      {"link_to_a_file", "PROG.prm", kLink}, {"dangling_link", "PROG.prm", kDangling},
      {"directory", "PROG.prm", kDirectory}, {"pipe", "PROG.prm", kPipe},
  };
  const Bytes older = {1, 2, 3}, mine = {7, 7, 7, 7};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    Put("PROG.EXE", Sample());
    Put("PROG.fxr", older);
    std::unique_ptr<testsupport::FifoPartner> pipe;
    switch (c.kind) {
      case kFile:
        Put(c.prm, mine);
        break;
      case kLink:
        Put("mine.bin", mine);
        fs::create_symlink("mine.bin", c.prm);
        break;
      case kDangling:
        fs::create_symlink("nowhere.bin", c.prm);
        break;
      case kDirectory:
        fs::create_directory(c.prm);
        break;
      case kPipe:
        pipe = std::make_unique<testsupport::FifoPartner>(c.prm);
        ASSERT_TRUE(pipe->Made());
        break;
    }
    const std::set<std::string> before = Files();

    EXPECT_EQ(Run({"PROG.EXE"}), patchtool::kExitFailed);
    EXPECT_EQ(output_, kHeader + "Файл \"" + c.prm +
                           "\" уже есть; это имя временного файла программы - переименуйте файл." + kEnding);
    EXPECT_EQ(keysLeft_, "");
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(Get("PROG.EXE"), Sample());
    EXPECT_EQ(Get("PROG.fxr"), older);
    if (c.kind == kFile) {
      EXPECT_EQ(Get(c.prm), mine);
    }
    if (c.kind == kLink) {
      EXPECT_TRUE(fs::is_symlink(c.prm));
      EXPECT_EQ(Get("mine.bin"), mine);
    }
    if (c.kind == kDangling) {
      EXPECT_TRUE(fs::is_symlink(c.prm));
    }
    if (c.kind == kDirectory) {
      EXPECT_TRUE(fs::is_directory(c.prm));
    }
    if (c.kind == kPipe) {
      EXPECT_TRUE(fs::is_fifo(c.prm));
    }
  }
}

TEST_F(Fixora, AWriteThatFailsHalfwayEndsTheRunCleanly) {
  // Files may grow to 4 KB only: writing the 10 KB copy fails part of the way.
  Bytes in = Sample();
  in.resize(10000, 0x90);
  // The input must be on disk before the limit is lowered, since the limit would stop this write
  // as well.
  Put("prog.exe", in);
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  rlimit small = old;
  // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
  // back to its old value without privileges.
  small.rlim_cur = 4096;
  // By default this signal ends the process when a write passes the limit. Once it is ignored, the
  // write fails with an error instead, and the tool can report it.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The status is kept aside so that limit and handler are restored before anything is checked.
  // Both hold for the whole process and would disturb later tests.
  const int status = Run({"prog.exe"});
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_EQ(status, patchtool::kExitFailed);
  // Unlike the refusals, this ending does not ask for ENTER, so kEnding does not fit here.
  EXPECT_EQ(output_, kHeader +
                         "Ошибка записи файла \"prog.fxr\": файл слишком велик.\n"
                         "Исполнение программы будет прервано.\n");
  EXPECT_EQ(Get("prog.exe"), in) << "input untouched";
  EXPECT_EQ(Files(), std::set<std::string>{"prog.exe"}) << "working files removed";
}

}  // namespace
