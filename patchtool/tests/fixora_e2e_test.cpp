// The built fixora executable: exit statuses a script can rely on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int status = -1;
  std::string output;
};

std::string BinDir() {
  const char* bin = std::getenv("SORVATA_BIN_DIR");
  return bin && *bin ? bin : SORVATA_DEFAULT_BIN_DIR;
}

Result RunExe(const std::string& args, const std::string& input) {
  const fs::path in = fs::current_path() / "stdin.txt";
  std::ofstream(in) << input;
  const std::string cmd = BinDir() + "/fixora " + args + " < " + in.string() + " > out.txt 2>&1";
  const int rc = std::system(cmd.c_str());
  fs::remove(in);
  Result r;
  r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream f("out.txt");
  r.output.assign(std::istreambuf_iterator<char>(f), {});
  fs::remove("out.txt");
  return r;
}

TEST(FixoraExecutable, ExitStatuses) {
  ASSERT_TRUE(fs::exists(BinDir() + "/fixora")) << BinDir();
  const fs::path dir = fs::temp_directory_path() / ("fixora_e2e_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path old = fs::current_path();
  fs::current_path(dir);
  std::ofstream("PROG.EXE", std::ios::binary) << std::string("\x8b\xc2\xb7\x37\xf6\xf7", 6);

  const struct {
    const char* args;
    int status;
    const char* says;
  } kCases[] = {
      {"", 2, "Программа FIXORA предназначена"},
      {"PROG.EXE PROG.EXE", 2, "(K=2)"},
      {"missing.exe", 1, "не найден."},
      {"PROG.EXE", 0, "KZ1=1 и KZ2=0."},
  };
  for (const auto& c : kCases) {
    const Result r = RunExe(c.args, "\n");
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output.find("\x1b"), std::string::npos) << "no screen control on a pipe";
  }
  std::ifstream f("PROG.fxr", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(f), {}), std::string("\x8b\xc2\xb7\xff\xf6\xf7", 6));
  fs::current_path(old);
  fs::remove_all(dir);
}

}  // namespace
