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
