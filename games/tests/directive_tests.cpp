// The program's dialogue: primary input, control and correction, the solve
// directive and the menu, driven by scripted keys; screens are checked at the
// moments that matter and files in the scratch directory afterwards.
#include "game_fixture.h"
#include "games/game_program.h"
#include "testing/menu_refusals.h"

namespace {

using games::GameProgram;

// Expected files are built with the same formatter the program's real numbers go through, so a
// comparison with E() checks the value and the order of the lines but not the format itself; one
// literal string in the first test pins that.
std::string E(double x) { return files::Exp17(x); }

// ---- directive 1 ---------------------------------------------------------------

class PrimaryInput : public GameFixture {
 protected:
  // Google Test builds a new fixture object per test, so the program starts each test with fresh
  // M, N and dialogue state.
  GameProgram program;
};

// The whole script is queued before PrimaryInputGame runs, and each Check sees the screen as it
// stands once the keys before it are used up. Two counts and 2*3 elements make the eight lines of
// the file.
TEST_F(PrimaryInput, TwoByThreeMatrixGivesEightLines) {
  keys.Keys("t{Enter}")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 1 - первичный ввод исходных данных");
        EXPECT_EQ(Row(6), "   Исходные данные вводятся в файл \"t.isx\".");
        // Attributes read as two hex digits per column, the text colour first and then the
        // background: e1 is yellow on blue. Column 37 is the letter t just after the opening
        // quote.
        EXPECT_EQ(crt::RowAttrs(6, 37, 37), "e1");  // the name in yellow
        EXPECT_EQ(Row(7), "   Укажите  количество  стратегий  стороны  А  (должно  быть  M>0)");
        EXPECT_EQ(crt::RowAttrs(7, 63, 65), "e1e1e1");
        EXPECT_EQ(Row(8), " и нажмите кл. \"Enter\":");
        // The prompt is written with a blank after the equals sign. The expected text has none,
        // since Row() gives a row without its trailing blanks.
        EXPECT_EQ(Row(13), "        M=");
        EXPECT_EQ(crt::RowAttrs(13, 1, 1), "e1");
      })
      .Keys("2{Enter}")
      .Check([] {
        // AskCount leaves the status row further down, so PrimaryInputGame sets it back to 7 and
        // the second question starts on row 8, over the last line of the first one.
        EXPECT_EQ(Row(8), "   Укажите количество стратегий стороны В (должно быть N>0)");
        EXPECT_EQ(Row(13), "        N=");
      })
      .Keys("3{Enter}1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "   Вводятся элементы платежной матрицы C[i,j], i=1..M, j=1..N.");
        EXPECT_EQ(Row(10), "   Укажите очередной элемент C[i,j]");
        // The keys 3 and 1 answered N and C[1,1], so the next question is C[1,2]: j runs fastest,
        // which is the row order the file keeps.
        EXPECT_EQ(Row(13), "   M= 2,  N= 3, C[1,2]=");
        // texts yellow, sizes white, indexes light magenta
        EXPECT_EQ(crt::RowAttrs(13, 4, 7), "e1e1e1f1");
        // Columns 19 and 21 hold the two indexes i and j; the comma between them at column 20 is
        // yellow and is left out of the check.
        EXPECT_EQ(crt::RowAttrs(13, 19, 19), "d1");
        EXPECT_EQ(crt::RowAttrs(13, 21, 21), "d1");
      })
      .Keys("2{Enter}3{Enter}4{Enter}5{Enter}6{Enter}")
      .Check([] {
        EXPECT_EQ(Row(19), "   Исходные данные введены.  Нажмите кл. \"Enter\".");
        // In the background digit 8 stands for blinking, so c is 8 + 4, blinking on red.
        EXPECT_EQ(crt::RowAttrs(19, 43, 43), "fc");  // blinking white on red
      })
      .Keys("{Enter}");
  program.PrimaryInputGame();
  EXPECT_EQ(program.Kit().ctx.DialogState, 0);
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"2", "3", E(1), E(2), E(3), E(4), E(5), E(6)}));
  // The lines "2" and "3" with their CR LF take 6 bytes, so the first element starts at offset 6.
  // Its field is 17 characters wide, with a blank in the place of the sign.
  EXPECT_EQ(ReadFile("t.isx").substr(6, 17), " 1.0000000000E+00");
  // The input is written to a temporary prom.isx, and Commit renames it; a second name in the list
  // would mean the temporary file was left behind.
  EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"});
}

