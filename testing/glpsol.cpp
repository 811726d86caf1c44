/*
 * Runs glpsol as a child process and reads the optimum from its text report.
 */
#include "testing/glpsol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "testing/file_helpers.h"
#include "testing/pty_session.h"

namespace testsupport {

double GlpsolOptimum(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  all.insert(all.end(), {"-o", "glpsol.txt"});
  const CommandRun r = RunCommand("/usr/bin/glpsol", all);
  EXPECT_EQ(r.exit.status, 0) << r.out;
  // "Objective:  name = value (MAXimum)"
  for (const std::string& line : SplitLines(ReadFile("glpsol.txt"))) {
    if (line.rfind("Objective:", 0) != 0) continue;
    const size_t at = line.find(" = ");
    // Skips the three characters of " = "; strtod then stops at the blank after the number, so "z
    // = 12.5 (MAXimum)" gives 12.5.
    if (at != std::string::npos) return std::strtod(line.c_str() + at + 3, nullptr);
  }
  ADD_FAILURE() << "glpsol gave no optimum:\n" << r.out;
  // NAN equals nothing, so a caller's equality check fails too.
  return NAN;
}

}  // namespace testsupport
