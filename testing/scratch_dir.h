// A fresh temporary directory as the current directory of a test: made empty for
// it, removed with everything in it afterwards, and the files layer's fault hook
// reset, so that nothing one test leaves (a file, a failing write) reaches the next.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace testsupport {

// Made and entered on construction; left, removed and the hooks reset on
// destruction. The directory's name carries the running test's name, for a person
// who looks at one left by a killed run.
class ScratchDir {
 public:
  ScratchDir();
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& Path() const { return dir_; }

 private:
  std::filesystem::path dir_, old_;
};

// A test whose current directory is a ScratchDir (dir_) from SetUp to TearDown.
class ScratchDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path dir_;

 private:
  std::optional<ScratchDir> scratch_;
};

}  // namespace testsupport
