// A clean screen, a scratch directory and a scripted keyboard for kit tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "kit/kit.h"
#include "kit/tests/kit_screen_test.h"
#include "testing/file_helpers.h"

using testsupport::WriteFile;

class KitFixture : public KitScreenTest {
 protected:
  // n lines "line 1" .. "line n", CR LF.
  static std::string Lines(int n, const std::string& prefix = "line ") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\r\n";
    return s;
  }
  // The whole row, trailing blanks included.
  static std::string Row(int r) { return crt::RowText(r); }
};
