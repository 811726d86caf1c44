#include "testing/scratch_dir.h"

#include <stdlib.h>

#include <string>
#include <system_error>

#include "platform/files/files.h"

namespace testsupport {

namespace fs = std::filesystem;

namespace {

// "<suite>_<test>" with what a file name cannot hold (the '/' of parameterised
// names) replaced, cut to leave room for the unique suffix.
std::string TestTag() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string tag = info ? std::string(info->test_suite_name()) + "_" + info->name() : "scratch";
  for (char& ch : tag)
    if (ch == '/' || ch == ' ') ch = '_';
  if (tag.size() > 120) tag.resize(120);
  return tag;
}

}  // namespace

ScratchDir::ScratchDir() : old_(fs::current_path()) {
  // mkdtemp makes a directory no other run (a parallel ctest, another build tree)
  // can be using.
  std::string pattern = (fs::temp_directory_path() / (TestTag() + "_XXXXXX")).string();
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  dir_ = pattern;
  fs::current_path(dir_);
}

ScratchDir::~ScratchDir() {
  files::SetFaultHook(nullptr);
  std::error_code ec;
  fs::current_path(old_, ec);
  fs::remove_all(dir_, ec);
}

void ScratchDirTest::SetUp() {
  scratch_.emplace();
  dir_ = scratch_->Path();
}

void ScratchDirTest::TearDown() { scratch_.reset(); }

}  // namespace testsupport
