// The built executables, for the tests that start them as a user does: from
// SORVATA_BIN_DIR when it is set, else from this build's bin/.
#pragma once
#include <string>
#include <string_view>

namespace testsupport {

std::string BinDir();
// BinDir()/name.
std::string ExecutablePath(std::string_view name);

}  // namespace testsupport
