// A dialogue test of a program built on the kit: a testsupport::ScreenTest with the
// kit's saved text windows emptied, so that no window one test left open reaches
// the next, and checks of the kit's main menu as every program on it shows it.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/kit.h"
#include "platform/console/console.h"
#include "testing/file_helpers.h"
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

  // A primary input given the name of its working file `typed` (with the file
  // `existing` already there, "" none) refuses it: the report, Enter, and the
  // directive ends with nothing written and the older file as it was. `run` runs
  // the directive and gives its DialogState.
  void ExpectWorkingFileRefused(std::string_view typed, std::string_view existing,
                                const std::function<int16_t()>& run) {
    SCOPED_TRACE(typed);
    for (const auto& n : testsupport::ListDir()) std::filesystem::remove(n);
    if (!existing.empty()) testsupport::WriteFile(std::string(existing), "mine\r\n");
    crt::Reset();
    keys.Keys(std::string(typed) + "{Enter}")
        .Check([] {
          EXPECT_EQ(Row(22), " Имя \"prom\" занято временным файлом программы.");
          EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними.");
        })
        .Keys("{Enter}");
    EXPECT_EQ(run(), kit::kAbandon);
    EXPECT_TRUE(keys.Done()) << "keys left unread";
    if (!existing.empty()) {
      EXPECT_EQ(testsupport::ReadFile(std::string(existing)), "mine\r\n");
      EXPECT_EQ(testsupport::ListDir(), std::vector<std::string>{std::string(existing)});
    } else {
      EXPECT_TRUE(testsupport::ListDir().empty());
    }
  }

  // Enter after a report brings the menu back; 0 leaves the program.
  kbd::ScriptBackend& MenuAgainThenLeave() {
    return keys.Keys("{Enter}").Check([] { EXPECT_EQ(Row(4), kMenuShown); }).Keys("0{Enter}");
  }
};
