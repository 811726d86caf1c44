// Directive 2: review and correction of a source-data file.
#include "lp_fixture.h"

namespace {

using lp::Edition;
using lp::LPProgram;

// Each test scripts a whole correction dialogue as a queue of keystrokes with screen checks
// between them, then runs the directive once over a small ex.isx and compares the file it leaves
// behind. The script has to be queued before the run, because CorrectLP consumes it from inside
// and returns only when the dialogue ends. Expected files are built from the shared example
// elements, so a test states just the difference its keys make.
class Correct : public LPFixture {
 protected:
  LPProgram prog{Edition::Suite};
  // Besides running the directive, this proves that the script was used up, so a dialogue that
  // ends early fails here, and that the working file prom is gone on return.
  void RunOn(const std::string& text) {
    WriteFile("ex.isx", text);
    prog.CorrectLP();
    EXPECT_TRUE(keys.Done());
    EXPECT_FALSE(Exists("prom"));
  }
};

// Four counts, one SI number and eight triples make 13 elements, so 13 effective Spaces walk the
// file. The shown element r runs one ahead of the last written element q until the old file is
// exhausted.
TEST_F(Correct, SpaceOnEveryElementReproducesTheFile) {
  const std::string original = ExampleFile(true);
  keys.Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 2 - контроль и коррекция исходных данных");
        EXPECT_EQ(Row(6), "      Укажите базовое имя  <*>  для вызова, контроля и коррекции исходных,");
        EXPECT_EQ(Row(7), " записанных в файл \"<*>.ISX\",  и нажмите кл. \"Enter\":");
      })
      .Keys("ex{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Показан текущий (r-ый) элемент существующего  файла \"ex.isx\":");
        EXPECT_EQ(crt::RowAttrs(6, 21, 21), "e1");
        EXPECT_EQ(Row(7), "   r=1  Mm=2 - количество ограничений типа \"<=\".");
        EXPECT_EQ(crt::RowAttrs(7, 4, 6), "e1e1d1");
        EXPECT_EQ(Row(8), "   В формируемый файл \"<*>.ISX\" последним (q-ым) записан элемент:");
        EXPECT_EQ(Row(9), "   q=0   Формируемый файл пуст.");
        EXPECT_EQ(Row(11), "   Возможные операции:");
        EXPECT_EQ(Row(12), "   1). Записать r-ый элемент в формируемый файл и вызвать на контроль");
        EXPECT_EQ(Row(13), " (r+1)-ый элемент, для чего нажать кл. \"Пробел\".");
        EXPECT_EQ(crt::RowAttrs(13, 41, 41), "d1");
        EXPECT_EQ(Row(14), "   2). Закончить контроль и коррекцию,  для чего нажать кл. \"End\".");
        EXPECT_EQ(Row(16), " нажать кл. \"Ins\", набрать значение элемента и нажать кл. \"Enter\".");
        EXPECT_EQ(Row(17), "   4). Стереть  r-ый  элемент  и вызвать  на контроль  (r+1)-ый  элемент,");
        EXPECT_EQ(Row(18), " для чего нажать кл. \"Del\".");
        EXPECT_EQ(Row(20), "   Mm_нов=");
      })
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(7), "   r=2  Mm=2  Mb=0 - количество ограничений типа \">=\".");
        EXPECT_EQ(Row(9), "   q=1   Mm=2 - количество ограничений типа \"<=\".");
        EXPECT_EQ(Row(20), "   Mb_нов=");
      })
      .Keys("{Sp}{Sp}{Sp}")
      .Check([] {
        // The three Spaces wrote Mb, N and NI. Because NI is 1, an SI number is expected before
        // any triple.
        EXPECT_EQ(Row(7), "   r=5  Mm=2  Mb=0  N=2  NI=1  SI[1]=1 - номер целочисленной переменной.");
        EXPECT_EQ(Row(20), "   SI_нов[1]=");
      })
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(7), "   r=6  Mm=2  Mb=0, N=2; I\\J\\A[1]= 1 0  4.0000000000E+00 - ненулевой элемент.");
        EXPECT_EQ(Row(9), "   q=5   NI=1   SI[1] = 1 - номер целочисленной переменной.");
        EXPECT_EQ(Row(20), "   I\\J\\A_нов[1]=");
      })
      .Keys("{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}")
      .Check([] {
        EXPECT_EQ(Row(7), "   Из существующего файла считаны все элементы.");
        EXPECT_EQ(crt::RowAttrs(7, 4, 4), "e4");
        // q counts every element while the bracketed index counts triples alone: 4 counts + 1 SI
        // number + 8 triples = 13.
        EXPECT_EQ(Row(9), "   q=13 I\\J\\A[8]= 3 2 -2.0000000000E+00 - ненулевой элемент.");
        // The new text is still in prom at this point; RunOn later checks that it does not outlive
        // the directive.
        EXPECT_TRUE(Exists("prom"));
      })
      .Keys("{Sp}{End}")  // Space at the end of the old file does nothing
      .Check([] {
        EXPECT_EQ(Row(22), "   Подтвердите окончание контроля и коррекции с переписью без контроля");
        EXPECT_EQ(Row(24), " нажав кл. \"Y\". В противном случае нажмите кл. \"N\".");
        EXPECT_EQ(crt::RowAttrs(24, 12, 12), "e4");
      })
      .Keys("Y");
  RunOn(original);
  EXPECT_EQ(ReadFile("ex.isx"), original);
  EXPECT_EQ(prog.k.ctx.DialogState, 0);
  EXPECT_EQ(prog.NI, 1);
}

