// A dialogue test of a program built on the kit: a testsupport::ScreenTest with the
// kit's saved text windows emptied, so that no window one test left open reaches
// the next, and checks of the kit's main menu as every program on it shows it.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kit/kit.h"
#include "platform/console/console.h"
#include "testing/screen_test.h"

class KitScreenTest : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    kit::textwin::ResetSlots();
  }

  static constexpr const char* kMenuShown = "   Показано основное меню программы.";

  // The main menu of the program `name`: its heading, the first directive and the
  // prompt for a number.
  static void ExpectMainMenu(std::string_view name) {
    EXPECT_EQ(Row(1), "                Вы работаете с программой \"" + std::string(name) + "\".");
    EXPECT_EQ(Row(4), kMenuShown);
    EXPECT_EQ(Row(6), " Могут быть исполнены директивы:");
    EXPECT_EQ(Row(7), "    0 - завершение работы (выход из программы)");
    EXPECT_EQ(Row(13), " Наберите номер директивы и нажмите кл.\"Enter\":");
  }

  // A directive's failure report: row 22 names `part`, in the error colours.
  static void ExpectFailure(std::string_view part) {
    EXPECT_NE(Row(22).find(part), std::string::npos) << Row(22);
    EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
  }

  // `number` typed at the menu is refused in the warning colours; Space clears
  // the refusal.
  kbd::ScriptBackend& RefuseDirectiveNumber(std::string_view number) {
    return keys.Keys(std::string(number) + "{Enter}")
        .Check([] {
          EXPECT_EQ(Row(22), " Номер директивы ошибочен!");
          EXPECT_EQ(crt::RowAttrs(22, 2, 2), "f4");
        })
        .Keys("{Sp}")
        .Check([] { EXPECT_EQ(Row(22), ""); });
  }

  // Enter after a report brings the menu back; 0 leaves the program.
  kbd::ScriptBackend& MenuAgainThenLeave() {
    return keys.Keys("{Enter}").Check([] { EXPECT_EQ(Row(4), kMenuShown); }).Keys("0{Enter}");
  }
};
