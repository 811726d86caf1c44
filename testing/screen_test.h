// A dialogue test: a clean screen, a scripted keyboard (keys) in place of the
// terminal for the test's lifetime, and a scratch directory as the current
// directory. A program's own fixture adds its program object and what its kit
// needs reset.
#pragma once
#include <string>

#include "platform/keyboard/keyboard.h"
#include "testing/scratch_dir.h"

namespace testsupport {

// Text without its trailing blanks.
std::string TrimRight(std::string s);
// The text of screen row r (1..25) without its trailing blanks.
std::string Row(int r);
// Every row blank, light grey on black: the screen a program leaves on its way out.
bool ScreenIsClearGreyOnBlack();

class ScreenTest : public ScratchDirTest {
 protected:
  void SetUp() override;

  static std::string Row(int r) { return testsupport::Row(r); }
  static std::string Trim(std::string s) { return TrimRight(std::move(s)); }
  static bool ScreenIsClearGreyOnBlack() { return testsupport::ScreenIsClearGreyOnBlack(); }

  kbd::ScriptBackend keys;
  kbd::ScopedBackend scope{&keys};
};

}  // namespace testsupport