// Twelve Spaces cover four counts and eight triples. The blank lines appended after them must
// neither be shown as a thirteenth element nor be copied into the result.
TEST_F(Correct, EmptyLinesAtTheEndAreNoElement) {
  const std::string original = ExampleFile(false);
  keys.Keys("ex{Enter}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}")
      .Check([] { EXPECT_EQ(Row(7), "   Из существующего файла считаны все элементы."); })
      .Keys("{End}Y");
  RunOn(original + "\r\n\r\n");
  EXPECT_EQ(ReadFile("ex.isx"), original);
}

// Nothing has been written when End is pressed, so the copy must start with the element on the
// screen, not the one after it. The lower-case y also checks that the answer ignores case.
TEST_F(Correct, EndRightAwayCopiesTheWholeFile) {
  const std::string original = ExampleFile(true);
  keys.Keys("ex{Enter}{End}y");
  RunOn(original);
  EXPECT_EQ(ReadFile("ex.isx"), original);
}

// Declining must clear the confirmation rows and return to the same element with nothing written:
// the prompt still asks for Mm.
TEST_F(Correct, EndThenNContinuesTheReview) {
  keys.Keys("ex{Enter}{End}n")
      .Check([] {
        EXPECT_EQ(Row(22), "");
        EXPECT_EQ(Row(20), "   Mm_нов=");
      })
      .Keys("{Sp}{End}Y");
  RunOn(ExampleFile(false));
  EXPECT_EQ(ReadFile("ex.isx"), ExampleFile(false));
}

// Del moves the old file on without writing, so the shown index becomes 2 although the new file
// holds no triple yet. The expected list therefore starts at the second example element.
TEST_F(Correct, DelDropsTheShownTriple) {
  keys.Keys("ex{Enter}{Sp}{Sp}{Sp}{Sp}{Del}")
      .Check(
          [] { EXPECT_EQ(Row(7), "   r=6  Mm=2  Mb=0, N=2; I\\J\\A[2]= 2 0  6.0000000000E+00 - ненулевой элемент."); })
      .Keys("{Sp}{End}Y");
  RunOn(ExampleFile(false));
  std::vector<std::string> want = {"2", "0", "2", "0"};
  want.insert(want.end(), kExampleElements.begin() + 1, kExampleElements.end());
  EXPECT_EQ(ReadFile("ex.isx"), Crlf(want));
}

