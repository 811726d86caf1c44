#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "testing/fifo_partner.h"
#include "testing/file_helpers.h"
#include "testing/file_range.h"
#include "testing/scratch_dir.h"

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// The tests name files relative to the current directory and take dir_ as the absolute path of
// that same directory; the absolute link and the clearing loops depend on the two being one.
class InTempDir : public testsupport::ScratchDirTest {};

// Ties go away from zero: 1234.5 gives 1235 and 0.125 gives 0.13, where printf alone would give
// 1234 and 0.12. A width too small for the number widens the field and cuts nothing off. A small
// negative that rounds to zero keeps its minus, but a true negative zero loses it.
TEST(NumberFormats, PascalStyleReals) {
  const struct {
    double x;
    int w, d;
    const char* want;
  } fixed[] = {{3.14159, 8, 2, "    3.14"}, {-2.5, 0, 1, "-2.5"},   {-0.0001, 6, 2, " -0.00"}, {-0.3, 3, 0, " -0"},
               {-0.0, 3, 0, "  0"},         {1234.5, 3, 0, "1235"}, {0.125, 5, 2, " 0.13"}};
  for (const auto& c : fixed) EXPECT_EQ(files::Fixed(c.x, c.w, c.d), c.want) << c.x;
  // Width 17 leaves 17 - 7 = 10 digits after the point: sign or blank, digit, point, ten digits
  // and the four characters of E+00. By the same rule width 10 leaves three.
  EXPECT_EQ(files::Exp17(1.5), " 1.5000000000E+00");
  EXPECT_EQ(files::Exp17(-1.5), "-1.5000000000E+00");
  EXPECT_EQ(files::Exp17(0), " 0.0000000000E+00");
  EXPECT_EQ(files::Exp17(123456.789), " 1.2345678900E+05");
  EXPECT_EQ(files::Exp17(-0.00025), "-2.5000000000E-04");
  EXPECT_EQ(files::Exp(1.5, 10), " 1.500E+00");
  EXPECT_EQ(files::Int(-7, 4), "  -7");
  EXPECT_EQ(files::Int(12345, 2), "12345");
  // Padding counts characters and not bytes: "Юг" is four bytes in UTF-8 but two characters, so it
  // still gets two blanks.
  EXPECT_EQ(files::PadRight("Юг", 4), "Юг  ");
}

