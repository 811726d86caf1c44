/*
 * Runs shell::RunSuite from the title screen to its exit on scripted keys and compares the text
 * screen at points between them. Each test queues its keys and checks first, because RunSuite
 * returns only when the suite ends; the script therefore has to finish with 0 or Esc. The program
 * table holds counters instead of real programs, which shows what the menu started.
 */
#include "kit_fixture.h"
#include "shell/shell.h"

namespace {

class Shell : public KitFixture {
 protected:
  shell::ProgramTable programs;
  int calls[6] = {};
  void SetUp() override {
    KitFixture::SetUp();
    // i is captured by value, so each entry still raises its own counter after the loop has ended.
    // Entry 0 stays empty because 0 leaves the suite.
    for (int i = 1; i <= 5; ++i) programs[i] = [this, i] { ++calls[i]; };
  }
};

TEST_F(Shell, MenuAndExitWithZero) {
  keys.Keys("{Enter}")
      .Check([] {
        EXPECT_EQ(Trim(crt::RowText(1)), "           Вы работаете с программным комплексом \"SORVATA2\".");
        EXPECT_EQ(Trim(crt::RowText(4)), "   Можно выйти из комплекса или обратиться к программе:");
        EXPECT_EQ(crt::RowAttrs(4, 1, 1), "42");
        EXPECT_EQ(Trim(crt::RowText(5)), "     0 - выход из программного комплекса;");
        // Column 6 holds the digit after five blanks and column 7 starts the text, so the pair
        // spans the change from yellow to red.
        EXPECT_EQ(crt::RowAttrs(5, 6, 7), "e242");
        EXPECT_EQ(Trim(crt::RowText(8)), "     3 - решение антагонистических игр в матричной форме;");
        EXPECT_EQ(Trim(crt::RowText(10)), "     5 - оценка систем массового обслуживания.");
        EXPECT_EQ(Trim(crt::RowText(12)), "   Наберите номер задания и нажмите кл. \"Enter\":");
        // Column 42 is the E of "Enter": the words before it and the opening quote fill columns 1
        // to 41.
        EXPECT_EQ(crt::RowAttrs(12, 42, 42), "f2");
        EXPECT_TRUE(crt::CursorVisible());
      })
      .Keys("0{Enter}");
  shell::RunSuite(programs);
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(calls[i], 0);
}

TEST_F(Shell, NumberOutOfRange) {
  // 7 is above the upper bound of 5, so the shell's own callback answers: it sets StatusRow to 18
  // and its message starts on row 19.
  keys.Keys("{Enter}7{Enter}")
      .Check([] {
        EXPECT_EQ(Trim(crt::RowText(19)), "   Номер задания набран неправильно!");
        EXPECT_EQ(crt::RowAttrs(19, 1, 1), "f4");
        EXPECT_EQ(Trim(crt::RowText(20)), "   Для исправления ошибки набора нажмите кл. \"Пробел\", повторите набор");
        EXPECT_EQ(Trim(crt::RowText(21)), " и нажмите кл. \"Enter\".");
      })
      .Keys("{Sp}")
      .Check([] {
        for (int r = 19; r <= 21; ++r) EXPECT_EQ(Trim(crt::RowText(r)), "") << r;
        EXPECT_EQ(crt::WhereY(), 12);
      })
      .Keys("0{Enter}");
  shell::RunSuite(programs);
  EXPECT_TRUE(keys.Done());
}

TEST_F(Shell, FormatMessageStaysAfterSpace) {
  // "1x" is not a number, so the range callback and its ClearLines play no part, and the message
  // is still there after the space.
  keys.Keys("{Enter}1x{Enter}{Sp}")
      .Check([] {
        EXPECT_EQ(Trim(crt::RowText(19)), " Нарушен формат ввода.");
        EXPECT_EQ(Trim(crt::RowText(21)), " и нажмите кл. \"Enter\".");
        EXPECT_EQ(Trim(crt::RowText(12)), "   Наберите номер задания и нажмите кл. \"Enter\":");
      })
      .Keys("{Esc}");  // Esc at the prompt ends the suite
  shell::RunSuite(programs);
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
}

TEST_F(Shell, ProgramsRunAndTheMenuComesBack) {
  programs[3] = [this] {
    ++calls[3];
    crt::ClrScr();
    crt::Window(5, 5, 20, 10);  // a program may leave any window behind
  };
  // RunSuite must restore the full window after program 3, or the next menu would be drawn inside
  // the small one. Choosing 2 afterwards shows that the loop still takes numbers.
  keys.Keys("{Enter}3{Enter}")
      .Check([] { EXPECT_EQ(Trim(crt::RowText(12)), "   Наберите номер задания и нажмите кл. \"Enter\":"); })
      .Keys("2{Enter}0{Enter}");
  shell::RunSuite(programs);
  EXPECT_EQ(calls[3], 1);
  EXPECT_EQ(calls[2], 1);
  EXPECT_TRUE(keys.Done());
}

TEST_F(Shell, HelpAtThePromptAndEscOnTheTitle) {
  WriteFile("sorvata2.hlp", "Инструкция комплекса\r\n");
  keys.Keys("{Enter}{F1}")
      .Check([] { EXPECT_EQ(Trim(crt::RowText(7, 7, 73)), " Инструкция комплекса"); })
      .Keys("{End}")
      .Check([] { EXPECT_EQ(Trim(crt::RowText(5)), "     0 - выход из программного комплекса;"); })
      .Keys("0{Enter}");
  shell::RunSuite(programs);
  EXPECT_TRUE(keys.Done());

  // A second run in the same test: Esc on the title skips the menu loop, yet the screen must still
  // be cleared.
  keys.Keys("{Esc}");
  shell::RunSuite(programs);
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
}

}  // namespace
