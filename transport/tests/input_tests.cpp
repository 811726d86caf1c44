// Directives 1 and 2: primary input of a task and its control and correction,
// driven by scripted keys; screens are checked at the moments that matter and the
// files in the scratch directory afterwards.
#include "testing/menu_refusals.h"
#include "transport/tests/program_fixture.h"

namespace {

using PrimaryInput = ProgramFixture;

// The whole script is queued before the directive starts; each Check runs once the keys before it
// have been used, and sees the screen of that moment. RowAttrs gives two hex digits for each
// column, so columns 12 to 19 give sixteen.
TEST_F(PrimaryInput, OneByOneTaskGivesFiveLines) {
  keys.Keys("t{Enter}")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 1 - первичный ввод исходных данных");
        EXPECT_EQ(Row(6), "   Исходные данные вводятся в файл \"t.isx\".");
        // Column 37 is the first letter of the file name, just after the opening quote.
        EXPECT_EQ(crt::RowAttrs(6, 37, 37), "e1");
        EXPECT_EQ(Row(8), "   Укажите количество источников (должно быть M>0)  и нажмите кл. \"Enter\":");
        EXPECT_EQ(crt::RowAttrs(8, 47, 49), "e1e1e1");
        EXPECT_EQ(Row(10), "        M=");
      })
      .Keys("1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "   Укажите количество потребителей (должно быть N>0)  и нажмите кл. \"Enter\":");
        EXPECT_EQ(Row(10), "        N=");
      })
      .Keys("1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "   Вводятся в порядке возрастания номеров источников целочисленные значения");
        EXPECT_EQ(Row(9), "компонент вектора ресурсов  A[i], i=1..M.");
        EXPECT_EQ(Row(12), "   Должно быть  A[i] > 0 .");
        EXPECT_EQ(Row(15), "        M= 1,  A[1]=");
        EXPECT_EQ(crt::RowAttrs(15, 12, 19), "f1e1e1e1e1e1f1e1");  // numbers white
      })
      .Keys("5{Enter}")
      .Check([] {
        EXPECT_EQ(Row(17), " Ввод вектора ресурсов A[i], i=1..M, закончен.  Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(17, 63, 63), "fc");  // blinking white on red
      })
      .Keys("{Enter}5{Enter}")
      .Check([] { EXPECT_EQ(Row(17), " Ввод вектора потребностей B[j], j=1..N, закончен.  Нажмите кл. \"Enter\"."); })
      .Keys("{Enter}")
      .Check([] {
        EXPECT_EQ(Row(14), "   Укажите значение очередного элемента CT[i,j]  и нажмите кл. \"Enter\":");
        EXPECT_EQ(Row(16), "     CT[1,1]=");
        // Columns 9 and 11 hold the two indices and column 10 the comma between them, which keeps
        // the colour of the text.
        EXPECT_EQ(crt::RowAttrs(16, 9, 11), "d1e1d1");
      })
      .Keys("3{Enter}")
      .Check([] { EXPECT_EQ(Row(19), "   Исходные данные введены.  Нажмите кл. \"Enter\"."); })
      .Keys("{Enter}");
  program.PrimaryInput();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_EQ(program.Kit().ctx.DialogState, 0);
  // The order is M, N, the supplies, the demands, then the costs. Amounts are written as plain
  // integers, costs with a leading blank and ten decimals.
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "1", "5", "5", " 3.0000000000E+00"}));
  // The input is first collected in prom.isx, so a single name here also shows that the working
  // file is gone.
  EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"});
}

TEST_F(PrimaryInput, RefusedValuesAreTypedAgainForTheSameElement) {
  auto formatError = [] { EXPECT_EQ(Row(22), " Нарушен формат ввода!"); };
  // A refused value waits for a key, here Space, before the same element is asked for again. The
  // refusals hit M=0, A[2]=0, CT[1,1]=-1 and CT[2,1]=x; the lone Enters answer the prompts that
  // close each vector.
  keys.Keys("t{Enter}0{Enter}")
      .Check(formatError)
      .Keys("{Sp}2{Enter}1{Enter}4{Enter}0{Enter}")
      .Check(formatError)
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(15), "        M= 2,  A[2]=");
        EXPECT_EQ(Row(22), "");
      })
      .Keys("7{Enter}{Enter}11{Enter}{Enter}-1{Enter}")
      .Check(formatError)
      .Keys("{Sp}2.5{Enter}x{Enter}")
      .Check(formatError)
      .Keys("{Sp}0{Enter}{Enter}");
  program.PrimaryInput();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  // None of the refused values left a trace. The last cost shows that 0 is accepted for CT, though
  // not for M or an amount.
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"2", "1", "4", "7", "11", " 2.5000000000E+00", " 0.0000000000E+00"}));
}