// Each refusal must bring back the same question, not the next one: after the refused 0 the key 1
// still answers M, and after the refused -1 the key 2 still answers N. The last Enter answers the
// final confirmation.
TEST_F(PrimaryInput, RefusedValuesAreAskedAgain) {
  // M = 0, N = -1 and the element 1,5 bring up the format error; Space retypes.
  auto formatError = [] {
    EXPECT_EQ(Row(22), " Нарушен формат ввода!");
    EXPECT_EQ(Row(23), " Для исправления ошибки нажмите кл. \"Пробел\", повторите набор");
  };
  keys.Keys("t{Enter}0{Enter}")
      .Check(formatError)
      .Keys("{Sp}1{Enter}-1{Enter}")
      .Check(formatError)
      .Keys("{Sp}2{Enter}1,5{Enter}")
      .Check(formatError)
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(13), "   M= 1,  N= 2, C[1,1]=");
        EXPECT_EQ(Row(22), "");
      })
      .Keys("1.5{Enter}-2e1{Enter}{Enter}");
  program.PrimaryInputGame();
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "2", E(1.5), E(-20)}));
}

// A payoff beyond the range of the file's reals is a format error like a malformed
// one, and the same element is asked for again.
TEST_F(PrimaryInput, PayoffOutsideTheFileRangeIsTypedAgain) {
  // AskElements passes infinite limits, so these refusals come from reading the number and not
  // from the lo and hi check. Both ends are tried: -1E+200 is too large and 1E-45 too small, while
  // -1.7E+38 and 2.9E-39 lie just inside and are accepted.
  auto formatError = [] {
    EXPECT_EQ(Row(22), " Нарушен формат ввода!");
    EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
  };
  keys.Keys("t{Enter}1{Enter}2{Enter}-1E+200{Enter}")
      .Check(formatError)
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(13), "   M= 1,  N= 2, C[1,1]=");
        EXPECT_EQ(Row(22), "");
      })
      .Keys("1E-45{Enter}")
      .Check(formatError)
      .Keys("{Sp}-1.7E+38{Enter}2.9E-39{Enter}{Enter}");
  program.PrimaryInputGame();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "2", E(-1.7e38), E(2.9e-39)}));
}

// From the second case on, t{Enter} meets the existing t.isx. The Esc of that case declines the
// replacement, and in the later ones a second Enter confirms it before M is asked for.
TEST_F(PrimaryInput, EscAnywhereKeepsTheOldFile) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"name prompt", "{Esc}"},
      {"file prompt", "t{Enter}{Esc}"},
      {"M", "t{Enter}{Enter}{Esc}"},
      {"N", "t{Enter}{Enter}1{Enter}{Esc}"},
      {"element", "t{Enter}{Enter}1{Enter}2{Enter}5{Enter}{Esc}"},
      {"correction prompt of an element", "t{Enter}{Enter}1{Enter}2{Enter}x{Enter}{Esc}"},
      {"final confirmation", "t{Enter}{Enter}1{Enter}1{Enter}5{Enter}{Esc}"},
  };
  for (const auto& c : cases) {
    WriteFile("t.isx", "old\r\n");
    // A script of its own for each case, installed until the end of the loop body, keeps unread
    // keys of one case from reaching the next.
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys(c.script);
    GameProgram p;
    p.PrimaryInputGame();
    // Esc can leave different codes at different prompts, so the test asks only for something
    // other than 0, the value of a completed input.
    EXPECT_NE(p.Kit().ctx.DialogState, 0) << c.name;
    // Without this check a case could pass although the program gave up at an earlier prompt and
    // never read the Esc under test.
    EXPECT_TRUE(k.Done()) << c.name;
    EXPECT_EQ(ReadFile("t.isx"), "old\r\n") << c.name;
    EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"}) << c.name;
  }
}

// The three spellings differ in case and in path, and the test makes no directory "sub". The
// message names "prom" however the name was typed.
TEST_F(PrimaryInput, TheTemporaryFileNameIsRefused) {
  // However it is spelled: the input would be written into the file itself.
  for (const char* typed : {"PROM", "./prom", "sub/../Prom"}) {
    WriteFile("prom.isx", "kept\r\n");
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys(std::string(typed) + "{Enter}")
        .Check([typed] { EXPECT_EQ(Row(22), " Имя \"prom\" занято временным файлом программы.") << typed; })
        .Keys("{Enter}");
    GameProgram p;
    p.PrimaryInputGame();
    EXPECT_TRUE(k.Done()) << typed;
    EXPECT_EQ(ReadFile("prom.isx"), "kept\r\n") << typed;
  }
}

