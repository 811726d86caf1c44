#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/files/files.h"

namespace fs = std::filesystem;

namespace {

class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    old_ = fs::current_path();
    dir_ = fs::temp_directory_path() / ("files_tests_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    fs::current_path(dir_);
  }
  void TearDown() override {
    files::SetFaultHook(nullptr);
    fs::current_path(old_);
    fs::remove_all(dir_);
  }
  static void Put(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string Get(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  fs::path old_, dir_;
};

TEST(NumberFormats, PascalStyleReals) {
  const struct {
    double x;
    int w, d;
    const char* want;
  } fixed[] = {{3.14159, 8, 2, "    3.14"}, {-2.5, 0, 1, "-2.5"}, {-0.0001, 6, 2, " -0.00"}, {-0.3, 3, 0, " -0"}, {-0.0, 3, 0, "  0"},
               {1234.5, 3, 0, "1235"},    {0.125, 5, 2, " 0.13"}};
  for (const auto& c : fixed) EXPECT_EQ(files::Fixed(c.x, c.w, c.d), c.want) << c.x;
  EXPECT_EQ(files::Exp17(1.5), " 1.5000000000E+00");
  EXPECT_EQ(files::Exp17(-1.5), "-1.5000000000E+00");
  EXPECT_EQ(files::Exp17(0), " 0.0000000000E+00");
  EXPECT_EQ(files::Exp17(123456.789), " 1.2345678900E+05");
  EXPECT_EQ(files::Exp17(-0.00025), "-2.5000000000E-04");
  EXPECT_EQ(files::Exp(1.5, 10), " 1.500E+00");
  EXPECT_EQ(files::Int(-7, 4), "  -7");
  EXPECT_EQ(files::Int(12345, 2), "12345");
  EXPECT_EQ(files::PadRight("Юг", 4), "Юг  ");
}

TEST(NumberFormats, ValGivesTheFirstBadPosition) {
  const struct {
    const char* text;
    int pos;
    int value;
  } ints[] = {{"12", 0, 12},    {"-5", 0, -5},    {"+7", 0, 7},        {"1x", 2, 0},
              {"x", 1, 0},      {"-", 2, 0},      {"32767", 0, 32767}, {"-32768", 0, -32768},
              {"32768", 5, 0},  {"100000", 6, 0}, {"1.5", 2, 0}};
  for (const auto& c : ints) {
    int16_t v = 0;
    EXPECT_EQ(files::ValInt(c.text, v), c.pos) << c.text;
    if (c.pos == 0) {
      EXPECT_EQ(v, c.value) << c.text;
    }
  }
  const struct {
    const char* text;
    int pos;
    double value;
  } reals[] = {{"5.5", 0, 5.5}, {"-1e3", 0, -1000}, {"2.", 0, 2}, {".5", 0, 0.5},
               {"1.5x", 4, 0},  {"e5", 1, 0},       {"1e", 3, 0}, {"1,5", 2, 0},
               {"1.7E+38", 0, 1.7e38}, {"-2E+38", 6, 0}, {"1E+300", 6, 0}};
  for (const auto& c : reals) {
    double v = 0;
    EXPECT_EQ(files::ValReal(c.text, v), c.pos) << c.text;
    if (c.pos == 0) {
      EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
  }
}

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

TEST_F(InTempDir, NamesAreCaseInsensitive) {
  Put("TASK.ISX", "1\r\n");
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

// Only letters fold: a character the code page lacks, or a byte of a name that is
// not UTF-8, is never taken for the '?' a user typed, so no other file is opened or
// overwritten in its place.
TEST_F(InTempDir, OnlyLettersFoldInNames) {
  Put("x\xc3\xa9.rez", "accented\r\n");
  Put("y\xe9.rez", "latin-1 name\r\n");
  for (const char* typed : {"x?.rez", "X?.REZ", "y?.rez"}) {
    EXPECT_FALSE(files::Exists(typed)) << typed;
    EXPECT_EQ(files::Resolve(typed), typed) << typed;
  }
  EXPECT_TRUE(files::Exists("X\xc3\xa9.REZ"));
  EXPECT_TRUE(files::Exists("Y\xe9.REZ"));
  const struct {
    const char* a;
    const char* b;
    bool same;
  } names[] = {
      {"ЁЛКА.isx", "ёлка.ISX", true},  {"ЇЖАК", "їжак", true},  {"Юг.rez", "юГ.REZ", true},
      {"a?.isx", "a\xc3\xa9.isx", false}, {"Ш.isx", "Щ.isx", false}, {"a\xe9", "a\xe8", false},
  };
  for (const auto& c : names) EXPECT_EQ(files::SameName(c.a, c.b), c.same) << c.a << " / " << c.b;
}

TEST_F(InTempDir, WriterUsesCrLf) {
  {
    files::TextWriter w("out.rez");
    w.WriteLine("Итог");
    w.Write(files::Exp17(1.5));
    w.WriteLine();
    w.Close();
  }
  EXPECT_EQ(Get("out.rez"), "Итог\r\n 1.5000000000E+00\r\n");
}

TEST_F(InTempDir, TempFileReplacesTheTargetOnlyOnCommit) {
  Put("a.isx", "old\r\n");
  {
    files::TempFile t("prom.isx");
    t.Out().WriteLine("new");
    t.Commit("A.ISX", true);  // the existing a.isx is the same file
  }
  EXPECT_EQ(Get("a.isx"), "new\r\n");
  EXPECT_FALSE(fs::exists("prom.isx"));
  EXPECT_FALSE(fs::exists("A.ISX"));

  {
    files::TempFile t("prom");
    t.Out().WriteLine("abandoned");
  }  // neither committed nor discarded: removed
  EXPECT_FALSE(fs::exists("prom"));
  EXPECT_EQ(Get("a.isx"), "new\r\n");
}

TEST_F(InTempDir, FailureDuringCommitLeavesTheTargetAndRemovesTheTemporary) {
  Put("a.isx", "old\r\n");
  for (const char* op : {"write", "rename"}) {
    files::SetFaultHook([op](std::string_view o, std::string_view) { return o == op; });
    files::TempFile t("prom");
    t.Out().WriteLine("new");
    EXPECT_THROW(t.Commit("a.isx", false), files::FileError) << op;
    files::SetFaultHook(nullptr);
    EXPECT_FALSE(fs::exists("prom")) << op;
    EXPECT_EQ(Get("a.isx"), "old\r\n") << op;
  }
}

TEST_F(InTempDir, RegisteredTemporariesAreRemovedOnAbnormalExit) {
  auto* t = new files::TempFile("prom.isx");
  t->Out().WriteLine("x");
  t->Out().Close();
  ASSERT_TRUE(fs::exists("prom.isx"));
  files::RemoveRegisteredTemps();  // what the signal handler does
  EXPECT_FALSE(fs::exists("prom.isx"));
  delete t;
}

TEST_F(InTempDir, HelpFilesAreFoundHereFirst) {
  Put("sorvata2.hlp", "local\n");
  EXPECT_EQ(files::FindHelpFile("SORVATA2.HLP"), "sorvata2.hlp");
  fs::remove("sorvata2.hlp");
  // Without a local copy the suite's own instruction file is found where it was
  // installed or in the source tree.
  const std::string shipped = files::FindHelpFile("SORVATA2.HLP");
  ASSERT_NE(shipped, "");
  EXPECT_EQ(fs::path(shipped).filename(), "sorvata2.hlp");
  EXPECT_TRUE(fs::is_regular_file(shipped));
  EXPECT_EQ(files::FindHelpFile("no-such.hlp"), "");
}

}  // namespace

namespace {

TEST_F(InTempDir, AUsersFileWithTheTemporaryNameIsLeftAlone) {
  Put("PROM", "my own notes\r\n");
  EXPECT_THROW(files::TempFile t("prom"), files::FileError);
  EXPECT_EQ(Get("PROM"), "my own notes\r\n");
}

}  // namespace
