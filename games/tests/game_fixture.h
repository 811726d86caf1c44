// A clean screen, a scratch directory as the current directory and a scripted
// keyboard for the game program's tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/tests/kit_screen_test.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "testing/file_helpers.h"

using testsupport::Crlf;
using testsupport::ListDir;
using testsupport::ReadFile;
using testsupport::WriteFile;

class GameFixture : public KitScreenTest {
 protected:
  // The failure report's note under its message (the kit words the rest of it).
  static ::testing::AssertionResult NotCarriedOut() {
    if (Row(23).rfind(" Директива не выполнена", 0) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row 23: \"" << Row(23) << "\"";
  }
};

// The results file of the game (3, -1; 0, 2), line by line: its value 1, side A's
// strategies in proportion 1 : 2, side B's in equal parts.
inline const std::vector<std::string> kMixedTwoByTwoResults = {
    "        Цена игры:",
    "             V = 1.0000000000E+00",
    "        Вероятности применения стратегий стороной А:",
    "          P[1] = 3.3333333333E-01",
    "          P[2] = 6.6666666667E-01",
    "        Вероятности применения стратегий стороной B:",
    "          Q[1] = 5.0000000000E-01",
    "          Q[2] = 5.0000000000E-01",
};
