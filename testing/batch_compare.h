// The same task through the dialogue (keys piped on standard input) and through a
// command-line sub-command, each in a directory of its own that starts with the
// same files, and what each left there, for tests that show a batch run writes the
// dialogue's files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "testing/executables.h"
#include "testing/pty_session.h"

namespace testsupport {

// Every regular file of a directory by name, with its bytes.
std::map<std::string, std::string> FilesIn(const std::filesystem::path& dir);

class DialogueAndBatch : public ExecutableTest {
 protected:
  explicit DialogueAndBatch(std::string_view name) : ExecutableTest(name) {}
  void SetUp() override;

  // Both directories empty again, for the next case of a table.
  void Fresh();
  // A file given to both runs.
  void Give(const std::string& name, std::string_view bytes);
  // The executable in the dialogue's directory with `keys` piped in.
  PipedRun Dialogue(const std::string& keys, const std::vector<std::string>& args = {});
  // The executable in the batch directory with these arguments, standard input closed;
  // `other` names another built executable to run there instead (the standalone
  // edition beside the suite).
  CommandRun Batch(const std::vector<std::string>& args, std::string_view other = {});
  // Both directories hold the same files, byte for byte; a failure names the
  // first file that differs or is missing on one side.
  ::testing::AssertionResult SameFiles() const;

  std::filesystem::path dialogueDir_, batchDir_;
};

}  // namespace testsupport
