// The built executables, for the tests that start them as a user does: from
// SORVATA_BIN_DIR when it is set, else from this build's bin/.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "testing/scratch_dir.h"

namespace testsupport {

std::string BinDir();
// BinDir()/name.
std::string ExecutablePath(std::string_view name);

// Whether the executable at `path` has been built; a failure names the path.
::testing::AssertionResult Built(const std::string& path);

// A test of one built executable, run in a scratch directory: exe_ is its path,
// and the test stops at SetUp when it has not been built.
class ExecutableTest : public ScratchDirTest {
 protected:
  explicit ExecutableTest(std::string_view name) : exe_(ExecutablePath(name)) {}
  void SetUp() override;

  const std::string exe_;
};

// An executable's name as a template argument.
template <size_t N>
struct ExecutableName {
  // Implicit, so that a string literal names the executable.
  constexpr ExecutableName(const char (&s)[N]) { std::copy_n(s, N, name); }
  char name[N];
};

// The fixture of one named executable: using Planika = ExecutableTestOf<"planika">;
template <ExecutableName Name>
class ExecutableTestOf : public ExecutableTest {
 protected:
  ExecutableTestOf() : ExecutableTest(Name.name) {}
};

}  // namespace testsupport
