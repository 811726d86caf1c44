// The patch tool on a 100 MB file against `cp` of the same file, in the same run
// and the same directory, so the two times can be compared directly; and the
// in-memory patch alone.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "patchtool/fixora.h"
#include "patchtool/patcher.h"

// Times whole-file patching, a spawned cp and a memory-only patch as three benchmarks that each
// report bytes per second. The two file benchmarks share one lazily built scratch directory,
// fetched before their timed loops so that building the input is never counted. Both delete their
// output afterwards but leave the input for the other. The memory benchmark builds its own smaller
// image and touches no disk.
extern char** environ;

namespace {

namespace fs = std::filesystem;
constexpr size_t kFileBytes = 100u << 20;

// The fixed seed gives identical bytes on every run. Each 64-bit draw is stored low byte first; if
// n is not a multiple of 8, the last n % 8 bytes stay zero.
std::vector<uint8_t> MakeImage(size_t n) {
  std::vector<uint8_t> b(n);
  std::mt19937_64 rng(866);
  for (size_t i = 0; i + 8 <= n; i += 8) {
    const uint64_t v = rng();
    for (int k = 0; k < 8; ++k) b[i + k] = static_cast<uint8_t>(v >> (8 * k));
  }
  // An occurrence of each sequence every 64 KB.
  for (size_t i = 1000; i + 16 < n; i += 65536) {
    // The loop bound leaves at least 17 bytes from i, so the second copy, starting at i + 7, has
    // room for 10. A longer kSequenceB could run past the end.
    std::copy(std::begin(patchtool::kSequenceA), std::end(patchtool::kSequenceA), b.begin() + static_cast<long>(i));
    std::copy(std::begin(patchtool::kSequenceB), std::end(patchtool::kSequenceB), b.begin() + static_cast<long>(i + 7));
  }
  return b;
}

// A scratch directory holding the 100 MB input, made once and removed at exit.
struct Scratch {
  Scratch() {
    dir = fs::temp_directory_path() / ("patchtool_bench_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const auto image = MakeImage(kFileBytes);
    std::ofstream(dir / "BIG.EXE", std::ios::binary)
        .write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
  ~Scratch() { fs::remove_all(dir); }
  fs::path dir;
};

Scratch& TheScratch() {
  static Scratch s;
  return s;
}

void BM_Fixora100MB(benchmark::State& state) {
  Scratch& s = TheScratch();
  const fs::path old = fs::current_path();
  // The tool is given a bare file name, so the working directory must be the scratch one; the old
  // one is restored below.
  fs::current_path(s.dir);
  for (auto _ : state) {
    std::istringstream keyboard;
    std::ostringstream out;
    if (patchtool::RunFixora({"BIG.EXE"}, keyboard, out) != patchtool::kExitOk) state.SkipWithError("fixora failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
  fs::remove(s.dir / "BIG.fxr");
  fs::current_path(old);
}
BENCHMARK(BM_Fixora100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_Cp100MB(benchmark::State& state) {
  Scratch& s = TheScratch();
  const std::string from = (s.dir / "BIG.EXE").string(), to = (s.dir / "copy.bin").string();
  for (auto _ : state) {
    pid_t pid;
    char* argv[] = {const_cast<char*>("cp"), const_cast<char*>(from.c_str()), const_cast<char*>(to.c_str()), nullptr};
    int st = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &st, 0) != pid ||
        !WIFEXITED(st) || WEXITSTATUS(st) != 0)
      state.SkipWithError("cp failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kFileBytes));
  fs::remove(to);
}
// Real time is needed because cp works in a child process, whose CPU time is not the benchmark's
// own.
BENCHMARK(BM_Cp100MB)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_PatchSpanInMemory(benchmark::State& state) {
  const auto image = MakeImage(16u << 20);
  std::vector<uint8_t> work;
  for (auto _ : state) {
    state.PauseTiming();
    // Restores the unpatched bytes, untimed, so each pass meets the same 256 planted pairs.
    work = image;
    state.ResumeTiming();
    patchtool::Counts c;
    benchmark::DoNotOptimize(patchtool::PatchSpan(work.data(), work.size(), true, c));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * image.size()));
}
BENCHMARK(BM_PatchSpanInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