// The file on the disk is T.ISX and the typed name is t, so the question on row 20 shows that
// existing names are matched without regard to case. F1 and End open and leave the viewer at the
// final prompt, and the Enter after them must still commit.
TEST_F(PrimaryInput, ConfirmedReplacementOverwritesTheOldFile) {
  WriteFile("T.ISX", "old\r\n");
  keys.Keys("t{Enter}")
      .Check([] { EXPECT_EQ(Row(20), " Файл \"t.isx\" уже существует."); })
      .Keys("{Enter}1{Enter}1{Enter}-4{Enter}{F1}{End}{Enter}");
  program.PrimaryInputGame();
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "1", E(-4)}));
  EXPECT_EQ(ListDir().size(), 1u);
}

// ---- directive 2 ---------------------------------------------------------------

class Correction : public GameFixture {
 protected:
  // The members, kSource among them, are already constructed when SetUp runs, though they are
  // declared below it.
  void SetUp() override {
    GameFixture::SetUp();
    // Values as a person might have typed them into the file by hand.
    WriteFile("g.isx", Crlf(kSource));
  }
  // The different spellings tell a rewritten element from a copied one: 2.5 passed with Space
  // comes out in the 17-character form, while 2.5 copied after End stays "2.5". The fifth element
  // already has the program's form and looks the same either way.
  const std::vector<std::string> kSource = {"2", "3", "1", "2.5", "-3", "4E0", " 5.0000000000E+00", "6"};
  GameProgram program;
};

// In the case with n, Space writes 1, End and n write nothing, Space writes 2.5, and End with y
// writes -3 and copies the rest. Had End written before the confirmation, 2.5 would stand in the
// file twice.
TEST_F(Correction, KeyScriptsAndTheFileTheyLeave) {
  const struct {
    const char* name;
    const char* script;
    std::vector<std::string> file;
  } cases[] = {
      {"Space on every element", "{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{End}y", {"2", "3", E(1), E(2.5), E(-3), E(4), E(5), E(6)}},
      {"End at once copies the rest unchanged",
       "{End}y",
       {"2", "3", E(1), "2.5", "-3", "4E0", " 5.0000000000E+00", "6"}},
      // End writes the shown element, then copies what follows it.
      {"Ins 7 on C[1,2]", "{Sp}{Ins}7{Enter}{End}Y", {"2", "3", E(1), E(7), E(-3), "4E0", " 5.0000000000E+00", "6"}},
      {"n at the confirmation goes on",
       "{Sp}{End}n{Sp}{End}y",
       {"2", "3", E(1), E(2.5), E(-3), "4E0", " 5.0000000000E+00", "6"}},
      {"Esc while typing a replacement keeps the shown element",
       "{Ins}9{Esc}{Sp}{End}y",
       {"2", "3", E(1), E(2.5), "-3", "4E0", " 5.0000000000E+00", "6"}},
      {"malformed replacement typed again",
       "{Ins}1,5{Enter}{Sp}8{Enter}{End}y",
       {"2", "3", E(8), E(2.5), "-3", "4E0", " 5.0000000000E+00", "6"}},
      {"Space and Ins do nothing once all is written",
       "{Sp}{Sp}{Sp}{Sp}{Ins}0{Enter}{Sp}{Sp}{Ins}7{Enter}{End}y",
       {"2", "3", E(1), E(2.5), E(-3), E(4), E(0), E(6)}},
      {"F1 in the loop changes nothing",
       "{F1}{Esc}{Sp}{End}y",
       {"2", "3", E(1), E(2.5), "-3", "4E0", " 5.0000000000E+00", "6"}},
  };
  for (const auto& c : cases) {
    // The case before has changed the file, so each one starts again from the same source.
    WriteFile("g.isx", Crlf(kSource));
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys("g{Enter}").Keys(c.script);
    GameProgram p;
    p.CorrectGame();
    EXPECT_EQ(p.Kit().ctx.DialogState, 0) << c.name;
    EXPECT_TRUE(k.Done()) << c.name;
    EXPECT_EQ(ReadFile("g.isx"), Crlf(c.file)) << c.name;
    EXPECT_EQ(ListDir(), std::vector<std::string>{"g.isx"}) << c.name;
  }
}

