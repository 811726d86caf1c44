// A clean screen, a scratch directory and a scripted keyboard for the network
// program's dialogue tests.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "kit/tests/kit_screen_test.h"
#include "kit/textwin.h"
#include "network/program.h"
#include "platform/console/console.h"
#include "testing/file_helpers.h"

using testsupport::ReadFile;
using testsupport::WriteFile;

class ProgramFixture : public KitScreenTest {
 protected:
  // The attributes of columns from..to of a row, two characters per cell.
  static std::string Attrs(int r, int from, int to) { return crt::RowAttrs(r, from, to); }

  network::NetProgram p;
};
