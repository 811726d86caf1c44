// A clean screen, a scratch directory and a scripted keyboard for the network
// program's dialogue tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "kit/textwin.h"
#include "network/program.h"
#include "platform/console/console.h"
#include "testing/file_helpers.h"
#include "testing/screen_test.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

class ProgramFixture : public testsupport::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    kit::textwin::ResetSlots();
  }
  // The attributes of columns from..to of a row, two characters per cell.
  static std::string Attrs(int r, int from, int to) { return crt::RowAttrs(r, from, to); }

  network::NetProgram p;
};
