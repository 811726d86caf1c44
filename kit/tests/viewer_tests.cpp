/*
 * Runs the help viewer, the banner and title screens, the file prompt and the file viewer with
 * scripted keys, checking the screen between keys. A test first queues keys and checks, then makes
 * one blocking call that uses them up, so the expectations stand above the call they belong to.
 * Most tests write their own small files; the last one reads the shipped instruction files and
 * checks that each line fits the window and can be shown in the screen's character set.
 */
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "kit_fixture.h"
#include "platform/console/cp866.h"

namespace {

class Viewer : public KitFixture {
 protected:
  kit::Kit k{kit::kLPTexts};
  // The viewer window's row r (1-based inside the writing area, columns 7..73).
  static std::string WinRow(int r) { return Trim(crt::RowText(5 + r, 7, 73)); }
};

TEST_F(Viewer, HelpPagesAndTheirNotes) {
  // A page holds 15 lines, so 16 lines need two pages and 31 need three. PgDn on the last page
  // goes back to the first: with 31 lines, two presses from page 2 lead through page 3 to page 1.
  // A file without lines still shows one page.
  const struct {
    const char* name;
    int lines;
    // Rows 1, 2, 16 and 17 are the page number, the first and the fifteenth line of the page, and
    // the note below them. An empty key checks the page as it opens.
    std::vector<std::pair<std::string, std::vector<std::string>>> steps;  // key -> expected rows 1, 2, 16, 17
  } cases[] = {
      {"15 lines",
       15,
       {{"",
         {"                              - 1 -", " line 1", " line 15",
          "                    < последняя страница Инструкции >"}},
        {"{PgDn}",
         {"                              - 1 -", " line 1", " line 15",
          "                    < последняя страница Инструкции >"}},
        {"{PgUp}",
         {"                              - 1 -", " line 1", " line 15",
          "                    < последняя страница Инструкции >"}}}},
      {"16 lines",
       16,
       {{"",
         {"                              - 1 -", " line 1", " line 15",
          "                    < смотри следующую страницу >"}},
        {"{PgDn}",
         {"                              - 2 -", " line 16", "",
          "                    < последняя страница Инструкции >"}},
        {"{PgUp}",
         {"                              - 1 -", " line 1", " line 15",
          "                    < смотри следующую страницу >"}}}},
      {"31 lines",
       31,
       {{"{PgDn}",
         {"                              - 2 -", " line 16", " line 30",
          "                    < смотри следующую страницу >"}},
        {"{PgDn}",
         {"                              - 3 -", " line 31", "",
          "                    < последняя страница Инструкции >"}},
        {"{PgUp}",
         {"                              - 2 -", " line 16", " line 30",
          "                    < смотри следующую страницу >"}},
        {"{PgDn}{PgDn}",
         {"                              - 1 -", " line 1", " line 15",
          "                    < смотри следующую страницу >"}}}},
      {"empty",
       0,
       {{"",
         {"                              - 1 -", "", "", "                    < последняя страница Инструкции >"}}}},
  };
  for (const auto& c : cases) {
    crt::Reset();
    WriteFile("planika1.hlp", Lines(c.lines));
    for (const auto& [key, rows] : c.steps) {
      // The checks run later, inside ShowHelp, when this loop is over, so the expected rows and
      // the case name are copied into them.
      keys.Keys(key).Check([&, rows = rows, name = c.name] {
        EXPECT_EQ(WinRow(1), rows[0]) << name;
        EXPECT_EQ(WinRow(2), rows[1]) << name;
        EXPECT_EQ(WinRow(16), rows[2]) << name;
        EXPECT_EQ(WinRow(17), rows[3]) << name;
        EXPECT_EQ(WinRow(18), "      Для управления чтением использовать кл.: PgUp, PgDn, End.") << name;
      });
    }
    keys.Keys("{End}");
    k.ShowHelp();
    EXPECT_EQ(k.ctx.DialogState, 0) << c.name;
    EXPECT_TRUE(keys.Done()) << c.name;
  }
}

// An instruction line is read up to 255 characters; the rest of it is not shown.
// With its leading blank it takes three full rows and 55 cells, so the page of 15
// lines needs two rows more than the window has: the window scrolls by two.
TEST_F(Viewer, LongHelpLinesAreCutAt255Characters) {
  WriteFile("planika1.hlp", std::string(255, 'a') + std::string(45, 'b') + "\r\nnext\r\n");
  keys.Check([] {
        // Before the scroll, row 2 holds the blank and 66 letters, rows 3 and 4 hold 67 each, row
        // 5 the other 55, and row 6 "next". Scrolling by two brings the last full row to row 2.
        EXPECT_EQ(WinRow(2), std::string(67, 'a'));
        EXPECT_EQ(WinRow(3), std::string(55, 'a'));
        EXPECT_EQ(WinRow(4), " next");
      })
      .Keys("{End}");
  k.ShowHelp();
  EXPECT_TRUE(keys.Done());
}

TEST_F(Viewer, HelpRestoresTheScreenAndEscAbandons) {
  WriteFile("planika1.hlp", Lines(3));
  k.ShowBanner();
  // Taken with the banner on the screen; the help window must give back these same 4000 bytes when
  // it is left with Esc.
  const std::string before(reinterpret_cast<char*>(crt::Page(0)), 4000);
  keys.Keys("{Esc}");
  k.ShowHelp();
  EXPECT_EQ(k.ctx.DialogState, -2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(crt::Page(0)), 4000), before);
}

