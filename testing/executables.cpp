#include "testing/executables.h"

#include <cstdlib>

namespace testsupport {

std::string BinDir() {
  const char* bin = std::getenv("SORVATA_BIN_DIR");
  return bin && *bin ? bin : SORVATA_DEFAULT_BIN_DIR;
}

std::string ExecutablePath(std::string_view name) { return BinDir() + "/" + std::string(name); }

}  // namespace testsupport