// A cost beyond the range of the file's reals is a format error like a malformed
// one, and the same element is asked for again.
TEST_F(PrimaryInput, CostOutsideTheFileRangeIsTypedAgain) {
  auto formatError = [] {
    EXPECT_EQ(Row(22), " Нарушен формат ввода!");
    EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
  };
  keys.Keys("t{Enter}1{Enter}2{Enter}5{Enter}{Enter}2{Enter}3{Enter}{Enter}1E+200{Enter}")
      .Check(formatError)
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(22), "");
        EXPECT_EQ(Row(16), "     CT[1,1]=");
      })
      .Keys("1E-45{Enter}")
      .Check(formatError)
      .Keys("{Sp}1.7E+38{Enter}2.9E-39{Enter}{Enter}");
  program.PrimaryInput();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "2", "5", "2", "3", " 1.7000000000E+38", " 2.9000000000E-39"}));
}

TEST_F(PrimaryInput, EscAtAClosingPromptKeepsTheOlderFile) {
  WriteFile("t.isx", "old\r\n");
  // Enter at the notice about the existing file lets the input go on, but the old file is not
  // touched yet. Esc comes after both vectors are complete and before any cost is typed.
  keys.Keys("t{Enter}")
      .Check([] { EXPECT_EQ(Row(20), " Файл \"t.isx\" уже существует."); })
      .Keys("{Enter}1{Enter}1{Enter}5{Enter}{Enter}5{Enter}")
      .Check([] { EXPECT_EQ(Row(17), " Ввод вектора потребностей B[j], j=1..N, закончен.  Нажмите кл. \"Enter\"."); })
      .Keys("{Esc}");
  program.PrimaryInput();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  // -2 is the state after leaving with Esc; a directive that runs to its end leaves 0.
  EXPECT_EQ(program.Kit().ctx.DialogState, -2);
  EXPECT_EQ(ReadFile("t.isx"), "old\r\n");
  EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"});
}

TEST_F(PrimaryInput, ConfirmedReplacementHappensAtTheEnd) {
  // The old file's name differs in case from the typed one, so the replacement has to treat both
  // spellings as one file.
  WriteFile("T.ISX", "old\r\n");
  keys.Keys("t{Enter}{Enter}1{Enter}1{Enter}5{Enter}{Enter}5{Enter}{Enter}0{Enter}{Enter}");
  program.PrimaryInput();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "1", "5", "5", E(0)}));
  // Only the number of files is checked, not the spelling of the name: a second entry would mean
  // that the old file survived beside the new one.
  EXPECT_EQ(ListDir().size(), 1u);
}

// The input is written into prom.isx before it takes its name, so that name is
// refused in any spelling, and a file of that name is left as it is.
TEST_F(PrimaryInput, TheTemporaryFilesNameIsRefused) {
  const struct {
    const char* typed;
    const char* existing;  // a file already there ("" none)
  } cases[] = {{"prom", ""}, {"Prom", "PROM.ISX"}};
  for (const auto& c : cases) {
    // The helper gets the directive as a callback that returns the final DialogState, so it can
    // judge how the run ended.
    ExpectWorkingFileRefused(c.typed, c.existing, [this] {
      program.PrimaryInput();
      return program.Kit().ctx.DialogState;
    });
  }
}

// ---- directive 2 -----------------------------------------------------------------

using Correction = ProgramFixture;