TEST_F(Viewer, MissingHelpFileIsToldInsideTheWindow) {
  // Screen row 7 is the second row inside the window, where the first line of the text would
  // stand. PgDn must do no harm without a file, and End still leaves normally.
  keys.Check([] { EXPECT_NE(crt::RowText(7).find("не найден"), std::string::npos); }).Keys("{PgDn}{End}");
  kit::Kit other{kit::ProgramTexts{"X", "no-such-file.hlp", 15, " Вы работаете с программой ", kit::Variant::A}};
  other.ShowHelp();
  EXPECT_EQ(other.ctx.DialogState, 0);
}

TEST_F(Viewer, BannerAndTitleScreen) {
  k.ShowBanner();
  EXPECT_EQ(Trim(Row(1)), "                Вы работаете с программой \"PLANIKA1\".");
  EXPECT_EQ(crt::RowAttrs(1, 1, 1), "e1");
  EXPECT_EQ(Trim(Row(2)), "   Вызов инструкции - кл. \"F1\".   Отказ от исполнения - кл. \"Esc\".");
  EXPECT_EQ(crt::RowAttrs(2, 28, 28), "d1");
  // The next status line is then row 4, right below the banner, where directive headings go.
  EXPECT_EQ(k.ctx.StatusRow, 3);

  keys.Check([] {
        EXPECT_EQ(crt::RowText(1, 1, 12), " 0      1   ");
        EXPECT_EQ(crt::RowText(2), " 1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1   PLANIKA1 ");
        // The first digit is the foreground, the second the background. On this row the foreground
        // stays 1 while the background changes with the column.
        EXPECT_EQ(crt::RowAttrs(2, 1, 1), "10");
        EXPECT_EQ(crt::RowAttrs(2, 4, 4), "11");
        // Rows are counted from zero and colours repeat after 16, so 19 gives colour 3.
        EXPECT_EQ(crt::RowAttrs(20, 80, 80), "37");  // row 19: colour 3 on light grey
        EXPECT_EQ(crt::RowText(24, 20, 55), " Для продолжения работы нажмите кл.\"");
        EXPECT_EQ(crt::RowAttrs(24, 56, 56), "ef");  // blinking yellow on light grey
        EXPECT_EQ(crt::RowText(24, 56, 63), "Enter\". ");
      })
      .Keys("x{Enter}");
  // The "x" is passed over; only Enter continues, with state 0, or Esc abandons, with -2.
  k.TitleScreen();
  EXPECT_EQ(k.ctx.DialogState, 0);
  keys.Keys("{Esc}");
  k.TitleScreen();
  EXPECT_EQ(k.ctx.DialogState, -2);
}