// An insertion goes in ahead of the shown element, which stays on the screen. After 2 2 5 the last
// column is 2, so the shown 3 1 4 fails the rule that columns never descend and can only be
// deleted.
TEST_F(Correct, InsertedElementAndTheRefusedShownOne) {
  keys.Keys("ex{Enter}{Sp}{Sp}{Sp}{Sp}{Ins}")
      .Check([] {
        EXPECT_EQ(Row(23), "   Наберите новое значение и нажмите кл. \"Enter\".");
        // The hint is on row 23, but typing takes place on the prompt row, so the cursor must be
        // back on row 20.
        EXPECT_EQ(crt::WhereY(), 20);
      })
      .Keys("2 2 5{Enter}")
      .Check([] {
        EXPECT_EQ(Row(9), "   q=5 I\\J\\A[1]= 2 2  5.0000000000E+00 - ненулевой элемент.");
        EXPECT_EQ(Row(20), "   I\\J\\A_нов[2]=");
      })
      .Keys("{Sp}")  // the shown 3 1 4 is in column 1, below the column 2 just written
      .Check([] { EXPECT_EQ(Row(22), " Нарушен формат ввода!"); })
      .Keys("{Sp}{Del}{End}Y");
  RunOn(Crlf({"2", "0", "2", "0", "3 1  4.0000000000E+00"}));
  EXPECT_EQ(ReadFile("ex.isx"), Crlf({"2", "0", "2", "0", "2 2  5.0000000000E+00"}));
}

// Three deletions are needed: the old NI, then SI 1, then SI 2. The second refused Space comes
// after two of them, while SI 2 is still shown and a triple is expected.
TEST_F(Correct, NewCountOfIntegersSkipsTheOldList) {
  // NI becomes 0 while the old file has NI = 2: the old NI and both SI numbers
  // must be deleted before the first triple fits.
  keys.Keys("ex{Enter}{Sp}{Sp}{Sp}{Ins}0{Enter}")
      .Check([] { EXPECT_EQ(Row(7), "   r=4  Mm=1  Mb=0  N=2  NI=2 - количество целочисленных переменных."); })
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(22), "   Смысловое значение показанного элемента не соответствует смыслу элемента,");
        EXPECT_EQ(Row(23), " который может быть записан в формируемый файл.");
        EXPECT_EQ(Row(24), "   Исполнение операции (через кл. \"Пробел\") невозможно.  Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(24, 72, 72), "d9");
      })
      .Keys("{Sp}{Enter}{Del}{Del}{Sp}")
      .Check([] { EXPECT_EQ(Row(23), " который может быть записан в формируемый файл."); })
      .Keys("{Enter}{Del}{Sp}{End}Y");
  RunOn(Crlf({"1", "0", "2", "2", "1", "2", "1 0  3.0000000000E+00", "1 1  1.0000000000E+00"}));
  EXPECT_EQ(ReadFile("ex.isx"), Crlf({"1", "0", "2", "0", "1 0  3.0000000000E+00", "1 1  1.0000000000E+00"}));
}

// Six Spaces keep the four counts and two triples. The typed 0 0 0 ends the list at once: it is
// not written itself, the shown third triple and the rest are dropped, and no Y is asked for.
TEST_F(Correct, ZeroTripleTypedCutsTheFile) {
  keys.Keys("ex{Enter}{Sp}{Sp}{Sp}{Sp}{Sp}{Sp}{Ins}0 0 0{Enter}")
      .Check([] {
        EXPECT_EQ(Row(22), "   Запись в формируемый файл закончена. Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(22, 55, 55), "fc");
      })
      .Keys("{Enter}");
  RunOn(ExampleFile(false));
  std::vector<std::string> want = {"2", "0", "2", "0"};
  want.insert(want.end(), kExampleElements.begin(), kExampleElements.begin() + 2);
  EXPECT_EQ(ReadFile("ex.isx"), Crlf(want));
}

// Esc is tried at three different depths of the dialogue. In each the old file must stay byte for
// byte and be the only file in the directory. In the last case -1 is below the lower limit 0 for
// Mm, so Esc answers the refusal and leaves the directive.
TEST_F(Correct, EscKeepsTheOldFile) {
  const struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"at the review", "{Sp}{Sp}{Esc}"},
      {"at the End confirmation", "{Sp}{End}{Esc}"},
      {"in a correction prompt", "{Ins}-1{Enter}{Esc}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the screen is reset and a new LPProgram is made for each;
    // otherwise rows or state from the previous case could satisfy a check.
    crt::Reset();
    const std::string original = "1\r\n0\r\n1\r\n0\r\n1 0  1.0000000000E+00\r\n";
    WriteFile("ex.isx", original);
    keys.Keys("ex{Enter}").Keys(c.keys);
    LPProgram p(Edition::Suite);
    p.CorrectLP();
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(p.k.ctx.DialogState, -2);
    EXPECT_EQ(ReadFile("ex.isx"), original);
    EXPECT_EQ(ListDir(), std::vector<std::string>{"ex.isx"});
  }
}

