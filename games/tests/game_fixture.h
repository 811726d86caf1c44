// A clean screen, a scratch directory as the current directory and a scripted
// keyboard for the game program's tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"

class GameFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::Reset();
    kit::textwin::ResetSlots();
    old_ = std::filesystem::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string tag = std::string(info->test_suite_name()) + "_" + info->name();
    for (char& ch : tag)
      if (ch == '/') ch = '_';
    dir_ = std::filesystem::temp_directory_path() / ("games_tests_" + std::to_string(::getpid()) + "_" + tag);
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

  static void WriteFile(const std::string& name, const std::string& text) {
    std::ofstream(name, std::ios::binary) << text;
  }
  // The file found case-insensitively, as the programs find it ("" when missing).
  static std::string ReadFile(const std::string& name) {
    std::ifstream f(files::Resolve(name), std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  // Lines joined with CR LF, each ended by one.
  static std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
  }
  // The names of the files in the scratch directory, sorted.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  static std::string Row(int r) { return Trim(crt::RowText(r)); }
  // The failure report's note under its message (the kit words the rest of it).
  static ::testing::AssertionResult NotCarriedOut() {
    if (Row(23).rfind(" Директива не выполнена", 0) == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "row 23: \"" << Row(23) << "\"";
  }
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }

  std::filesystem::path old_, dir_;
  kbd::ScriptBackend keys;
  kbd::ScopedBackend scope{&keys};
};
