// Solves the benchmark's problems with SimplexSolve and with glpsol (GLPK) and
// prints, for each, both wall times (glpsol's includes reading its LP file and
// starting its process, ours reading the simplex file), their ratio and both
// optima. The whole programs are set against each other by compare_suite.sh.
// Usage: lp_compare [M N]...   (default: the benchmark's sizes)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/lp/problems.h"
#include "lp/simplex/simplex.h"

extern char** environ;

namespace {

double Seconds(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Runs glpsol on the LP file; returns its wall time, or a negative number when
// it could not be run. The optimum is read from its report.
double RunGlpsol(const std::string& lpFile, const std::string& report, double& objective) {
  std::vector<std::string> args = {"glpsol", "--lp", lpFile, "-o", report};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid;
  if (posix_spawnp(&pid, "glpsol", &fa, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  const double t = Seconds(t0);
  posix_spawn_file_actions_destroy(&fa);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  std::ifstream in(report);
  std::string line;
  objective = 0;
  while (std::getline(in, line)) {
    const auto at = line.find("obj = ");
    if (line.rfind("Objective:", 0) == 0 && at != std::string::npos) objective = std::stod(line.substr(at + 6));
  }
  return t;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::pair<int, int>> sizes;
  for (int i = 1; i + 1 < argc; i += 2) sizes.emplace_back(std::atoi(argv[i]), std::atoi(argv[i + 1]));
  if (sizes.empty())
    for (int M : {20, 40, 73})
      for (int N : {100, 500, 2000, 5000}) sizes.emplace_back(M, N);

  const auto dir = std::filesystem::temp_directory_path() / ("lp_compare_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::printf("%4s %6s %12s %12s %8s %8s %16s %16s\n", "M", "N", "SimplexSolve", "glpsol", "ratio", "passes", "L",
              "glpsol L");
  int status = 0;
  for (auto [M, N] : sizes) {
    const lpbench::Problem p = lpbench::Generate(M, N);
    const std::string simpl = (dir / "SIMPL.ISX").string(), lpFile = (dir / "p.lp").string();
    std::ofstream(simpl, std::ios::binary) << lpbench::SimplexFileText(p);
    std::ofstream(lpFile, std::ios::binary) << lpbench::CplexLpText(p);

    simplex::SimplexRun run;
    const auto t0 = std::chrono::steady_clock::now();
    const int16_t st = simplex::SimplexSolve(run, simpl, simplex::kEps);
    const double ours = Seconds(t0);
    double glpkL = 0;
    const double theirs = RunGlpsol(lpFile, (dir / "report.txt").string(), glpkL);
    if (theirs < 0) {
      std::printf("%4d %6d %12.4f %12s\n", M, N, ours, "(no glpsol)");
      status = 1;
      continue;
    }
    std::printf(
        "%4d %6d %12.4f %12.4f %8.2f %8ld %16.6f %16.6f%s\n", M, N, ours, theirs, ours / theirs, run.pricingPasses,
        st == simplex::kOptimal ? run.L() : 0.0, glpkL,
        st == simplex::kOptimal && std::abs(run.L() - glpkL) <= 1e-6 * (1 + std::abs(glpkL)) ? "" : "  MISMATCH");
  }
  std::filesystem::remove_all(dir);
  return status;
}
