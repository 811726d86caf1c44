// A clean screen, a scratch directory as the current directory and a scripted
// keyboard for the transport program's dialogue tests.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/tests/kit_screen_test.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "testing/file_helpers.h"
#include "transport/transport_program.h"

using testsupport::Crlf;
using testsupport::ListDir;
using testsupport::ReadFile;
using testsupport::WriteFile;

class ProgramFixture : public KitScreenTest {
 protected:
  static std::string E(double x) { return files::Exp17(x); }

  transport::TransportProgram program;
};