// Row 7 shows the element just read from the old file and row 9 the last one written to the new
// file, so after each step row 9 is one element behind row 7. Before the first step row 9 tells
// only that M and N are written.
TEST_F(Correction, ScreensOfTheWalkThrough) {
  keys.Keys("g{Enter}")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 2 - контроль и коррекция исходных данных");
        EXPECT_EQ(Row(6), "   Показан текущий элемент существующего  файла \"g.isx\":");
        EXPECT_EQ(Row(7), "  M=2, N=3; C[1,1]= 1.0000000000E+00 - элемент платежной матрицы.");
        EXPECT_EQ(crt::RowAttrs(7, 3, 5), "e1e1d1");  // numbers light magenta
        EXPECT_EQ(Row(8), "   В формируемый файл \"<*>.ISX\" последним записан элемент:");
        EXPECT_EQ(Row(9), "   В формируемый файл записаны значения M=2 и N=3.");
        EXPECT_EQ(Row(11), "   Возможные операции:");
        EXPECT_EQ(Row(13), " следующий элемент, для чего нажать кл. \"Пробел\".");
        EXPECT_EQ(Row(16), " нажать кл. \"Ins\", набрать значение элемента и нажать кл. \"Enter\".");
        EXPECT_EQ(Row(20), "   C_нов[1,1] =");
        EXPECT_EQ(crt::RowAttrs(20, 10, 10), "d1");
      })
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(7), "  M=2, N=3; C[1,2]= 2.5000000000E+00 - элемент платежной матрицы.");
        EXPECT_EQ(Row(9), "  M=2, N=3, C[1,1]= 1.0000000000E+00 - элемент платежной матрицы.");
        EXPECT_EQ(Row(20), "   C_нов[1,2] =");
      })
      .Keys("{Ins}")
      .Check([] {
        EXPECT_EQ(Row(23), "   Наберите новое значение и нажмите кл. \"Enter\".");
        // The prompt "   C_нов[1,2] =" ends at column 15 and a blank follows, so typing starts at
        // column 17 of the same row.
        EXPECT_EQ(crt::WhereY(), 20);
        EXPECT_EQ(crt::WhereX(), 17);
      })
      .Keys("7{Enter}")
      .Check([] {
        EXPECT_EQ(Row(9), "  M=2, N=3, C[1,2]= 7.0000000000E+00 - элемент платежной матрицы.");
        // The minus sign takes the leading blank of the 17-character field, so the text after the
        // number keeps its column.
        EXPECT_EQ(Row(7), "  M=2, N=3; C[1,3]=-3.0000000000E+00 - элемент платежной матрицы.");
        EXPECT_EQ(Row(20), "   C_нов[1,3] =");
      })
      .Keys("{Sp}{Sp}{Sp}{Sp}")
      .Check([] {
        EXPECT_EQ(Row(7), "   Из существующего файла считаны все элементы.");
        EXPECT_EQ(Row(9), "  M=2, N=3, C[2,3]= 6.0000000000E+00 - элемент платежной матрицы.");
        EXPECT_EQ(Row(10), "   Запись элементов в формируемый файл закончена.");
        EXPECT_EQ(crt::RowAttrs(10, 1, 1), "e4");
      })
      .Keys("{End}")
      .Check([] {
        EXPECT_EQ(Row(22), "   Подтвердите окончание контроля и коррекции с переписью без контроля");
        EXPECT_EQ(Row(23), " остатка существующего файла во вновь формируемый файл исходных данных,");
        EXPECT_EQ(Row(24), " нажав кл. \"Y\". В противном случае нажмите кл. \"N\".");
        EXPECT_EQ(crt::RowAttrs(24, 12, 14), "e4e4e4");
      })
      .Keys("y");
  program.CorrectGame();
  EXPECT_EQ(ReadFile("g.isx"), Crlf({"2", "3", E(1), E(7), E(-3), E(4), E(5), E(6)}));
}

TEST_F(Correction, EscKeepsTheOldFile) {
  // The file is not written anew between the scripts, so each run also depends on the one before
  // having left it alone. In the last script the first Esc ends the typing of a replacement and
  // the second one the correction.
  const char* const scripts[] = {"{Esc}", "{Sp}{Ins}7{Enter}{Esc}", "{End}{Esc}", "{Sp}{End}n{Esc}", "{Ins}{Esc}{Esc}"};
  for (const char* script : scripts) {
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys("g{Enter}").Keys(script);
    GameProgram p;
    p.CorrectGame();
    EXPECT_EQ(p.Kit().ctx.DialogState, -2) << script;
    EXPECT_TRUE(k.Done()) << script;
    EXPECT_EQ(ReadFile("g.isx"), Crlf(kSource)) << script;
    EXPECT_EQ(ListDir(), std::vector<std::string>{"g.isx"}) << script;
  }
}