// Here the value has not been entered yet, so Esc discards the typed 5 and returns to the Mm
// prompt; the directive itself goes on, and the copy keeps the old Mm.
TEST_F(Correct, EscWhileTypingCancelsOnlyTheInsertion) {
  keys.Keys("ex{Enter}{Ins}5{Esc}").Check([] { EXPECT_EQ(Row(20), "   Mm_нов="); }).Keys("{End}Y");
  RunOn(ExampleFile(false));
  EXPECT_EQ(ReadFile("ex.isx"), ExampleFile(false));
}

// The example has Mm=2, Mb=0 and N=2, so rows run to 2 + 0 + 1 = 3, the linear form, and row 4 is
// refused; NI may not exceed 2. A right-hand side is column 0, where -2 is not allowed.
TEST_F(Correct, InsertedValuesAreValidated) {
  const struct {
    const char* name;
    // In the third case these keys make Mm 0, which is accepted alone but raises the lower limit
    // of Mb to 1, so the 0 typed next is refused.
    const char* before;  // accepted keys after the name
    const char* typed;
  } cases[] = {
      {"negative right-hand side", "{Sp}{Sp}{Sp}{Sp}", "1 0 -2"},
      {"row above M + 1", "{Sp}{Sp}{Sp}{Sp}", "4 1 1"},
      {"no constraints", "{Ins}0{Enter}", "0"},
      {"NI above N", "{Sp}{Sp}{Sp}", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    crt::Reset();
    WriteFile("ex.isx", ExampleFile(false));
    keys.Keys("ex{Enter}")
        .Keys(c.before)
        .Keys("{Ins}")
        .Keys(c.typed)
        .Keys("{Enter}")
        .Check([] { EXPECT_EQ(Row(22), " Нарушен формат ввода!"); })
        .Keys("{Esc}");
    LPProgram p(Edition::Suite);
    p.CorrectLP();
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(ReadFile("ex.isx"), ExampleFile(false));
  }
}

// After the refusal the typed 1 fills the SI place, being within 1 to N=2. The shown triple then
// fits, and the second End copies it with all the others.
TEST_F(Correct, EndAfterAChangedCountChecksTheShownElement) {
  // With NI typed as 1 over an old NI of 0, End + Y would write the shown triple
  // where an SI number belongs: it is refused and the review goes on.
  keys.Keys("ex{Enter}{Sp}{Sp}{Sp}{Ins}1{Enter}{Del}{End}Y")
      .Check([] { EXPECT_EQ(Row(22), "   Смысловое значение показанного элемента не соответствует смыслу элемента,"); })
      .Keys("{Enter}{Ins}1{Enter}{End}Y");
  RunOn(ExampleFile(false));
  std::vector<std::string> want = {"2", "0", "2", "1", "1"};
  want.insert(want.end(), kExampleElements.begin(), kExampleElements.end());
  EXPECT_EQ(ReadFile("ex.isx"), Crlf(want));
}

// RunOn is not used because it would create ex.isx, and the directory must remain empty. Esc at
// the name prompt leaves DialogState at -3, unlike the -2 left by Esc during the review.
TEST_F(Correct, MissingFileIsRefusedByThePrompt) {
  keys.Keys("nofile{Enter}").Check([] { EXPECT_EQ(Row(20), " Файл \"nofile.isx\" не существует."); }).Keys("{Esc}");
  prog.CorrectLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(prog.k.ctx.DialogState, -3);
  EXPECT_TRUE(ListDir().empty());
}

}  // namespace
