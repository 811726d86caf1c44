// A clean screen, a scratch directory and a scripted keyboard for kit tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "kit/kit.h"
#include "platform/keyboard/keyboard.h"

class KitFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::Reset();
    kit::textwin::ResetSlots();
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("kit_tests_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
  // n lines "line 1" .. "line n", CR LF.
  static std::string Lines(int n, const std::string& prefix = "line ") {
    std::string s;
    for (int i = 1; i <= n; ++i) s += prefix + std::to_string(i) + "\r\n";
    return s;
  }
  static std::string Row(int r) { return crt::RowText(r); }
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  std::filesystem::path old_, dir_;
  kbd::ScriptBackend keys;
  kbd::ScopedBackend scope{&keys};
};