TEST_F(Correction, SpaceWalkReproducesTheFile) {
  // The four costs are spelled in different ways on purpose; the walk has to bring them to one
  // form.
  WriteFile("t.isx", Crlf({"2", "2", "5", "5", "5", "5", "9", "  1", "1.0", "9e0"}));
  // M and N are written at the start, so the walk covers 2 supplies, 2 demands and 4 costs. Space
  // writes the current element and moves on: three presses reach B[2], two more CT[1,2], and the
  // last three, eight in all, use up the file.
  keys.Keys("t{Enter}")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 2 - контроль и коррекция исходных данных");
        EXPECT_EQ(Row(6), "   Показан текущий элемент существующего  файла \"t.isx\":");
        EXPECT_EQ(Row(7), "        M=2;  A[1]= 5 - количество ресурса в i-ом источнике.");
        EXPECT_EQ(crt::RowAttrs(7, 9, 11), "e1e1d1");
        EXPECT_EQ(Row(9), "   В формируемый файл записаны значения M=2 и N=2.");
        EXPECT_EQ(Row(11), "   Возможные операции:");
        EXPECT_EQ(Row(16), " нажать кл. \"Ins\", набрать значение элемента и нажать кл. \"Enter\".");
        EXPECT_EQ(Row(20), "        A_нов[1]=");
      })
      .Keys("{Sp}{Sp}{Sp}")
      .Check([] {
        EXPECT_EQ(Row(7), "        N=2;  B[2]=5 - потребность в ресурсе j-ого потребителя.");
        // Row 7 shows the current element of the existing file, row 9 the one last written to the
        // new file, which is one step behind.
        EXPECT_EQ(Row(9), "        N=2;  B[1]= 5 - потребность в ресурсе j-ого потребителя.");
        EXPECT_EQ(Row(20), "        B_нов[2]=");
      })
      .Keys("{Sp}{Sp}")
      .Check([] {
        EXPECT_EQ(Row(7), "  M=2, N=2; CT[1,2]= 1.0000000000E+00 - параметр перевозки из <I> в <J>.");
        EXPECT_EQ(Row(20), "        CT_нов[1,2]=");
      })
      .Keys("{Sp}{Sp}{Sp}")
      .Check([] {
        EXPECT_EQ(Row(7), "   Из существующего файла считаны все элементы.");
        EXPECT_EQ(Row(10), "   Запись элементов в формируемый файл закончена.");
      })
      .Keys("{Sp}{End}Y");
  program.Correct();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_EQ(program.Kit().ctx.DialogState, 0);
  // Elements passed with Space are written from their values, so "9", "  1", "1.0" and "9e0" come
  // out in the program's own form with ten decimals.
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"2", "2", "5", "5", "5", "5", E(9), E(1), E(1), E(9)}));
  EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"});
}

TEST_F(Correction, EndRightAfterTheStartCopiesTheRestUnchanged) {
  WriteFile("t.isx", Crlf({"1", "2", " 7 old", "3", "4", " 1.5", "2"}));
  // N takes back the End and leaves the correction running, so End has to be pressed again. The
  // confirmation is accepted in lower case here and in upper case in the other tests.
  keys.Keys("t{Enter}{End}")
      .Check([] {
        EXPECT_EQ(Row(22), "   Подтвердите окончание контроля и коррекции с переписью без контроля");
        EXPECT_EQ(Row(24), " нажав кл. \"Y\". В противном случае нажмите кл. \"N\".");
      })
      .Keys("N{End}y");
  program.Correct();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  // The costs keep their spelling, " 1.5" and "2", unlike those passed with Space. The current
  // element A[1] had already been read as a number, so the words after 7 on its line are dropped.
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "2", "7", "3", "4", " 1.5", "2"}));
}