TEST_F(Correction, FailedRenameKeepsTheOldFile) {
  // The hook makes an operation fail when it returns true, here any rename, which is the last step
  // of the correction: by then the new contents are complete in the temporary file.
  files::SetFaultHook([](std::string_view op, std::string_view) { return op == "rename"; });
  keys.Keys("2{Enter}g{Enter}{Sp}{Ins}7{Enter}{End}y")
      .Check([] { EXPECT_TRUE(NotCarriedOut()); })
      .Keys("{Enter}0{Enter}");
  program.Menu();
  // The hook outlives the test body unless it is cleared, and would make renames fail in the tests
  // that follow.
  files::SetFaultHook(nullptr);
  EXPECT_EQ(ReadFile("g.isx"), Crlf(kSource));
  EXPECT_EQ(ListDir(), std::vector<std::string>{"g.isx"});
}

// A 2 by 2 matrix needs four elements and the file has three. Once they are copied, a further
// Space has nothing to write, and Ins is the one key in these scripts that can fill C[2,2].
TEST_F(Correction, ShortFileGetsNoInventedElements) {
  const struct {
    const char* name;
    const char* script;
    std::vector<std::string> file;
  } cases[] = {
      // after the three elements of the file have been copied with Space
      {"Ins supplies the missing element", "{Sp}{Ins}4{Enter}{End}y", {"2", "2", E(1), E(2), E(3), E(4)}},
      {"End leaves the file as short as it was", "{Sp}{End}y", {"2", "2", E(1), E(2), E(3)}},
  };
  for (const auto& c : cases) {
    WriteFile("g.isx", Crlf({"2", "2", "1", "2", "3"}));
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys("g{Enter}{Sp}{Sp}{Sp}")
        .Check([] { EXPECT_EQ(Row(7), "   Из существующего файла считаны все элементы."); })
        .Keys(c.script);
    GameProgram p;
    p.CorrectGame();
    EXPECT_TRUE(k.Done()) << c.name;
    EXPECT_EQ(ReadFile("g.isx"), Crlf(c.file)) << c.name;
  }
}

TEST_F(Correction, MalformedElementEndsTheCorrection) {
  WriteFile("g.isx", "1\r\n2\r\n1\r\nabc\r\n");
  keys.Keys("2{Enter}g{Enter}{Sp}")
      .Check([] {
        EXPECT_EQ(Row(22), " Файл \"g.isx\": нарушен формат данных (строка 4): \"abc\" - не число.");
        EXPECT_TRUE(NotCarriedOut());
      })
      .Keys("{Enter}0{Enter}");
  program.Menu();
  EXPECT_EQ(ReadFile("g.isx"), "1\r\n2\r\n1\r\nabc\r\n");
  EXPECT_EQ(ListDir(), std::vector<std::string>{"g.isx"});
}

TEST_F(Correction, FileWithoutMatrixSizesIsRefused) {
  // The three texts are M = 0, a file that ends before N, and a negative N.
  for (const char* text : {"0\r\n3\r\n", "2\r\n", "2\r\n-1\r\n5\r\n"}) {
    WriteFile("g.isx", text);
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys("g{Enter}")
        .Check([] { EXPECT_EQ(Row(22), " В файле \"g.isx\" нет размеров матрицы M>0 и N>0."); })
        .Keys("{Enter}");
    GameProgram p;
    p.CorrectGame();
    EXPECT_EQ(ReadFile("g.isx"), text);
    EXPECT_EQ(ListDir(), std::vector<std::string>{"g.isx"});
  }
}

// ---- directive 3 and the menu ------------------------------------------------------

class Solving : public GameFixture {
 protected:
  GameProgram program;
  // The game is (3, -1; 0, 2). With P[1] = p both columns must pay the same: 3p = -p + 2(1-p), so
  // p = 1/3 and V = 1.
  const std::string kResults = Crlf(kMixedTwoByTwoResults);
};

