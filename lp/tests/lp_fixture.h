// A clean screen, a scratch directory and a scripted keyboard for the LP
// program's tests.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "lp/lp_program.h"
#include "platform/keyboard/keyboard.h"

class LPFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::Reset();
    kit::textwin::ResetSlots();
    old_ = std::filesystem::current_path();
    dir_ = std::filesystem::temp_directory_path() /
           ("lp_tests_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    std::filesystem::current_path(dir_);
  }
  void TearDown() override {
    files::SetFaultHook(nullptr);
    std::filesystem::current_path(old_);
    std::filesystem::remove_all(dir_);
  }

 public:
  static void Put(const std::string& name, const std::string& text) { std::ofstream(name, std::ios::binary) << text; }
  static std::string Get(const std::string& name) {
    std::ifstream in(files::Resolve(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  static bool Exists(const std::string& name) { return std::filesystem::exists(name); }
  // Lines joined with CR LF, each ended.
  static std::string Crlf(const std::vector<std::string>& lines) {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
      if (c == '\n') {
        if (!cur.empty() && cur.back() == '\r') cur.pop_back();
        out.push_back(cur);
        cur.clear();
      } else {
        cur += c;
      }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
  }
  static std::string Row(int r) {
    std::string s = crt::RowText(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  // The files left in the scratch directory, sorted.
  static std::vector<std::string> DirFiles() {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(".")) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

 protected:
  std::filesystem::path old_, dir_;
  kbd::ScriptBackend keys;
  kbd::ScopedBackend scope{&keys};
};

// The example problem: maximise 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6.
inline const std::vector<std::string> kExampleElements = {
    "1 0  4.0000000000E+00", "2 0  6.0000000000E+00", "1 1  1.0000000000E+00", "2 1  1.0000000000E+00",
    "3 1 -3.0000000000E+00", "1 2  1.0000000000E+00", "2 2  3.0000000000E+00", "3 2 -2.0000000000E+00"};

// The example's source-data file, with NI = 0 or with x1 integer.
inline std::string ExampleFile(bool integer) {
  std::string s = integer ? "2\r\n0\r\n2\r\n1\r\n1\r\n" : "2\r\n0\r\n2\r\n0\r\n";
  for (const auto& e : kExampleElements) s += e + "\r\n";
  return s;
}
