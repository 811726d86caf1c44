/*
 * Keeps two sibling directories under the scratch directory, starts a process in one of them at a
 * time, and compares what they hold by reading each into a map. Give comes before Dialogue and
 * Batch, SameFiles after both. Fresh separates cases, since files left by an earlier one would
 * enter the comparison.
 */
#include "testing/batch_compare.h"

#include "testing/file_helpers.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// Runs `run` with `dir` as the current directory.
template <class Run>
auto InDirectory(const fs::path& dir, Run run) {
  // The current directory belongs to the whole process and a child inherits it, so it is changed
  // just for the call and then put back.
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  auto result = run();
  fs::current_path(old);
  return result;
}

}  // namespace

std::map<std::string, std::string> FilesIn(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.is_regular_file()) files[e.path().filename().string()] = ReadFile(e.path());
  return files;
}

void DialogueAndBatch::SetUp() {
  ExecutableTest::SetUp();
  dialogueDir_ = dir_ / "dialogue";
  batchDir_ = dir_ / "batch";
  Fresh();
}

void DialogueAndBatch::Fresh() {
  for (const fs::path& d : {dialogueDir_, batchDir_}) {
    // remove_all accepts a missing directory, which lets SetUp use Fresh for the first creation
    // too.
    fs::remove_all(d);
    fs::create_directory(d);
  }
}

void DialogueAndBatch::Give(const std::string& name, std::string_view bytes) {
  WriteFile(dialogueDir_ / name, bytes);
  WriteFile(batchDir_ / name, bytes);
}

PipedRun DialogueAndBatch::Dialogue(const std::string& keys, const std::vector<std::string>& args) {
  return InDirectory(dialogueDir_, [&] { return RunPiped(exe_, keys, {}, 60000, args); });
}

CommandRun DialogueAndBatch::Batch(const std::vector<std::string>& args, std::string_view other) {
  const std::string exe = other.empty() ? exe_ : ExecutablePath(other);
  return InDirectory(batchDir_, [&] { return RunCommand(exe, args); });
}

::testing::AssertionResult DialogueAndBatch::SameFiles() const {
  const auto a = FilesIn(dialogueDir_), b = FilesIn(batchDir_);
  for (const auto& [name, bytes] : a) {
    const auto it = b.find(name);
    if (it == b.end()) return ::testing::AssertionFailure() << name << " is left by the dialogue only";
    if (it->second != bytes)
      return ::testing::AssertionFailure() << name << " differs:\n--- dialogue\n"
                                           << bytes << "\n--- batch\n"
                                           << it->second;
  }
  // Shared names are already compared, so just extra ones remain: with {a} against {a, b} the
  // first loop passes and b fails here.
  for (const auto& [name, bytes] : b)
    if (!a.count(name)) return ::testing::AssertionFailure() << name << " is left by the batch run only";
  return ::testing::AssertionSuccess() << a.size() << " files alike";
}

}  // namespace testsupport