TEST_F(Solving, TwoByTwoGameTwiceGivesTheSameResultsFile) {
  WriteFile("g.isx", Crlf({"2", "2", E(3), E(-1), E(0), E(2)}));
  // The second run finds g.rez already there and must replace it without a question, with the same
  // program object still holding the sizes and screen state of the first run.
  for (int run = 0; run < 2; ++run) {
    keys.Keys("g{Enter}")
        .Check([] {
          EXPECT_EQ(Row(4), " Исполняется директива 3 - решение игровой задачи, заданной в матричной форме");
          EXPECT_EQ(Row(6), "   Решение задачи закончено.");
          EXPECT_EQ(Row(7), "   Результаты решения записаны в файл \"g.rez\".");
          EXPECT_EQ(crt::RowAttrs(7, 39, 39), "e1");
          EXPECT_EQ(Row(8), "   Нажмите кл. \"Enter\".");
          EXPECT_EQ(crt::RowAttrs(8, 17, 17), "ec");  // blinking yellow on red
          EXPECT_EQ(Row(9), "");                      // the "solving" line is gone
        })
        .Keys("{Enter}");
    program.SolveGame();
    EXPECT_EQ(ReadFile("g.rez"), kResults) << "run " << run;
    // The solve also makes duelplan.isx, duelplan.REZ and SIMPL.ISX, and writes the results
    // through prom; none of them may remain.
    EXPECT_EQ(ListDir(), (std::vector<std::string>{"g.isx", "g.rez"}));
  }
  EXPECT_EQ(program.M, 2);
  EXPECT_EQ(program.N, 2);
}

// In a zero matrix each element is a smallest one and not positive, the case in which
// SolveMatrixGame needs its second pass with one more unit of shift. That shift has to come off
// again, or V would not be 0.
TEST_F(Solving, ZeroMatrixHasTheValueZero) {
  WriteFile("z.isx", Crlf({"2", "2", E(0), E(0), E(0), E(0)}));
  keys.Keys("z{Enter}{Enter}");
  program.SolveGame();
  const std::string rez = ReadFile("z.rez");
  // The blank before the first digit matters: a negative zero would print a minus sign there and
  // the search would fail.
  EXPECT_NE(rez.find("             V = 0.0000000000E+00\r\n"), std::string::npos) << rez;
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"z.isx", "z.rez"}));
}

TEST_F(Solving, RefusedFilesLeaveNothingBehind) {
  std::vector<std::string> wide = {"1", "39"};
  // SizeRefusal counts the elements before it compares N with 38, so the file must hold all 39;
  // with fewer, the message would be the one about missing elements.
  for (int j = 0; j < 39; ++j) wide.push_back(E(j));
  const struct {
    const char* name;
    std::string base, text, message;
  } cases[] = {
      {"39 strategies of side B", "w", Crlf(wide),
       " Стратегий стороны В больше 38 - такую игру программа решить не может."},
      {"too few elements", "s", Crlf({"2", "2", E(1), E(2), E(3)}), " В файле \"s.isx\" меньше 4 элементов матрицы."},
      {"no sizes", "n", Crlf({"0", "2"}), " В файле \"n.isx\" нет размеров матрицы M>0 и N>0."},
      {"working file name", "DUELPLAN", Crlf({"1", "1", E(1)}), " Имя \"DUELPLAN\" занято рабочими файлами программы."},
      {"the simplex file's name", "Simpl", Crlf({"1", "1", E(1)}), " Имя \"Simpl\" занято рабочими файлами программы."},
      {"not a number", "x", Crlf({"1", "1", "abc"}), ""},
  };
  for (const auto& c : cases) {
    for (const auto& f : ListDir()) std::filesystem::remove(f);
    WriteFile(c.base + ".isx", c.text);
    // Through the menu, so that a file error is reported there too.
    const std::string message = c.message;
    keys.Keys("3{Enter}" + c.base + "{Enter}").Check([message, name = c.name] {
      if (!message.empty()) {
        EXPECT_EQ(Row(22), message) << name;
      } else {
        EXPECT_NE(Row(22), "") << name;  // the file layer's message
      }
      EXPECT_TRUE(NotCarriedOut()) << name;
    });
    MenuAgainThenLeave();
    GameProgram p;
    p.Menu();
    EXPECT_TRUE(keys.Done()) << c.name;
    EXPECT_EQ(ListDir(), std::vector<std::string>{c.base + ".isx"}) << c.name;
  }
}