TEST_F(Viewer, FilePromptModes) {
  WriteFile("old.isx", "1\r\n");
  const struct {
    const char* name;
    const char* file;
    int mode;
    const char* keys;
    // 0 goes on with the name, 1 asks for it again, -3 is Esc in this prompt.
    int state;
    // Set only in mode 1, when the file is about to be replaced; a file found in mode 2 leaves it
    // 0.
    int existed;
    int row20_check;  // 1: the "already exists" text, 2: "does not exist", 0: nothing shown
  } cases[] = {
      {"new name", "new.isx", 1, "", 0, 0, 0},
      {"exists, Enter accepts", "OLD.ISX", 1, "{Enter}", 0, 1, 1},
      {"exists, Space retypes", "old.isx", 1, "{Sp}", 1, 1, 1},
      {"exists, Esc", "old.isx", 1, "{Esc}", -3, 1, 1},
      {"missing, Enter ignored", "none.isx", 2, "{Enter}{Sp}", 1, 0, 2},
      {"missing, Esc", "none.isx", 2, "{Esc}", -3, 0, 2},
      {"present for reading", "old.isx", 2, "", 0, 0, 0},
  };
  for (const auto& c : cases) {
    crt::Reset();
    k.ctx.DialogState = 0;
    const std::string file = c.file;
    // The cases with nothing to show have no keys either, so the prompt must return without
    // waiting.
    if (c.row20_check) {
      // The file name is copied into the check, while the case is held by reference; the table
      // outlives the call that runs the check.
      keys.Check([&c, file] {
        const std::string want =
            c.row20_check == 1 ? " Файл \"" + file + "\" уже существует." : " Файл \"" + file + "\" не существует.";
        EXPECT_EQ(Trim(crt::RowText(20)), want) << c.name;
        EXPECT_EQ(crt::RowAttrs(20, 8, 8), "f4") << c.name;
        if (c.mode == 1) {
          EXPECT_EQ(Trim(crt::RowText(21)), "     Возможные операции:");
          EXPECT_EQ(Trim(crt::RowText(22)), " 1). Подтвердите обновление указанного файла, нажав кл. \"Enter\";");
          EXPECT_EQ(Trim(crt::RowText(23)), " 2). Для исправления ошибки нажмите кл. \"Пробел\", повторите набор");
          EXPECT_EQ(Trim(crt::RowText(24)), " и нажмите кл. \"Enter\".");
        } else {
          EXPECT_EQ(Trim(crt::RowText(21)), "   Для исправления ошибки нажмите кл. \"Пробел\", повторите набор");
          EXPECT_EQ(Trim(crt::RowText(22)), " и нажмите кл. \"Enter\".");
        }
      });
    }
    keys.Keys(c.keys);
    // Leftovers in the rows of the prompt. They must be gone before the message is printed, since
    // its rows are compared whole, and also when there is no message.
    for (int r = 20; r <= 24; ++r) crt::SetCell(5, r, 'Z', 0x07);
    k.FilePrompt(file, c.mode);
    EXPECT_EQ(k.ctx.DialogState, c.state) << c.name;
    EXPECT_EQ(k.ctx.FileExisted, c.existed) << c.name;
    for (int r = 20; r <= 24; ++r) EXPECT_EQ(Trim(Row(r)), "") << c.name << " row " << r;
    EXPECT_TRUE(keys.Done()) << c.name;
  }
}

class FileViewer : public Viewer {
 protected:
  // Checks one page of the file viewer: screen rows 8 to 22 hold up to 15 lines, and the rows
  // after the last line must be blank. Row 23 tells of the end of the file, row 24 names the keys.
  void Expect(int firstLine, int count, bool atEnd) {
    for (int i = 0; i < 15; ++i) {
      const int row = 8 + i;
      if (i < count) {
        const std::string num = "   " + std::to_string(firstLine + i);
        EXPECT_EQ(crt::RowText(row, 1, static_cast<int>(num.size())), num) << row;
        EXPECT_EQ(Trim(crt::RowText(row, 13, 80)), "line " + std::to_string(firstLine + i + 1)) << row;
        EXPECT_EQ(crt::RowAttrs(row, 4, 4), "c1");
      } else {
        EXPECT_EQ(Trim(Row(row)), "") << row;
      }
    }
    EXPECT_EQ(Trim(Row(23)), atEnd ? "   Файл просмотрен до конца." : "");
    EXPECT_EQ(crt::RowAttrs(23, 1, 1), "0f");
    EXPECT_EQ(Trim(Row(24)), "   Листание: вверх - кл. \"PgUp\";  вниз - \"PgDn\".   Для окончания - кл. \"End\".");
  }
};

