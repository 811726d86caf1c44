// A clean screen, a scratch directory and a scripted keyboard for the network
// program's dialogue tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "kit/textwin.h"
#include "network/program.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"

class ProgramFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::Reset();
    kit::textwin::ResetSlots();
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() / ("network_tests_" + std::to_string(::getpid()) + "_" +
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
  static std::string ReadFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static std::string Row(int r) {
    std::string s = crt::RowText(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The attributes of columns from..to of a row, two characters per cell.
  static std::string Attrs(int r, int from, int to) { return crt::RowAttrs(r, from, to); }

  std::filesystem::path old_, dir_;
  kbd::ScriptBackend keys;
  kbd::ScopedBackend scope{&keys};
  network::NetProgram p;
};