TEST_F(Solving, FilesUnderTheWorkingNamesAreLeftAlone) {
  // Another program's task or a network database may carry a working file's name;
  // the solve would write over it and then delete it.
  const struct {
    const char* onDisk;
    const char* shown;
  } cases[] = {{"duelplan.isx", "duelplan.isx"}, {"DUELPLAN.REZ", "duelplan.rez"}, {"simpl.isx", "SIMPL.ISX"}};
  // The message spells the name as the program does, not as the disk does: DUELPLAN.REZ is found
  // although the program looks for duelplan.rez.
  for (const auto& c : cases) {
    for (const auto& f : ListDir()) std::filesystem::remove(f);
    WriteFile("g.isx", Crlf({"1", "2", E(1), E(2)}));
    WriteFile(c.onDisk, "the user's own file\r\n");
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    const std::string message =
        std::string(" Рабочий файл решения \"") + c.shown + "\" уже есть в каталоге: переименуйте его.";
    k.Keys("3{Enter}g{Enter}")
        .Check([&] {
          EXPECT_EQ(Row(22), message) << c.onDisk;
          EXPECT_TRUE(NotCarriedOut()) << c.onDisk;
        })
        .Keys("{Enter}0{Enter}");
    GameProgram p;
    p.Menu();
    EXPECT_TRUE(k.Done()) << c.onDisk;
    std::vector<std::string> expected = {c.onDisk, "g.isx"};
    // The directory list is compared in sorted order, and simpl.isx comes after g.isx while the
    // other two names come before it.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ListDir(), expected) << c.onDisk;
    EXPECT_EQ(ReadFile(c.onDisk), "the user's own file\r\n") << c.onDisk;
  }
}

TEST_F(Solving, FileFailuresLeaveNoWorkingFilesAndTheOlderResults) {
  // The faults cover the solve from start to end: reading the source, writing the LP file, opening
  // it again, the simplex file, the LP results, and then creating, writing and renaming the
  // temporary results file.
  const struct {
    const char* op;
    const char* name;
  } faults[] = {
      {"create", "duelplan.isx"}, {"open", "duelplan.ISX"}, {"create", "SIMPL.ISX"}, {"create", "duelplan.REZ"},
      {"create", "prom"},         {"open", "g.isx"},        {"write", "prom"},       {"rename", "prom"},
  };
  for (const auto& f : faults) {
    for (const auto& n : ListDir()) std::filesystem::remove(n);
    WriteFile("g.isx", Crlf({"1", "2", E(1), E(2)}));
    WriteFile("g.rez", "older results\r\n");
    // The lambda holds f by reference, so the hook must be cleared before the loop moves on to the
    // next fault.
    files::SetFaultHook(
        [&](std::string_view op, std::string_view name) { return op == f.op && files::SameName(name, f.name); });
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys("3{Enter}g{Enter}").Check([&] { EXPECT_TRUE(NotCarriedOut()) << f.name; }).Keys("{Enter}0{Enter}");
    GameProgram p;
    p.Menu();
    files::SetFaultHook(nullptr);
    EXPECT_TRUE(k.Done()) << f.op << " " << f.name;
    EXPECT_EQ(ListDir(), (std::vector<std::string>{"g.isx", "g.rez"})) << f.op << " " << f.name;
    EXPECT_EQ(ReadFile("g.rez"), "older results\r\n") << f.op << " " << f.name;
  }
}

// Esc at the file prompt makes SolveGame return before it looks at any working file, so the
// directory stays empty.
TEST_F(Solving, MissingFileAndEscTouchNothing) {
  keys.Keys("nofile{Enter}").Check([] { EXPECT_EQ(Row(20), " Файл \"nofile.isx\" не существует."); }).Keys("{Esc}");
  program.SolveGame();
  EXPECT_EQ(program.Kit().ctx.DialogState, -3);
  EXPECT_TRUE(ListDir().empty());
}

class Menu : public GameFixture {
 protected:
  GameProgram program;
};

// Run() shows the title screen first and needs one more Enter than the tests that call Menu()
// directly. A number without a directive and a text that is no number get different messages, and
// Space brings back the prompt after either.
TEST_F(Menu, ScreenRefusalsAndLeaving) {
  keys.Keys("{Enter}")  // the title screen
      .Check([] {
        ExpectMainMenu("DUELANT");
        EXPECT_EQ(Row(10), "    3 - решение игровой задачи, заданной в матричной форме");
        EXPECT_EQ(Row(11), "    4 - просмотр исходных данных и результатов решения");
        EXPECT_EQ(crt::RowAttrs(10, 5, 6), "e242");
        EXPECT_EQ(crt::RowAttrs(13, 41, 41), "f2");
      })
      .Keys("5{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Номер директивы ошибочен!"); })
      .Keys("{Sp}x{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Нарушен формат ввода!"); })
      .Keys("{Sp}1{Enter}{Esc}")  // Esc in a directive brings the menu back
      .Check([] { EXPECT_EQ(Row(4), kMenuShown); })
      .Keys("0{Enter}");
  program.Run();
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
}

