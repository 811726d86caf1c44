/*
 * Types file names that lead to a pipe or a device at a program's menu and checks that each is
 * refused. For each case the keys and the checks between them are put on the script backend first;
 * runFresh then works through them in that order.
 */
#include "testing/menu_refusals.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/fifo_partner.h"
#include "testing/screen_test.h"

namespace testsupport {

std::string OpenFailure(std::string_view name) { return " Не удалось открыть файл \"" + std::string(name) + "\"."; }

std::string CreateFailure(std::string_view name) { return " Не удалось создать файл \"" + std::string(name) + "\"."; }

std::vector<MenuRefusal> UsualMenuRefusals() {
  return {
      {"2{Enter}w{Enter}", OpenFailure("w.isx")},
      {"3{Enter}w{Enter}", OpenFailure("w.isx")},
      {"4{Enter}w.isx{Enter}", OpenFailure("w.isx")},
      {"1{Enter}dev{Enter}", CreateFailure("dev.isx")},
  };
}

void ExpectRefusedAtTheMenu(kbd::ScriptBackend& keys, const std::vector<MenuRefusal>& cases, std::string_view lead,
                            const std::function<void()>& checkNote, const std::function<void()>& runFresh) {
  const FifoPartner pipe("w.isx");
  // A failed ASSERT returns from this helper only; the calling test goes on after it.
  ASSERT_TRUE(pipe.Made());
  std::filesystem::create_symlink("/dev/null", "dev.isx");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    keys.Keys(std::string(lead))
        .Keys(c.keys)
        .Check([&] {
          EXPECT_EQ(Row(22), c.message);
          checkNote();
        })
        .Keys("{Enter}")
        .Check([] { EXPECT_EQ(Row(4), "   Показано основное меню программы."); })
        .Keys("0{Enter}");
    runFresh();
    // The backend is shared by the cases, so keys left unread here would reach the next program.
    EXPECT_TRUE(keys.Done()) << "keys left unread";
  }
  EXPECT_TRUE(std::filesystem::is_fifo("w.isx"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}

}  // namespace testsupport