TEST_F(FileViewer, PagesOf15Lines) {
  WriteFile("task.rez", Lines(31));
  // The 31 lines make pages of 15, 15 and 1. PgUp on the first page and the "x" change nothing,
  // and PgDn after the last page returns to the first. The name is typed in another case than on
  // the disk and is shown as typed.
  keys.Keys("task.REZ{Enter}")
      .Check([this] {
        EXPECT_EQ(Trim(Row(4)), " Исполняется директива 4 - просмотр исходных данных и результатов решения");
        EXPECT_EQ(Trim(Row(6)), "   Показаны значения строк существующего  файла \"task.REZ\":");
        EXPECT_EQ(Trim(Row(7)), " NN строк:          Значения строк файла:");
        Expect(0, 15, false);
      })
      .Keys("{PgUp}x{PgDn}")
      .Check([this] { Expect(15, 15, false); })
      .Keys("{PgDn}")
      .Check([this] { Expect(30, 1, true); })
      .Keys("{PgUp}")
      .Check([this] { Expect(15, 15, false); })
      .Keys("{PgDn}{PgDn}")
      .Check([this] { Expect(0, 15, false); })
      .Keys("{End}");
  k.ViewFiles();
  EXPECT_EQ(k.ctx.DialogState, 0);
  EXPECT_TRUE(keys.Done());
}

TEST_F(FileViewer, OnePageFileAndEsc) {
  // Exactly one full page: the end must be announced at once, and PgDn must not lead to an empty
  // second page.
  WriteFile("one.isx", Lines(15));
  keys.Keys("one.isx{Enter}").Check([this] { Expect(0, 15, true); }).Keys("{PgDn}").Check([this] {
    Expect(0, 15, true);
  });
  keys.Keys("{Esc}");
  k.ViewFiles();
  EXPECT_EQ(k.ctx.DialogState, -2);
}

TEST_F(FileViewer, EmptyFileEndsAtOnce) {
  WriteFile("empty.rez", "");
  // No key follows the name, so the viewer must return by itself when there are no lines.
  keys.Keys("empty.rez{Enter}");
  k.ViewFiles();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(Trim(Row(7)), " NN строк:          Значения строк файла:");
  EXPECT_EQ(Trim(Row(8)), "");
}

TEST_F(FileViewer, MissingNameRetypedThenEsc) {
  // The space goes back to the question about the name, and Esc there gives -2. In the second run
  // Esc answers the prompt about the missing file and gives -3.
  keys.Keys("none.rez{Enter}{Sp}").Keys("{Esc}");
  k.ViewFiles();
  EXPECT_EQ(k.ctx.DialogState, -2);
  keys.Keys("none.rez{Enter}{Esc}");
  k.ViewFiles();
  EXPECT_EQ(k.ctx.DialogState, -3);
}

}  // namespace

namespace {

// Every instruction file we ship must be readable and fit the viewer's window: a
// line of 66 characters or more fills the 67-column area with its leading blank
// and pushes an empty row after it.
TEST(InstructionFiles, FitTheViewerWindow) {
  const char* env = std::getenv("SORVATA_SOURCE_DIR");
  // The environment variable wins when it is set and not empty; otherwise the path built into the
  // test is used.
  const char* src = env && *env ? env : SORVATA_SOURCE_TREE;
  int checked = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(src) / "help")) {
    if (e.path().extension() != ".hlp") continue;
    ++checked;
    const std::string bytes = testsupport::ReadFile(e.path());
    auto r = files::TextReader::FromString(bytes, e.path().filename().string());
    EXPECT_FALSE(r.WasCp866()) << e.path() << " is not UTF-8";
    int line = 0;
    while (!r.Eof()) {
      ++line;
      const std::string l = r.ReadLine();
      // Counted in characters, not bytes, because a Cyrillic letter takes two bytes in UTF-8.
      EXPECT_LE(cp866::Utf8Length(l), 65u) << e.path().filename() << " line " << line;
      const std::string shown = cp866::FromUtf8(l);
      // The conversion puts "?" for a character the code page lacks. More question marks after it
      // than before mean that one was lost, while those in the text itself count on both sides.
      EXPECT_EQ(std::count(shown.begin(), shown.end(), '?'), std::count(l.begin(), l.end(), '?'))
          << e.path().filename() << " line " << line << ": a character the screen cannot show";
    }
    EXPECT_GT(line, 0) << e.path();
  }
  // Without this, a directory with no instruction files would pass unnoticed.
  EXPECT_GT(checked, 0);
}

}  // namespace
