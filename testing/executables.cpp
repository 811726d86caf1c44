/*
 * Turns an executable's name into a path and makes a missing one fail in SetUp, before the test
 * body starts.
 */
#include "testing/executables.h"

#include <cstdlib>
#include <filesystem>

namespace testsupport {

std::string BinDir() {
  const char* bin = std::getenv("SORVATA_BIN_DIR");
  // A variable set to an empty string counts as unset.
  return bin && *bin ? bin : SORVATA_DEFAULT_BIN_DIR;
}

std::string ExecutablePath(std::string_view name) { return BinDir() + "/" + std::string(name); }

::testing::AssertionResult Built(const std::string& path) {
  if (std::filesystem::exists(path)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "not built: " << path;
}

void ExecutableTest::SetUp() {
  ScratchDirTest::SetUp();
  ASSERT_TRUE(Built(exe_));
}

}  // namespace testsupport