TEST_F(Menu, EscLeavesAtTheTitleAndAtThePrompt) {
  // The third script leaves from the error message about directive 7, not from the plain prompt.
  // Attribute 70 is light grey on black, the state the screen must be left in.
  for (const char* script : {"{Esc}", "{Enter}{Esc}", "{Enter}7{Enter}{Esc}"}) {
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys(script);
    GameProgram p;
    p.Run();
    EXPECT_TRUE(k.Done()) << script;
    EXPECT_EQ(crt::RowAttrs(1, 1, 1), "70") << script;
  }
}

// Names that lead to a pipe or a device are refused at the file prompt of every
// directive with the usual failure, without waiting on the pipe, and the menu comes
// back.
TEST_F(Menu, APipeOrADeviceIsRefusedAndTheMenuComesBack) {
  testsupport::ExpectRefusedAtTheMenu(
      keys, testsupport::UsualMenuRefusals(), "{Enter}", [] { EXPECT_TRUE(NotCarriedOut()); },
      [] {
        GameProgram fresh;
        fresh.Run();
      });
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"dev.isx", "w.isx"}));
}

// A game corrected and solved through symbolic links: the files the links lead to
// take the new contents and the links stay.
TEST_F(Menu, CorrectionAndSolveGoThroughSymbolicLinks) {
  std::filesystem::create_directory("data");
  WriteFile("data/g.isx", "2\n2\n3\n-1\n0\n2\n");
  std::filesystem::create_symlink("data/g.isx", "g.isx");
  // This link leads to a file that does not exist yet, so the solve has to create the target.
  // SolveGameInto resolves the name first, because a rename onto the link would replace the link
  // itself.
  std::filesystem::create_symlink("data/g.rez", "g.rez");
  keys.Keys("{Enter}2{Enter}g{Enter}{End}y3{Enter}g{Enter}{Enter}0{Enter}");
  program.Run();
  EXPECT_TRUE(keys.Done());
  // End rewrites the element shown, 3, in the program's form. The source had bare LF line ends and
  // the new file has CR LF.
  EXPECT_EQ(ReadFile("data/g.isx"), Crlf({"2", "2", E(3), "-1", "0", "2"}));  // the rest copied as it stood
  EXPECT_NE(ReadFile("data/g.rez").find("             V = 1.0000000000E+00\r\n"), std::string::npos);
  EXPECT_TRUE(std::filesystem::is_symlink("g.isx"));
  EXPECT_TRUE(std::filesystem::is_symlink("g.rez"));
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"data", "g.isx", "g.rez"}));
}

// The correction shows in the result: (3, 0; 0, 2) as first typed has the value 6/5, and with
// C[1,2] = -1 the value is 1.
TEST_F(Menu, TypeCorrectSolveAndView) {
  // A person types (3, 0; 0, 2), corrects C[1,2] to -1, solves and reads the
  // results with the viewer.
  keys.Keys("{Enter}")
      .Keys("1{Enter}game{Enter}2{Enter}2{Enter}3{Enter}0{Enter}0{Enter}2{Enter}{Enter}")
      .Keys("2{Enter}game{Enter}{Sp}{Ins}-1{Enter}{End}y")
      .Keys("3{Enter}game{Enter}{Enter}")
      .Keys("4{Enter}game.rez{Enter}")
      .Check([] {
        // line numbers from 0, the lines from column 13
        auto shown = [](int n, const std::string& line) {
          // The line number is padded to 12 columns, and line n of the file stands on row n + 8.
          // Rows 10 and 13 are not checked.
          return files::PadRight("   " + std::to_string(n), 12) + line;
        };
        EXPECT_EQ(Row(8), shown(0, "        Цена игры:"));
        EXPECT_EQ(Row(9), shown(1, "             V = 1.0000000000E+00"));
        EXPECT_EQ(Row(11), shown(3, "          P[1] = 3.3333333333E-01"));
        EXPECT_EQ(Row(12), shown(4, "          P[2] = 6.6666666667E-01"));
        EXPECT_EQ(Row(14), shown(6, "          Q[1] = 5.0000000000E-01"));
        EXPECT_EQ(Row(15), shown(7, "          Q[2] = 5.0000000000E-01"));
      })
      .Keys("{End}0{Enter}");
  program.Run();
  EXPECT_TRUE(keys.Done());
  // Primary input wrote all elements in the program's form, so the last one, copied unchanged
  // after End, looks the same as the rewritten ones.
  EXPECT_EQ(ReadFile("game.isx"), Crlf({"2", "2", E(3), E(-1), E(0), E(2)}));
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"game.isx", "game.rez"}));
}

}  // namespace
