// The queueing program inside the suite's executable, with keys piped on
// standard input: menu item 5, an M/M/3/10 system entered and evaluated.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(QueueingInTheSuite, EnterAndEvaluateWithPipedKeys) {
  const char* bin = std::getenv("SORVATA_BIN_DIR");
  const fs::path exe = fs::path(bin && *bin ? bin : SORVATA_DEFAULT_BIN_DIR) / "sorvata2";
  ASSERT_TRUE(fs::exists(exe)) << exe;
  const fs::path dir = fs::temp_directory_path() / ("queueing_e2e_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);

  // Title, item 5, the program's title, directive 1 (type 4, LA 2.4, MU 1, CC 3,
  // CZ 10, confirmed), directive 3 on it, then 0 in the program and in the suite.
  const std::string keys = "\r5\r\r1\rmm3\r4\r2.4\r1\r3\r10\r\r3\rmm3\r\r0\r0\r";
  const std::string cmd = "cd '" + dir.string() + "' && '" + exe.string() + "' >/dev/null 2>&1";
  FILE* p = ::popen(cmd.c_str(), "w");
  ASSERT_NE(p, nullptr);
  std::fwrite(keys.data(), 1, keys.size(), p);
  const int status = ::pclose(p);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  EXPECT_EQ(ReadFile(dir / "mm3.isx"), "4\r\n 2.4000000000E+00\r\n 1.0000000000E+00\r\n3\r\n10\r\n");
  const std::string rez = ReadFile(dir / "mm3.rez");
  size_t lines = 0;
  for (size_t at = 0; (at = rez.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 37u);
  EXPECT_NE(rez.find("   Тип СМО: многоканальная с потерями требований\r\n"), std::string::npos);
  EXPECT_FALSE(fs::exists(dir / "prom.isx"));
  fs::remove_all(dir);
}

}  // namespace
