// The window's keys as the program's keyboard delivers them.
#include "platform/graph/sdl_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/keyboard/keyboard.h"

namespace {

TEST(WindowKeys, ControlAndExtendedKeys) {
  const struct {
    const char* name;
    int sdl;
    // The bytes that successive ReadKey calls would give: an extended key is 0 and then its scan
    // code. An empty list means that the key press itself gives nothing.
    std::vector<int> dos;
  } cases[] = {
      {"Enter", SDLK_RETURN, {13}},
      {"keypad Enter", SDLK_KP_ENTER, {13}},
      {"Esc", SDLK_ESCAPE, {27}},
      {"Backspace", SDLK_BACKSPACE, {8}},
      {"Tab", SDLK_TAB, {9}},
      {"F1", SDLK_F1, {0, 59}},
      {"PgUp", SDLK_PAGEUP, {0, 73}},
      {"PgDn", SDLK_PAGEDOWN, {0, 81}},
      {"End", SDLK_END, {0, 79}},
      {"Ins", SDLK_INSERT, {0, 82}},
      {"Del", SDLK_DELETE, {0, 83}},
      {"Home", SDLK_HOME, {0, 71}},
      {"Up", SDLK_UP, {0, 72}},
      {"Left", SDLK_LEFT, {0, 75}},
      {"Right", SDLK_RIGHT, {0, 77}},
      {"Down", SDLK_DOWN, {0, 80}},
      {"a letter comes as text", SDLK_a, {}},
      {"Space comes as text", SDLK_SPACE, {}},
      {"F2 is not a key of the programs", SDLK_F2, {}},
  };
  // Letters and Space must stay empty here, or they would arrive twice: once as a key and once as
  // text.
  for (const auto& c : cases) EXPECT_EQ(graph::DosKeysForSdlKey(c.sdl), c.dos) << c.name;
}

TEST(WindowKeys, TypedTextBecomesCodePage866) {
  EXPECT_EQ(graph::DosKeysForText("12 x"), "12 x");
  // Two UTF-8 bytes per letter go in and one CP866 byte comes out.
  EXPECT_EQ(graph::DosKeysForText("Жя"), std::string("\x86\xEF"));
  // A character that CP866 lacks becomes a question mark.
  EXPECT_EQ(graph::DosKeysForText("€"), "?");
}

}  // namespace
