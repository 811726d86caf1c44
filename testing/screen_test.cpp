#include "testing/screen_test.h"

#include "platform/console/console.h"

namespace testsupport {

std::string TrimRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Row(int r) { return TrimRight(crt::RowText(r)); }

void ScreenTest::SetUp() {
  crt::Reset();
  ScratchDirTest::SetUp();
}

}  // namespace testsupport
