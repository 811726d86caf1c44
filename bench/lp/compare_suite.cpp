// The LP program against glpsol, whole process against whole process: the suite's
// executable solves BASE.ISX through its dialogue (keys piped in: menu item 1,
// directive 3, the base name), glpsol solves the same problem from its CPLEX LP
// file. Runs are interleaved; the table shows the medians, their ratio, the goal
// for the ratio and both optima.
// Usage: lp_compare_suite SUITE-EXECUTABLE [RUNS]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/lp/problems.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

// Runs argv with stdin from `input` (or /dev/null) and stdout/stderr to /dev/null;
// the wall time, or a negative number when it failed.
double Run(const std::vector<std::string>& args, const std::string& input) {
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, input.empty() ? "/dev/null" : input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  const int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? t : -1;
}

std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// L from the results file ("         0  L= 4.9548374527E+04"), NaN when absent.
double SuiteL(const fs::path& rez) {
  std::istringstream in(Slurp(rez));
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find("L= ");
    if (at != std::string::npos) return std::stod(line.substr(at + 3));
  }
  return std::nan("");
}

double GlpsolL(const fs::path& report) {
  std::istringstream in(Slurp(report));
  std::string line;
  while (std::getline(in, line)) {
    const auto at = line.find("obj = ");
    if (line.rfind("Objective:", 0) == 0 && at != std::string::npos) return std::stod(line.substr(at + 6));
  }
  return std::nan("");
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

struct Case {
  std::string name, label;
  lpbench::Problem problem;
  double goal;
  std::vector<double> suite, glpsol;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: lp_compare_suite SUITE-EXECUTABLE [RUNS]\n");
    return 2;
  }
  const std::string exe = fs::absolute(argv[1]).string();
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;

  std::vector<Case> cases;
  cases.push_back({"dense73", "dense 73 x 2000", lpbench::Generate(73, 2000), 1.0, {}, {}});
  cases.push_back({"sparse73", "sparse 73 x 2000 (4 %)", lpbench::GenerateSparse(73, 2000, 0.04), 2.0, {}, {}});
  cases.push_back({"dense40", "dense 40 x 500", lpbench::Generate(40, 500), 1.5, {}, {}});

  const fs::path dir = fs::temp_directory_path() / ("lp_compare_suite_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path keys = dir / "keys";
  for (const Case& c : cases) {
    std::ofstream(dir / (c.name + ".isx"), std::ios::binary) << lpbench::SourceFileText(c.problem);
    std::ofstream(dir / (c.name + ".lp"), std::ios::binary) << lpbench::CplexLpText(c.problem);
  }
  fs::current_path(dir);

  int status = 0;
  for (int r = 0; r < runs && status == 0; ++r) {
    for (Case& c : cases) {
      fs::remove(c.name + ".REZ");
      // The suite's menu: item 1 (the LP program), past its title, directive 3 on
      // BASE, Enter on the closing screen, then 0 twice to leave.
      std::ofstream(keys, std::ios::binary) << "\r1\r\r3\r" << c.name << "\r\r0\r0\r";
      const double ours = Run({exe}, keys.string());
      const double theirs = Run({"glpsol", "--lp", c.name + ".lp", "-o", c.name + ".glp"}, "");
      if (ours < 0 || theirs < 0) {
        std::fprintf(stderr, "%s: %s could not be run\n", c.name.c_str(), ours < 0 ? exe.c_str() : "glpsol");
        status = 1;
        break;
      }
      c.suite.push_back(ours);
      c.glpsol.push_back(theirs);
    }
  }
  if (status == 0) {
    std::printf("%-24s %9s %9s %7s %6s %16s %16s\n", "problem", "suite s", "glpsol s", "ratio", "goal", "L",
                "glpsol L");
    for (const Case& c : cases) {
      const double ours = Median(c.suite), theirs = Median(c.glpsol);
      const double L = SuiteL(c.name + ".REZ"), gL = GlpsolL(c.name + ".glp");
      const bool same = std::fabs(L - gL) <= 1e-6 * (1 + std::fabs(gL));
      const bool within = ours / theirs <= c.goal;
      std::printf("%-24s %9.4f %9.4f %7.2f %6.1f %16.6f %16.6f%s%s\n", c.label.c_str(), ours, theirs, ours / theirs,
                  c.goal, L, gL, same ? "" : "  MISMATCH", within ? "" : "  ABOVE GOAL");
      if (!same || !within) status = 1;
    }
    std::printf("(medians of %d interleaved runs)\n", runs);
  }
  fs::current_path(fs::temp_directory_path());
  fs::remove_all(dir);
  return status;
}
