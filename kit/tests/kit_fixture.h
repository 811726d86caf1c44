// A clean screen, a scratch directory and a scripted keyboard for kit tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "testing/file_helpers.h"
#include "testing/screen_test.h"

using testsupport::WriteFile;

class KitFixture : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    kit::textwin::ResetSlots();
  }
  // n lines "line 1" .. "line n", CR LF.
  static std::string Lines(int n, const std::string& prefix = "line ") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\r\n";
    return s;
  }
  // The whole row, trailing blanks included.
  static std::string Row(int r) { return crt::RowText(r); }
};