TEST_F(Correction, RefusedElementIsReplacedWithIns) {
  // A hand-edited file with A[1] = -3: Space refuses it, Ins with 4 writes 4 and
  // A[2] becomes current; a typed 0 for A[2] is refused and A[2] stays current.
  WriteFile("t.isx", Crlf({"2", "1", "-3", "4", "7", "1", "1"}));
  // A refused Space leaves A[1] current, which is what lets Ins replace it. Ins writes the typed
  // value and also steps past the old element, so -3 does not come up again.
  keys.Keys("t{Enter}{Sp}")
      .Check([] {
        EXPECT_EQ(Row(22), "   Запись r-го элемента в формируемый файл недопустима.");
        EXPECT_EQ(Row(23), "   Исполнение операции через кл. \"Пробел\" невозможно.");
        EXPECT_EQ(Row(24), "   Нажмите кл. \"Enter\".");
      })
      .Keys("{Enter}{Ins}")
      .Check([] {
        EXPECT_EQ(Row(20), "        A_нов[1]=");
        EXPECT_EQ(Row(23), "   Наберите новое значение и нажмите кл. \"Enter\".");
      })
      .Keys("4{Enter}")
      .Check([] {
        EXPECT_EQ(Row(7), "        M=2;  A[2]= 4 - количество ресурса в i-ом источнике.");
        EXPECT_EQ(Row(9), "        M=2;  A[1]= 4 - количество ресурса в i-ом источнике.");
      })
      .Keys("{Ins}0{Enter}")
      .Check([] {
        EXPECT_EQ(Row(22), "   Запись нового элемента в формируемый файл недопустима.");
        EXPECT_EQ(Row(23), " Указанная операция через кл. \"Ins\" исполняться не будет.");
      })
      .Keys("{Enter}")
      .Check([] {
        EXPECT_EQ(Row(20), "        A_нов[2]=");
        EXPECT_EQ(Row(7), "        M=2;  A[2]= 4 - количество ресурса в i-ом источнике.");
      })
      .Keys("{End}Y");
  program.Correct();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  // End copies A[2]=4 and the rest. The supplies now total 8 against a demand of 7, and the file
  // is stored all the same: the correction checks single elements, not the balance.
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"2", "1", "4", "4", "7", "1", "1"}));
}

TEST_F(Correction, EscLeavesTheFileAsItWas) {
  const std::string old = Crlf({"1", "1", "5", "5", "3"});
  WriteFile("t.isx", old);
  // The two Escs act at different levels: the first drops the value being typed, the second, after
  // A[1] has been written to the new file, abandons the whole correction.
  keys.Keys("t{Enter}{Ins}{Esc}")
      .Check([] {
        // Esc while typing cancels the operation only: nothing written or consumed.
        EXPECT_EQ(Row(7), "        M=1;  A[1]= 5 - количество ресурса в i-ом источнике.");
        EXPECT_EQ(Row(20), "        A_нов[1]=");
      })
      .Keys("{Sp}{Esc}");
  program.Correct();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_EQ(program.Kit().ctx.DialogState, -2);
  EXPECT_EQ(ReadFile("t.isx"), old);
  // The partly written new file has to be removed as well, not just left unused.
  EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"});
}

TEST_F(Correction, ShortFileIsReportedAndMissingElementsCanBeTyped) {
  // The file stops after A[1]; B[1] and CT[1,1] are absent.
  WriteFile("t.isx", Crlf({"1", "1", "5"}));
  // The first Space writes A[1] and meets the end of the file. The second has nothing to copy and
  // is answered with a message, after which Ins supplies the two absent elements in file order.
  keys.Keys("t{Enter}{Sp}")
      .Check([] { EXPECT_EQ(Row(7), "   Из существующего файла считаны все элементы."); })
      .Keys("{Sp}")
      .Check([] { EXPECT_EQ(Row(22), "   Последний элемент существующего файла уже записан в формируемый файл."); })
      .Keys("{Enter}{Ins}5{Enter}{Ins}2.5{Enter}{End}Y");
  program.Correct();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  // The typed cost gets the program's form, 2.5 becoming E(2.5), and the result is a complete one
  // by one task.
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "1", "5", "5", E(2.5)}));
}

TEST_F(Correction, MalformedFileIsReportedAndNothingReplaced) {
  const std::string old = Crlf({"1", "1", "five", "5", "3"});
  WriteFile("t.isx", old);
  // The run goes through the menu instead of calling Correct, so that it covers the report and the
  // return to the menu, where 0 ends the run. DialogState is set to 0 before Menu is entered.
  program.Kit().ctx.DialogState = 0;
  keys.Keys("2{Enter}t{Enter}")
      .Check([] { EXPECT_NE(Row(22).find("нарушен формат данных"), std::string::npos) << Row(22); })
      .Keys("{Enter}0{Enter}");
  program.Menu();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_EQ(ReadFile("t.isx"), old);
  EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"});
}

}  // namespace

