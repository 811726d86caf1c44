/*
 * Reads back console rows for comparison and gives each screen test a reset console before its
 * scratch directory.
 */
#include "testing/screen_test.h"

#include "platform/console/console.h"

namespace testsupport {

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Row(int r) { return TrimRight(crt::RowText(r)); }

bool ScreenIsClearGreyOnBlack() {
  std::string grey;
  // Two characters a cell, 160 for the row.
  for (int i = 0; i < 80; ++i) grey += "70";
  for (int r = 1; r <= 25; ++r)
    if (Row(r) != "" || crt::RowAttrs(r) != grey) return false;
  return true;
}

void ScreenTest::SetUp() {
  crt::Reset();
  ScratchDirTest::SetUp();
}

}  // namespace testsupport
