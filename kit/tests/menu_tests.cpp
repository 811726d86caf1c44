/*
 * Drives the program menu through scripted keys and reads the screen back while the menu waits.
 * Each number typed is either refused on the screen or passed to the callback, which records it
 * and plays one of two endings: a directive left with Esc or a file error. The recorded numbers
 * and the used-up key script together show which way the menu went.
 */
#include "kit/menu.h"
#include "kit_fixture.h"

namespace {

const kit::MenuItem kItems[] = {{"    0", " - завершение работы (выход из программы)"},
                                {"    1", " - первичный ввод исходных данных"},
                                {"    2", " - контроль и коррекция исходных данных"}};

class Menu : public KitFixture {
 protected:
  kit::Kit k{kit::kLPTexts};
  std::vector<int> ran;
  std::function<void(int)> run = [this](int n) {
    ran.push_back(n);
    // The menu must catch this, show its text on row 22 and go on after a key.
    if (n == 2) throw files::FileError("read", "a.isx", "Ошибка чтения файла \"a.isx\".");
    k.ctx.DialogState = -2;  // a directive left with Esc
  };
};

TEST_F(Menu, RefusesNumbersBeyondTheLastAndRunsTheChosen) {
  keys.Keys("{Enter}")
      .Check([] {
        EXPECT_EQ(Trim(crt::RowText(4)), "   Показано основное меню программы.");
        EXPECT_EQ(Trim(crt::RowText(9)), "    2 - контроль и коррекция исходных данных");
        EXPECT_EQ(crt::RowAttrs(9, 5, 6), "e242");
        EXPECT_EQ(Trim(crt::RowText(13)), " Наберите номер директивы и нажмите кл.\"Enter\":");
      })
      .Keys("3{Enter}")
      .Check([] {
        EXPECT_EQ(Trim(crt::RowText(22)), " Номер директивы ошибочен!");
        EXPECT_EQ(crt::RowAttrs(22, 2, 2), "f4");
      })
      .Keys("{Sp}1{Enter}")  // the directive ends with Esc: the menu comes back
      .Check([] { EXPECT_EQ(Trim(crt::RowText(4)), "   Показано основное меню программы."); })
      .Keys("2{Enter}")
      .Check([] { EXPECT_EQ(Trim(crt::RowText(22)), " Ошибка чтения файла \"a.isx\"."); })
      .Keys("{Enter}0{Enter}");
  kit::RunProgramMenu(k, kItems, run);
  // The refused 3 never reaches the callback, and the closing 0 ends the menu without a call.
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(Trim(crt::RowText(4)), "");
  EXPECT_EQ(crt::RowAttrs(4, 1, 1), "70");
}

TEST_F(Menu, EscAtThePromptOrItsCorrectionLeaves) {
  // The scripts press Esc at the prompt, after a malformed answer, after a number that is too
  // large, and before the menu appears.
  for (const char* script : {"{Enter}{Esc}", "{Enter}x{Enter}{Esc}", "{Enter}9{Enter}{Esc}", "{Esc}"}) {
    keys.Keys(script);
    kit::RunProgramMenu(k, kItems, run);
    EXPECT_TRUE(keys.Done()) << script;
    EXPECT_TRUE(ran.empty()) << script;
  }
}

}  // namespace