namespace {

using FileFaults = ProgramFixture;

TEST_F(FileFaults, AFailingFileOperationKeepsTheDataFile) {
  const std::string old = Crlf({"1", "1", "5", "5", "3"});
  // In each case the keys carry the directive up to the operation that fails: both renames come at
  // the very end, after the whole new file has been written, while the solve fails on creating its
  // working file.
  const struct {
    const char* name;
    const char* op;
    const char* file;  // the file the operation fails on ("" any)
    const char* keys;
  } cases[] = {
      {"primary input, rename of prom.isx", "rename", "",
       "1{Enter}t{Enter}{Enter}1{Enter}1{Enter}5{Enter}{Enter}5{Enter}{Enter}3{Enter}{Enter}"},
      {"correction, rename of prom", "rename", "", "2{Enter}t{Enter}{End}y"},
      {"solve, creating the temporary results file", "create", "prom", "3{Enter}t{Enter}2{Enter}0{Enter}Y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one directory, screen and program object, so each starts by clearing what
    // the one before left.
    for (const auto& n : ListDir()) std::filesystem::remove(n);
    WriteFile("t.isx", old);
    crt::Reset();
    program.Kit().ctx.DialogState = 0;
    // An operation fails when the hook returns true. An empty file name in the case matches any
    // file, otherwise names are compared by SameName.
    files::SetFaultHook([&](std::string_view op, std::string_view name) {
      return op == c.op && (*c.file == 0 || files::SameName(name, c.file));
    });
    keys.Keys(c.keys)
        .Check([] { EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними."); })
        .Keys("{Enter}0{Enter}");
    program.Menu();
    // The hook refers to the loop variable, so it has to go before the next case, and before the
    // checks below use the files.
    files::SetFaultHook(nullptr);
    EXPECT_TRUE(keys.Done()) << "keys left unread";
    EXPECT_EQ(ReadFile("t.isx"), old);
    // A failed directive must not leave its working file behind either.
    EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"});
  }
}

// Names that lead to a pipe or a device are refused at the file prompt of every
// directive with the usual failure, without waiting on the pipe, and the menu comes
// back.
TEST_F(FileFaults, APipeOrADeviceIsRefusedAndTheMenuComesBack) {
  testsupport::ExpectRefusedAtTheMenu(
      keys, testsupport::UsualMenuRefusals(), "",
      [] { EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними."); },
      [this] {
        crt::Reset();
        program.Kit().ctx.DialogState = 0;
        program.Menu();
      });
}

// A task corrected and solved through symbolic links: the files the links lead to
// take the new contents and the links stay.
TEST_F(FileFaults, CorrectionAndSolveGoThroughSymbolicLinks) {
  std::filesystem::create_directory("data");
  WriteFile("data/t.isx", "1\n1\n5\n5\n3\n");
  std::filesystem::create_symlink("data/t.isx", "t.isx");
  // This link leads to a file that does not exist yet; the solve has to create it inside data.
  std::filesystem::create_symlink("data/t.rez", "t.rez");
  program.Kit().ctx.DialogState = 0;
  // One visit to the menu runs both directives: the correction copies the task with End and y, the
  // solve then reads it through the same link, and the final 0 leaves the menu.
  keys.Keys("2{Enter}t{Enter}{End}y3{Enter}t{Enter}2{Enter}0{Enter}Y{Enter}{Enter}0{Enter}");
  program.Menu();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_EQ(ReadFile("data/t.isx"), Crlf({"1", "1", "5", "5", "3"}));  // LF turned CR LF
  EXPECT_NE(ReadFile("data/t.rez").find("C_min="), std::string::npos) << ReadFile("data/t.rez");
  // A rename onto the link's own name would put a regular file in its place, leaving the file in
  // data with its old contents.
  EXPECT_TRUE(std::filesystem::is_symlink("t.isx"));
  EXPECT_TRUE(std::filesystem::is_symlink("t.rez"));
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"data", "t.isx", "t.rez"}));
}

}  // namespace
