/*
 * Runs the kit's line editor, number readers and prompts against a scripted keyboard and inspects
 * the text screen they leave. The keys are queued before the call under test, because that call
 * reads them as it runs; a Check placed between keys looks at the screen at that point, while a
 * prompt is still waiting. Afterwards the tests compare the values read, DialogState and the rows.
 * Attributes are written as two hex digits, foreground first, so "e4" is yellow on red.
 */
#include "kit_fixture.h"

namespace {

class Dialog : public KitFixture {
 protected:
  kit::Kit k{kit::kLPTexts};     // variant A
  kit::Kit b{kit::kSuiteTexts};  // variant B
  // NextStatusLine moves to the next row before painting, hence row - 1. White on blue are the
  // prompt colours.
  void StartLine(kit::Kit& kt, int row) {
    kt.ctx.StatusRow = static_cast<int16_t>(row - 1);
    kt.SetColors(15, 1);
    kt.NextStatusLine();
  }
};

// Enter ends an item just as a blank does and is echoed as one blank; the extra blanks before 34
// and 5.5 leave no trace on the row.
TEST_F(Dialog, TripleTyping) {
  keys.Keys("12{Enter} {Sp}34{Enter} 5.5{Enter}");
  StartLine(k, 10);
  int16_t i = 0, j = 0;
  double a = 0;
  k.ReadTriple(i, j, a);
  EXPECT_EQ(k.ctx.DialogState, 0);
  EXPECT_EQ(i, 12);
  EXPECT_EQ(j, 34);
  EXPECT_DOUBLE_EQ(a, 5.5);
  EXPECT_EQ(Trim(Row(10)), "12 34 5.5");
  EXPECT_TRUE(keys.Done());
}

// Backspace can cross a separator and reopen the item before it. In the second case "12 " loses
// its blank and the 6 joins on, giving 126. In the last one all of "1 2" is erased, and the reader
// again waits for three items: 7, 8 and 9.
TEST_F(Dialog, BackspaceGivesBackASeparator) {
  const struct {
    const char* name;
    const char* script;
    int i, j;
    double a;
    const char* echo;
  } cases[] = {
      {"delete 3 and the blank", "12 3{BS}{BS}{Enter} 34 5{Enter}", 12, 34, 5, "12 34 5"},
      {"retype after the blank", "12 {BS}6 4 5{Enter}", 126, 4, 5, "126 4 5"},
      {"no double blank after deleting a digit", "12 3{BS} 4 5{Enter}", 12, 4, 5, "12 4 5"},
      {"item before the separator counts again", "1 2{BS}{BS}{BS}7 8 9{Enter}", 7, 8, 9, "7 8 9"},
  };
  for (const auto& c : cases) {
    crt::Reset();
    keys.Keys(c.script);
    StartLine(k, 10);
    int16_t i = 0, j = 0;
    double a = 0;
    k.ReadTriple(i, j, a);
    EXPECT_EQ(k.ctx.DialogState, 0) << c.name;
    EXPECT_EQ(i, c.i) << c.name;
    EXPECT_EQ(j, c.j) << c.name;
    EXPECT_DOUBLE_EQ(a, c.a) << c.name;
    EXPECT_EQ(Trim(Row(10)), c.echo) << c.name;
  }
}

// Before the first character of a number, blank, Enter, Backspace and Tab do nothing. Backspace in
// particular must not eat the label " N= " written in front of the field.
TEST_F(Dialog, LeadingBlanksAndEmptyLineKeysAreIgnored) {
  keys.Keys("{Sp}{Enter}{BS}{Tab}-7{Enter}");
  StartLine(k, 10);
  crt::Write(" N= ");
  int16_t n = 0;
  k.ReadInteger(n);
  EXPECT_EQ(k.ctx.DialogState, 0);
  EXPECT_EQ(n, -7);
  EXPECT_EQ(Trim(Row(10)), " N= -7");
}

TEST_F(Dialog, FormatErrorAndTheCorrectionPrompt) {
  keys.Keys("1x{Enter}")
      .Check([] {
        EXPECT_EQ(Trim(crt::RowText(22)), " Нарушен формат ввода!");
        EXPECT_EQ(crt::RowAttrs(22, 1, 2), "e4e4");
        EXPECT_EQ(Trim(crt::RowText(23)), " Для исправления ошибки нажмите кл. \"Пробел\", повторите набор");
        EXPECT_EQ(crt::RowAttrs(23, 38, 38), "d1");  // "Пробел" in light magenta
        EXPECT_EQ(Trim(crt::RowText(24)), " и нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(24, 17, 17), "d1");
        EXPECT_FALSE(crt::CursorVisible());
      })
      .Keys("a{Enter}{Sp}");
  StartLine(k, 10);
  int16_t n = 0;
  k.ReadInteger(n);
  // The x is the second character of "1x", so the reader reports position 2; CheckInput then turns
  // it into 1, the retype outcome. The "a" and Enter typed at the prompt are passed over until
  // Space comes.
  EXPECT_EQ(k.ctx.DialogState, 2);
  k.CheckInput();
  EXPECT_EQ(k.ctx.DialogState, 1);
  for (int r = 22; r <= 24; ++r) EXPECT_EQ(Trim(Row(r)), "") << r;
  EXPECT_EQ(crt::RowAttrs(22, 1, 1), "70");  // row 25 moved up
}

// The dot makes "1.5" malformed as an integer, which opens the correction prompt. Esc gives the
// same -2 there and, in the second half, in the editor itself.
TEST_F(Dialog, EscInTheCorrectionPromptAbandons) {
  keys.Keys("1.5{Enter}{Esc}");
  StartLine(k, 10);
  int16_t n = 0;
  k.ReadInteger(n);
  k.CheckInput();
  EXPECT_EQ(k.ctx.DialogState, -2);
  keys.Keys("{Esc}");
  k.ReadInteger(n);
  EXPECT_EQ(k.ctx.DialogState, -2);
}

// FormatError is called directly here. Unlike variant A, this wording stays on the screen after
// Space, so clearing it is left to the caller.
TEST_F(Dialog, VariantBFormatErrorStaysOnRows19To21) {
  keys.Keys("q{Enter}")
      .Check([] {
        EXPECT_EQ(Trim(crt::RowText(19)), " Нарушен формат ввода.");
        EXPECT_EQ(Trim(crt::RowText(20)), "   Для исправления ошибки набора нажмите кл. \"Пробел\", повторите набор");
        EXPECT_EQ(Trim(crt::RowText(21)), " и нажмите кл. \"Enter\".");
      })
      .Keys("{Sp}");
  StartLine(b, 12);
  int16_t n = 0;
  b.ReadInteger(n);
  b.FormatError();
  EXPECT_EQ(b.ctx.DialogState, 1);
  EXPECT_EQ(Trim(Row(19)), " Нарушен формат ввода.");  // not cleared by variant B
}

// 40000 is well formed but exceeds 32767. It is reported like a typing error, and the variable
// keeps its former 5.
TEST_F(Dialog, IntegersOutside16BitsAreAFormatError) {
  keys.Keys("40000{Enter}");
  StartLine(k, 10);
  int16_t n = 5;
  k.ReadInteger(n);
  EXPECT_GT(k.ctx.DialogState, 0);
  EXPECT_EQ(n, 5);
}

// Leaving the viewer with End returns to the same line, so the 2 joins the 1 already typed and
// gives 12. Leaving it with Esc abandons the reading as well, unlike at the prompts tested further
// down.
TEST_F(Dialog, F1InsideTheEditorKeepsTheText) {
  WriteFile("planika1.hlp", "Помощь\r\n");
  keys.Keys("1{F1}").Check([] { EXPECT_EQ(Trim(crt::RowText(7, 7, 73)), " Помощь"); }).Keys("{End}2{Enter}");
  StartLine(k, 10);
  crt::Write(" N= ");
  int16_t n = 0;
  k.ReadInteger(n);
  EXPECT_EQ(k.ctx.DialogState, 0);
  EXPECT_EQ(n, 12);
  EXPECT_EQ(Trim(Row(10)), " N= 12");

  keys.Keys("1{F1}{Esc}");
  k.ReadInteger(n);
  EXPECT_EQ(k.ctx.DialogState, -2);
}

// The editor stops short of the last column of its window: writing there would move
// the cursor to the next row, and Backspace would then blank the wrong cell.
TEST_F(Dialog, EditorWrapsAtTheWindowEdgeButNeverScrolls) {
  const struct {
    const char* name;
    int x1, x2;  // the window's columns on the screen
    int row;     // the editor's row inside the window
    int start;   // the editor's column inside the window
    int room;    // characters it takes
  } cases[] = {
      {"full screen, room below", 1, 80, 10, 65, 26},
      {"full screen, last row", 1, 80, 25, 65, 15},
      {"narrow window, last row", 11, 50, 25, 30, 10},
  };
  const std::string typed = "abcdefghijklmnopqrstuvwxyz";
  for (const auto& c : cases) {
    crt::Reset();
    crt::Window(c.x1, 1, c.x2, 25);
    crt::GotoXY(1, 1);
    crt::Write("top");
    crt::GotoXY(c.start, c.row);
    keys.Keys(typed + "{BS}{BS}Z{Enter}");
    std::string s;
    k.ReadString(s);
    // Letters beyond the room are dropped, so the two Backspaces remove the last accepted ones.
    // With room for 15, a to o are taken, n and o are erased, and the result is a to m followed by
    // Z.
    const std::string want = typed.substr(0, c.room - 2) + "Z";
    EXPECT_EQ(s, want) << c.name;
    // `from` is the starting column on the screen and `first` the number of cells from there to
    // the window's edge. Starting at column 65 of 80 gives 16 cells, so the 25 characters of the
    // first case split into 16 and 9.
    const int from = c.x1 + c.start - 1, first = c.x2 - from + 1;
    EXPECT_EQ(Trim(crt::RowText(c.row, from, c.x2)), want.substr(0, first)) << c.name;
    if (static_cast<int>(want.size()) > first) {
      EXPECT_EQ(Trim(crt::RowText(c.row + 1, c.x1, c.x2)), want.substr(first)) << c.name;
    }
    // A scroll would have moved this marker off row 1.
    EXPECT_EQ(crt::RowText(1, c.x1, c.x1 + 2), "top") << c.name << ": the window scrolled";
  }
}

// F1 at a correction prompt or a file prompt opens the viewer and comes back to the
// same prompt with the outcome it had: leaving the viewer with Esc does not turn a
// retype into an abandon, nor a confirmed replacement into one.
TEST_F(Dialog, HelpInsidePromptsKeepsTheirOutcome) {
  // The two kits name different help files, so both have to exist.
  WriteFile("planika1.hlp", "Помощь\r\n");
  WriteFile("sorvata2.hlp", "Помощь\r\n");
  WriteFile("old.isx", "1\r\n");
  for (const char* leave : {"{End}", "{Esc}"}) {
    for (kit::Kit* kt : {&k, &b}) {
      crt::Reset();
      keys.Keys("x{Enter}{F1}")
          .Check([] { EXPECT_EQ(Trim(crt::RowText(7, 7, 73)), " Помощь"); })
          .Keys(std::string(leave) + "{Sp}");
      StartLine(*kt, 10);
      int16_t n = 0;
      kt->ReadInteger(n);
      kt->FormatError();
      EXPECT_EQ(kt->ctx.DialogState, 1) << leave;
    }
    keys.Keys(std::string("{F1}") + leave + "{Enter}");
    // The format error above left DialogState at 1; it is reset so that the 0 expected below comes
    // from the file prompt.
    k.ctx.DialogState = 0;
    k.FilePrompt("old.isx", 1);
    EXPECT_EQ(k.ctx.DialogState, 0) << leave;
    EXPECT_EQ(k.ctx.FileExisted, 1) << leave;
    EXPECT_TRUE(keys.Done()) << leave;
  }
}

TEST_F(Dialog, StatusLinePaintsItsBandWithoutColumn80) {
  // The marker in column 80 must survive: the band covers columns 1 to 79 only. Its attribute 0x07
  // reads back as "70".
  crt::SetCell(80, 5, 'X', 0x07);
  StartLine(k, 5);
  EXPECT_EQ(crt::RowAttrs(5, 1, 1), "f1");
  EXPECT_EQ(crt::RowAttrs(5, 79, 80), "f170");
  EXPECT_EQ(crt::RowText(5, 80, 80), "X");
  EXPECT_EQ(crt::WhereX(), 1);
  k.SayPressEnter();
  EXPECT_EQ(Trim(Row(6)), " и нажмите кл. \"Enter\".");
  EXPECT_EQ(k.ctx.CursorState, 2);
  k.SetCursorMode(1);
  // Mode 3 returns to the mode before the last change, here the hidden cursor that SayPressEnter
  // had set.
  k.SetCursorMode(3);  // back to hidden
  EXPECT_EQ(k.ctx.CursorState, 2);
  EXPECT_FALSE(crt::CursorVisible());
}

}  // namespace

namespace {

// The message is about 100 characters, too long for one row. It breaks before the quoted name, so
// that the name and the reason after it stay whole on row 23.
TEST_F(Dialog, FailureMessageKeepsItsEndOnTheSecondRow) {
  const std::string name(60, 'x');
  keys.Check([&] {
        const std::string r22 = Trim(crt::RowText(22)), r23 = Trim(crt::RowText(23));
        EXPECT_EQ(crt::RowAttrs(22, 1, 1), "e4");
        EXPECT_EQ(r22, " Не удалось открыть файл");
        EXPECT_EQ(r23, " \"" + name + "\": нет доступа.");
        EXPECT_EQ(Trim(crt::RowText(24)), " Для продолжения работы нажмите кл. \"Enter\".");
      })
      .Keys("{Enter}");
  k.ReportFailure("Не удалось открыть файл \"" + name + "\": нет доступа.");
  EXPECT_EQ(k.ctx.DialogState, -2);
  for (int r = 22; r <= 24; ++r) EXPECT_EQ(Trim(Row(r)), "") << r;

  // A message that fits on row 22 leaves row 23 for the standard note about the data files. Esc is
  // accepted here as well as Enter.
  keys.Check([] { EXPECT_EQ(Trim(crt::RowText(23)), " Директива не выполнена; файлы данных остались прежними."); })
      .Keys("{Esc}");
  k.ReportFailure("Ошибка записи в файл \"a.rez\".");
}

}  // namespace