// Position 0 means success; otherwise it is the 1-based place where parsing stopped, one past the
// end if the text ran out, as with "-" giving 2. "32768" fails at 5 because only its fifth digit
// takes the value over 32767, while "-32768" is still in range.
TEST(NumberFormats, ValGivesTheFirstBadPosition) {
  const struct {
    const char* text;
    int pos;
    int value;
  } ints[] = {{"12", 0, 12},       {"-5", 0, -5},         {"+7", 0, 7},    {"1x", 2, 0},     {"x", 1, 0},  {"-", 2, 0},
              {"32767", 0, 32767}, {"-32768", 0, -32768}, {"32768", 5, 0}, {"100000", 6, 0}, {"1.5", 2, 0}};
  for (const auto& c : ints) {
    int16_t v = 0;
    EXPECT_EQ(files::ValInt(c.text, v), c.pos) << c.text;
    if (c.pos == 0) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  // A real that is well formed but too large has no single bad character, so the position is the
  // length of the text: 6 for "-2E+38". The limit 1.7E+38 itself is accepted.
  const struct {
    const char* text;
    int pos;
    double value;
  } reals[] = {{"5.5", 0, 5.5},        {"-1e3", 0, -1000}, {"2.", 0, 2},    {".5", 0, 0.5},
               {"1.5x", 4, 0},         {"e5", 1, 0},       {"1e", 3, 0},    {"1,5", 2, 0},
               {"1.7E+38", 0, 1.7e38}, {"-2E+38", 6, 0},   {"1E+300", 6, 0}};
  for (const auto& c : reals) {
    double v = 0;
    EXPECT_EQ(files::ValReal(c.text, v), c.pos) << c.text;
    if (c.pos == 0) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

// The ends of the range are the decimals as written, both taken; the doubles just
// beyond them are not.
TEST(NumberFormats, TheFileRangeIsInclusiveAtTheDecimalsAsWritten) {
  EXPECT_TRUE(files::InFileRange(files::kRealLargest));
  EXPECT_TRUE(files::InFileRange(-files::kRealSmallest));
  EXPECT_TRUE(files::InFileRange(0.0));
  EXPECT_TRUE(files::InFileRange(-0.0));
  EXPECT_FALSE(files::InFileRange(std::nextafter(files::kRealLargest, HUGE_VAL)));
  EXPECT_FALSE(files::InFileRange(-std::nextafter(files::kRealSmallest, 0.0)));
  EXPECT_FALSE(files::InFileRange(HUGE_VAL));
  EXPECT_FALSE(files::InFileRange(std::nan("")));
  EXPECT_EQ(files::RangeRefusal("1E+200"),
            "число \"1E+200\" вне допустимого диапазона (по модулю от 2.9E-39 до 1.7E+38)");
}

// Typed (Val) and read from a file: a value outside the range is refused like a
// malformed number, at the last character; the file reader names the line and the range.
TEST(NumberFormats, RealsOutsideTheFileRangeAreRefusedWhereTheyAreRead) {
  for (const testsupport::RangeValue& c : testsupport::kRangeValues) {
    SCOPED_TRACE(c.name);
    const std::string text = c.text;
    double v = -7;
    EXPECT_EQ(files::ValReal(text, v), c.taken ? 0 : static_cast<int>(text.size()));
    EXPECT_EQ(files::OutOfFileRange(text), !c.taken);
    if (c.taken) {
      EXPECT_EQ(v, std::strtod(c.text, nullptr));
      EXPECT_TRUE(files::InFileRange(v));
    } else {
      EXPECT_EQ(v, -7) << "a refused value is not stored";
    }
    auto r = files::TextReader::FromString("1\r\n  " + text + "\r\n", "task.isx");
    r.ReadIntLn();
    try {
      r.ReadReal();
      EXPECT_TRUE(c.taken) << "not refused";
    } catch (const files::FormatError& e) {
      EXPECT_FALSE(c.taken) << e.what();
      EXPECT_EQ(e.line, 2);
      EXPECT_EQ(std::string(e.what()),
                "Файл \"task.isx\": нарушен формат данных (строка 2): " + files::RangeRefusal(text) + ".");
    }
  }
  // A malformed number keeps its own reason, and integers their 16-bit check.
  EXPECT_FALSE(files::OutOfFileRange("1E+200x"));
  int16_t n = 0;
  EXPECT_EQ(files::ValInt("1E+200", n), 2);
}

// Reading a value passes over blanks and empty lines, but ReadIntLn also drops what follows the
// number on its line, which is why the next ReadLine gives "8" and not "rest of line". Asking for
// a number at the end of the text throws and does not return zero.
TEST(TextReader, ValuesSkipBlanksAndLineEnds) {
  auto r = files::TextReader::FromString("  3\r\n\r\n -4  2.5E+00\n7 rest of line\r\n8\n");
  EXPECT_EQ(r.ReadInt(), 3);
  EXPECT_EQ(r.ReadInt(), -4);
  EXPECT_DOUBLE_EQ(r.ReadReal(), 2.5);
  EXPECT_EQ(r.ReadIntLn(), 7);
  EXPECT_EQ(r.ReadLine(), "8");
  EXPECT_TRUE(r.Eof());
  EXPECT_THROW(r.ReadInt(), files::FormatError);
}

// The two good reads come first so that the error must carry the line reached, 3, and not a fixed
// one. The second argument of FromString is the name shown in the message.
TEST(TextReader, MalformedNumbersNameTheLine) {
  auto r = files::TextReader::FromString("1\r\n2\r\nabc\r\n", "task.isx");
  r.ReadInt();
  r.ReadInt();
  try {
    r.ReadInt();
    FAIL() << "no error";
  } catch (const files::FormatError& e) {
    EXPECT_EQ(e.line, 3);
    EXPECT_NE(std::string(e.what()).find("task.isx"), std::string::npos);
  }
}

// The byte 8F cannot begin a UTF-8 character, so the text is taken as CP866 and converted; a valid
// UTF-8 text is left as it is. A last line without a line end still counts as a line, and Eof
// turns true only after it is read.
TEST(TextReader, Cp866FilesAreReadAsUtf8) {
  auto r = files::TextReader::FromString("\x8F\xE3\xE1\xAA\r\nok\n");
  EXPECT_TRUE(r.WasCp866());
  EXPECT_EQ(r.ReadLine(), "Пуск");
  EXPECT_EQ(r.ReadLine(), "ok");
  EXPECT_TRUE(r.Eof());
  auto u = files::TextReader::FromString("Пуск\nlast without end");
  EXPECT_FALSE(u.WasCp866());
  u.ReadLine();
  EXPECT_EQ(u.ReadLine(), "last without end");
  EXPECT_TRUE(u.Eof());
}

// Resolve gives the spelling found on disk, and the typed name unchanged when nothing matches, so
// a new file gets the name the user typed. Removing a file that is already gone is not an error.
TEST_F(InTempDir, NamesAreCaseInsensitive) {
  WriteFile("TASK.ISX", "1\r\n");
  EXPECT_TRUE(files::Exists("task.isx"));
  EXPECT_EQ(files::Resolve("Task.Isx"), "TASK.ISX");
  EXPECT_EQ(files::Resolve("new.rez"), "new.rez");
  EXPECT_TRUE(files::SameName("ЗАДАЧА.isx", "задача.ISX"));
  files::TextReader r("task.ISX");
  EXPECT_EQ(r.ReadInt(), 1);
  files::Remove("task.isx");
  EXPECT_FALSE(fs::exists("TASK.ISX"));
  EXPECT_NO_THROW(files::Remove("task.isx"));
}

// Where the letter case tells several files apart, a name still means one file:
// its exact spelling, else its base name spelt exactly with the extension in any
// case (the programs spell one file ".isx" and ".ISX"), else any spelling; several
// at the first level that has any are refused, naming them all.
TEST_F(InTempDir, OneNameIsOneFileWhereTheCaseTellsFilesApart) {
  const struct {
    const char* name;
    std::vector<std::string> files;
    const char* typed;
    const char* resolved;  // nullptr: refused as ambiguous
  } kCases[] = {
      {"exact_spelling_wins", {"plan.isx", "PLAN.ISX"}, "PLAN.ISX", "PLAN.ISX"},
      {"exact_spelling_wins_lower", {"plan.isx", "PLAN.ISX"}, "plan.isx", "plan.isx"},
      {"base_name_exact_extension_in_any_case", {"plan.isx", "PLAN.ISX"}, "plan.ISX", "plan.isx"},
      {"base_name_exact_upper", {"plan.isx", "PLAN.ISX"}, "PLAN.isx", "PLAN.ISX"},
      {"no_exact_base_name_two_candidates", {"plan.isx", "PLAN.ISX"}, "Plan.isx", nullptr},
      {"two_with_the_exact_base_name", {"plan.isx", "plan.ISX"}, "plan.Isx", nullptr},
      {"one_candidate_in_any_case", {"task.ISX"}, "TASK.isx", "task.ISX"},
      {"exact_base_name_beside_another_spelling", {"Task.rez", "TASK.REZ", "task.Rez"}, "task.REZ", "task.Rez"},
      {"no_extension_exact", {"prom", "PROM"}, "prom", "prom"},
      {"no_extension_two_candidates", {"prom", "PROM"}, "Prom", nullptr},
      {"in_a_subdirectory", {"sub/plan.isx", "sub/PLAN.ISX"}, "sub/plan.ISX", "sub/plan.isx"},
      {"cyrillic_base_name", {"задача.isx", "ЗАДАЧА.ISX"}, "задача.ISX", "задача.isx"},
      {"none_takes_the_spelling_given", {"other.isx"}, "new.REZ", "new.REZ"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<fs::path> old;
    for (const auto& e : fs::directory_iterator(".")) old.push_back(e.path());
    for (const fs::path& p : old) fs::remove_all(p);
    fs::create_directory("sub");
    for (const std::string& f : c.files) WriteFile(f, "the file " + f + "\r\n");
    if (c.resolved) {
      EXPECT_EQ(files::Resolve(c.typed), c.resolved);
      // Every operation opens that one file.
      if (fs::exists(c.resolved)) {
        files::TextReader r(c.typed);
        EXPECT_EQ(r.ReadLine(), "the file " + std::string(c.resolved));
        EXPECT_EQ(files::KindOf(c.typed), files::EntryKind::Regular);
      }
      continue;
    }
    try {
      files::Resolve(c.typed);
      ADD_FAILURE() << c.typed << " was not refused";
    } catch (const files::FileError& e) {
      EXPECT_EQ(e.op, "open");
      for (const std::string& f : c.files) {
        const std::string leaf = fs::path(f).filename().string();
        EXPECT_NE(std::string(e.what()).find("\"" + leaf + "\""), std::string::npos) << e.what();
      }
    }
    // Refused by everything that takes the name: nothing is read, written or removed.
    EXPECT_THROW(files::TextReader r(c.typed), files::FileError);
    EXPECT_THROW(files::TextWriter w(c.typed), files::FileError);
    EXPECT_THROW(files::Remove(c.typed), files::FileError);
    for (const std::string& f : c.files) EXPECT_TRUE(fs::exists(f)) << f;
  }
}

// Only letters fold: a character the code page lacks, or a byte of a name that is
// not UTF-8, is never taken for the '?' a user typed, so no other file is opened or
// overwritten in its place.
TEST_F(InTempDir, OnlyLettersFoldInNames) {
  WriteFile("x\xc3\xa9.rez", "accented\r\n");
  WriteFile("y\xe9.rez", "latin-1 name\r\n");
  for (const char* typed : {"x?.rez", "X?.REZ", "y?.rez"}) {
    EXPECT_FALSE(files::Exists(typed)) << typed;
    EXPECT_EQ(files::Resolve(typed), typed) << typed;
  }
  // The letters around the odd character still fold, while the character or byte itself has to
  // match exactly.
  EXPECT_TRUE(files::Exists("X\xc3\xa9.REZ"));
  EXPECT_TRUE(files::Exists("Y\xe9.REZ"));
  const struct {
    const char* a;
    const char* b;
    bool same;
  } names[] = {
      {"ЁЛКА.isx", "ёлка.ISX", true},     {"ЇЖАК", "їжак", true},    {"Юг.rez", "юГ.REZ", true},
      {"a?.isx", "a\xc3\xa9.isx", false}, {"Ш.isx", "Щ.isx", false}, {"a\xe9", "a\xe8", false},
  };
  for (const auto& c : names) EXPECT_EQ(files::SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

// The text goes out in UTF-8, without conversion to CP866; only the line ends take the DOS form.
// WriteLine without an argument ends the line that Write began.
TEST_F(InTempDir, WriterUsesCrLf) {
  {
    files::TextWriter w("out.rez");
    w.WriteLine("Итог");
    w.Write(files::Exp17(1.5));
    w.WriteLine();
    w.Close();
  }
  EXPECT_EQ(ReadFile("out.rez"), "Итог\r\n 1.5000000000E+00\r\n");
}

TEST_F(InTempDir, TempFileReplacesTheTargetOnlyOnCommit) {
  WriteFile("a.isx", "old\r\n");
  {
    files::TempFile t("prom.isx");
    t.Out().WriteLine("new");
    // The commit looks the target up without regard to case, so the file keeps its old spelling
    // a.isx and no second file A.ISX appears next to it.
    t.Commit("A.ISX", true);  // the existing a.isx is the same file
  }
  EXPECT_EQ(ReadFile("a.isx"), "new\r\n");
  EXPECT_FALSE(fs::exists("prom.isx"));
  EXPECT_FALSE(fs::exists("A.ISX"));

  {
    files::TempFile t("prom");
    t.Out().WriteLine("abandoned");
  }  // neither committed nor discarded: removed
  EXPECT_FALSE(fs::exists("prom"));
  EXPECT_EQ(ReadFile("a.isx"), "new\r\n");
}

TEST_F(InTempDir, FailureDuringCommitLeavesTheTargetAndRemovesTheTemporary) {
  WriteFile("a.isx", "old\r\n");
  for (const char* op : {"write", "rename"}) {
    // The hook makes the operation it returns true for fail, here first the write and then the
    // rename.
    files::SetFaultHook([op](std::string_view o, std::string_view) { return o == op; });
    files::TempFile t("prom");
    t.Out().WriteLine("new");
    EXPECT_THROW(t.Commit("a.isx", false), files::FileError) << op;
    files::SetFaultHook(nullptr);
    // The object t is still alive here, so it is the failed Commit that must have removed the
    // temporary, not the destructor.
    EXPECT_FALSE(fs::exists("prom")) << op;
    EXPECT_EQ(ReadFile("a.isx"), "old\r\n") << op;
  }
}

TEST_F(InTempDir, RegisteredTemporariesAreRemovedOnAbnormalExit) {
  // Allocated with new so that no destructor runs before the checks; it would remove the file
  // itself and hide a failure of RemoveRegisteredTemps. The delete at the end then meets a file
  // that is already gone.
  auto* t = new files::TempFile("prom.isx");
  t->Out().WriteLine("x");
  t->Out().Close();
  ASSERT_TRUE(fs::exists("prom.isx"));
  files::RemoveRegisteredTemps();  // what the signal handler does
  EXPECT_FALSE(fs::exists("prom.isx"));
  delete t;
}

TEST_F(InTempDir, HelpFilesAreFoundHereFirst) {
  WriteFile("sorvata2.hlp", "local\n");
  EXPECT_EQ(files::FindHelpFile("SORVATA2.HLP"), "sorvata2.hlp");
  fs::remove("sorvata2.hlp");
  // Without a local copy the suite's own instruction file is found where it was
  // installed or in the source tree.
  const std::string shipped = files::FindHelpFile("SORVATA2.HLP");
  ASSERT_NE(shipped, "");
  EXPECT_EQ(fs::path(shipped).filename(), "sorvata2.hlp");
  EXPECT_TRUE(fs::is_regular_file(shipped));
  EXPECT_EQ(files::FindHelpFile("no-such.hlp"), "");
  // Local copies that the name does not tell apart are passed over, not a failure.
  WriteFile("Sorvata2.hlp", "one\n");
  WriteFile("sorvata2.HLP", "another\n");
  EXPECT_EQ(files::FindHelpFile("SORVATA2.HLP"), shipped);
}

}  // namespace

namespace {

// The user's file differs from the temporary's name only in case. On a file system that tells case
// apart, a plain check for "prom" would find the name free, so the constructor has to compare
// names as the rest of the library does.
TEST_F(InTempDir, AUsersFileWithTheTemporaryNameIsLeftAlone) {
  WriteFile("PROM", "my own notes\r\n");
  EXPECT_THROW(files::TempFile t("prom"), files::FileError);
  EXPECT_EQ(ReadFile("PROM"), "my own notes\r\n");
}

}  // namespace

// --- names that do not lead to a regular file ------------------------------------

namespace {

// Makes `name` lead to something that is not a regular file; the pipe's partner
// (when the kind is a pipe) lives as long as the returned object.
std::unique_ptr<testsupport::FifoPartner> MakeNotAFile(const std::string& kind, const std::string& name) {
  // The caller has to keep the returned object in scope while the pipe may be opened, or a wrong
  // open would hang. The other kinds need no helper and return null.
  if (kind == "pipe") {
    auto p = std::make_unique<testsupport::FifoPartner>(name);
    EXPECT_TRUE(p->Made());
    return p;
  }
  if (kind == "link to /dev/null") fs::create_symlink("/dev/null", name);
  if (kind == "link to /dev/zero") fs::create_symlink("/dev/zero", name);
  if (kind == "directory") fs::create_directory(name);
  if (kind == "link to a directory") {
    fs::create_directory("sub");
    fs::create_symlink("sub", name);
  }
  if (kind == "loop of links") {
    fs::create_symlink("loop-b", name);
    fs::create_symlink(name, "loop-b");
  }
  if (kind == "dangling link") fs::create_symlink("nowhere.isx", name);
  if (kind == "dangling link into no directory") fs::create_symlink("no-dir/x.isx", name);
  return nullptr;
}

// Compares the whole message and the failed operation, so an error raised at the wrong step does
// not pass. An exception of another type is not caught here and fails the test by itself.
void ExpectFailure(const std::function<void()>& run, const char* op, const std::string& message,
                   const std::string& kind) {
  try {
    run();
    ADD_FAILURE() << kind << ": no failure";
  } catch (const files::FileError& e) {
    EXPECT_EQ(e.op, op) << kind;
    EXPECT_EQ(std::string(e.what()), message) << kind;
  }
}

TEST_F(InTempDir, ReadersRefuseANameThatIsNotARegularFile) {
  for (const std::string kind : {"pipe", "link to /dev/null", "link to /dev/zero", "directory", "link to a directory",
                                 "loop of links", "dangling link"}) {
    SCOPED_TRACE(kind);
    // The kinds share the name x.isx, so the directory is emptied before each round. remove_all
    // takes away a link itself and does not follow it, so the devices and directories behind the
    // links are not touched.
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    const auto partner = MakeNotAFile(kind, "x.isx");
    // The message shows the name as typed, X.ISX, although the entry on disk is x.isx.
    const std::string open = "Не удалось открыть файл \"X.ISX\".";
    ExpectFailure([] { files::TextReader r("X.ISX"); }, "open", open, kind);
    ExpectFailure([] { files::ReadAllBytes("X.ISX"); }, "open", open, kind);
    ExpectFailure([] { files::CheckReadable("X.ISX"); }, "open", open, kind);
  }
}

// The dangling link here points into a directory that does not exist. One into an existing
// directory is no error for a writer, as ADanglingLinkGetsItsFileMade shows.
TEST_F(InTempDir, WritersRefuseANameThatIsNotARegularFile) {
  for (const std::string kind : {"pipe", "link to /dev/null", "directory", "link to a directory", "loop of links",
                                 "dangling link into no directory"}) {
    SCOPED_TRACE(kind);
    for (const auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    const auto partner = MakeNotAFile(kind, "x.isx");
    // symlink_status looks at the name itself; fs::status would follow the link and could not tell
    // a link to a directory from the directory.
    const fs::file_status before = fs::symlink_status("x.isx");
    ExpectFailure([] { files::CheckWritable("x.isx"); }, "create", "Не удалось создать файл \"x.isx\".", kind);
    ExpectFailure([] { files::TextWriter w("x.isx"); }, "create", "Не удалось создать файл \"x.isx\".", kind);
    // The temporary has a good name of its own, so creating and writing it succeed and the refusal
    // comes only at the commit; hence the operation is "rename" and the message holds both names.
    ExpectFailure(
        [] {
          files::TempFile t("prom");
          t.Out().WriteLine("new");
          t.Commit("x.isx", true);
        },
        "rename", "Не удалось переименовать файл \"prom\" в \"x.isx\".", kind);
    EXPECT_FALSE(fs::exists(fs::symlink_status("prom")));
    EXPECT_EQ(fs::symlink_status("x.isx").type(), before.type()) << "the name keeps what it was";
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// Links relative to the directory that holds them, chains of links, absolute links:
// reading follows them, and writing, directly or through a temporary file, lands on
// the file at the end of the chain while every link stays a link.
TEST_F(InTempDir, ALinkIsReadAndWrittenThrough) {
  const struct {
    const char* link;
    const char* target;  // as seen from the current directory
  } cases[] = {
      {"same.isx", "real.isx"},        // a link beside its file
      {"far.isx", "data/t.isx"},       // into another directory
      {"chain.isx", "data/t2.isx"},    // chain.isx -> data/hop.isx -> t2.isx (read in data/)
      {"abs.isx", "data/deep/a.isx"},  // an absolute link
  };
  fs::create_directories("data/deep");
  fs::create_symlink("real.isx", "same.isx");
  fs::create_symlink("data/t.isx", "far.isx");
  // The text of a link is read from the directory holding the link, so this one means data/t2.isx
  // although it says only t2.isx. Resolving it from the current directory would miss the file.
  fs::create_symlink("t2.isx", "data/hop.isx");
  fs::create_symlink("data/hop.isx", "chain.isx");
  fs::create_symlink(dir_ / "data/deep/a.isx", "abs.isx");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link);
    WriteFile(c.target, "old\r\n");
    files::TextReader r(c.link);
    EXPECT_EQ(r.ReadLine(), "old");

    {
      files::TextWriter w(c.link);
      w.WriteLine("direct");
      w.Close();
    }
    EXPECT_EQ(ReadFile(c.target), "direct\r\n");
    EXPECT_TRUE(fs::is_symlink(c.link));

    {
      files::TempFile t("prom.isx");
      t.Out().WriteLine("through a temporary file");
      t.Commit(c.link, true);
    }
    EXPECT_EQ(ReadFile(c.target), "through a temporary file\r\n");
    EXPECT_TRUE(fs::is_symlink(c.link));
    EXPECT_FALSE(fs::exists("prom.isx"));
    EXPECT_FALSE(fs::exists(fs::path(c.target).parent_path() / "prom.isx")) << "nothing left beside the file";
  }
  EXPECT_TRUE(fs::is_symlink("data/hop.isx"));
}

// A dangling link into a directory that exists gets the file it names.
TEST_F(InTempDir, ADanglingLinkGetsItsFileMade) {
  fs::create_directory("data");
  fs::create_symlink("data/new.isx", "new.isx");
  fs::create_symlink("data/other.isx", "other.isx");
  // The check only asks whether writing would work: it must not leave a file behind, so the link
  // still leads nowhere on the next line.
  EXPECT_NO_THROW(files::CheckWritable("new.isx"));
  EXPECT_FALSE(files::Exists("new.isx"));
  {
    files::TempFile t("prom.isx");
    t.Out().WriteLine("made");
    t.Commit("new.isx", false);
  }
  EXPECT_EQ(ReadFile("data/new.isx"), "made\r\n");
  EXPECT_TRUE(fs::is_symlink("new.isx"));
  {
    files::TextWriter w("other.isx");
    w.WriteLine("made");
    w.Close();
  }
  EXPECT_EQ(ReadFile("data/other.isx"), "made\r\n");
  EXPECT_TRUE(fs::is_symlink("other.isx"));
}

// A file in another directory named directly (not through a link) is replaced
// through a temporary file beside it too; a user's file there with the temporary's
// name is left alone.
TEST_F(InTempDir, AFileInAnotherDirectoryIsReplacedFromBesideIt) {
  fs::create_directory("data");
  WriteFile("data/t.isx", "old\r\n");
  WriteFile("data/prom", "the user's\r\n");
  {
    files::TempFile t("prom");
    t.Out().WriteLine("new");
    t.Commit("data/t.isx", true);
  }
  EXPECT_EQ(ReadFile("data/t.isx"), "new\r\n");
  EXPECT_EQ(ReadFile("data/prom"), "the user's\r\n");
  EXPECT_FALSE(fs::exists("data/prom1"));
  EXPECT_FALSE(fs::exists("prom"));
}

TEST_F(InTempDir, ATemporaryNameTakenByALinkIsLeftAlone) {
  fs::create_symlink("target.txt", "prom");  // dangling: the temporary must not make its file
  // fs::exists follows links and would report this name as free, so the constructor has to notice
  // the link itself.
  EXPECT_THROW(files::TempFile t("prom"), files::FileError);
  EXPECT_TRUE(fs::is_symlink("prom"));
  EXPECT_FALSE(fs::exists("target.txt"));
}

// The bound is inclusive: a file of exactly that size is read and one byte more is refused. The
// message gives the bound in the largest unit that suits it, so 100 stays in bytes while the two
// constants appear as 64 Кбайт and 1 Мбайт.
TEST_F(InTempDir, AFileBeyondTheBoundOfItsKindIsRefused) {
  const struct {
    size_t bound;
    const char* message;
  } cases[] = {
      {100, "Файл \"big.isx\" слишком велик: больше 100 байт."},
      {files::kQueueSourceMax, "Файл \"big.isx\" слишком велик: больше 64 Кбайт."},
      {files::kInstructionFileMax, "Файл \"big.isx\" слишком велик: больше 1 Мбайт."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bound);
    WriteFile("big.isx", std::string(c.bound, '1'));
    EXPECT_EQ(files::ReadAllBytes("big.isx", c.bound).size(), c.bound) << "a file of the bound itself is read";
    WriteFile("big.isx", std::string(c.bound + 1, '1'));
    ExpectFailure([&] { files::TextReader r("big.isx", c.bound); }, "open", c.message, "oversized");
    ExpectFailure([&] { files::ReadAllBytes("big.isx", c.bound); }, "open", c.message, "oversized");
  }
}

// The current directory is searched first, but an entry that is not a regular file does not end
// the search, so the shipped file is found even though the pipe has the right name.
TEST_F(InTempDir, InstructionFilesAreRegularFiles) {
  const testsupport::FifoPartner pipe("sorvata2.hlp");
  ASSERT_TRUE(pipe.Made());
  // The pipe here is passed over for the shipped file.
  const std::string found = files::FindHelpFile("sorvata2.hlp");
  EXPECT_NE(found, "sorvata2.hlp");
  EXPECT_TRUE(fs::is_regular_file(found)) << found;
}

}  // namespace
