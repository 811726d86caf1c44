// One run, one directory: the solves' working files of fixed names (SIMPL.ISX,
// S.ISX, iterativ.txt, the game's duelplan files) are one solve's at a time, a
// killed solve's lock is taken over, a refused solve changes no file, a name means
// one file where the letter case tells files apart, and no link of the user's by a
// working file's name is removed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/batch_compare.h"
#include "testing/file_helpers.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Crlf;
using testsupport::ReadFile;
using testsupport::SplitLines;

const std::string kBusy = "sorvata2: В каталоге уже идет решение другой задачи: рабочие файлы решения заняты.\n";

// A problem of `M` "<=" rows and N columns, the first NI of them integer, from
// `seed`: right-hand sides 100..1000, a third of the coefficients 1..20, an
// objective 1..30 to maximise. Different seeds give different optima.
std::string Problem(uint32_t seed, int M, int N, int NI) {
  uint32_t x = seed;
  const auto next = [&](int lo, int hi) {
    x = x * 1664525u + 1013904223u;
    return lo + static_cast<int>((x >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  std::vector<std::string> lines = {std::to_string(M), "0", std::to_string(N), std::to_string(NI)};
  for (int j = 1; j <= NI; ++j) lines.push_back(std::to_string(j));
  for (int i = 1; i <= M; ++i) lines.push_back(std::to_string(i) + " 0 " + std::to_string(next(100, 1000)));
  for (int j = 1; j <= N; ++j) {
    for (int i = 1; i <= M; ++i)
      if (next(0, 2) == 0)
        lines.push_back(std::to_string(i) + " " + std::to_string(j) + " " + std::to_string(next(1, 20)));
    lines.push_back(std::to_string(M + 1) + " " + std::to_string(j) + " -" + std::to_string(next(1, 30)));
  }
  return Crlf(lines);
}

// Every entry of a directory: a file with its bytes, a link with what it names, a
// directory as such.
std::map<std::string, std::string> Entries(const fs::path& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (e.is_symlink())
      out[name] = "link to " + fs::read_symlink(e.path()).string();
    else if (e.is_directory())
      out[name] = "directory";
    else
      out[name] = ReadFile(e.path());
  }
  return out;
}

// A run of the built executable started in `dir` without waiting for it, its
// standard output and error into files of `outDir`; standard input closed.
class Started {
 public:
  Started(const std::string& exe, const std::vector<std::string>& args, const fs::path& dir, const fs::path& outDir,
          const std::string& tag)
      : out_(outDir / (tag + ".out")), err_(outDir / (tag + ".err")) {
    // Everything the child needs is made before the fork.
    std::vector<std::string> words = {exe};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const std::string d = dir.string(), o = out_.string(), e = err_.string();
    pid_ = fork();
    if (pid_ == 0) {
      const int fo = ::open(o.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int fe = ::open(e.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fo < 0 || fe < 0 || ::chdir(d.c_str()) != 0) _exit(126);
      ::dup2(fo, 1);
      ::dup2(fe, 2);
      ::close(0);
      ::execv(argv[0], argv.data());
      _exit(127);
    }
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      Finish();
    }
  }

  pid_t Pid() const { return pid_; }
  // Whether it has ended (its status then kept for Finish).
  bool Ended() {
    if (pid_ <= 0) return true;
    int st = 0;
    if (::waitpid(pid_, &st, WNOHANG) != pid_) return false;
    Keep(st);
    return true;
  }
  // Waits for the end: the exit status, or 128 + the signal that ended it.
  int Finish() {
    if (pid_ > 0) {
      int st = 0;
      while (::waitpid(pid_, &st, 0) < 0 && errno == EINTR) {
      }
      Keep(st);
    }
    return status_;
  }
  std::string Out() const { return ReadFile(out_); }
  std::string Err() const { return ReadFile(err_); }

 private:
  void Keep(int st) {
    status_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
    pid_ = -1;
  }
  fs::path out_, err_;
  pid_t pid_ = -1;
  int status_ = -1;
};

class SolveDirectory : public testsupport::DialogueAndBatch {
 protected:
  SolveDirectory() : DialogueAndBatch("sorvata2") {}
  static std::string SolveKeys(const std::string& base) { return "\r1\r\r3\r" + base + "\r\r0\r0\r"; }

  // What a solve of `base` alone leaves: its standard output, results file and log.
  struct Alone {
    std::string out, rez, log;
  };
  Alone SolveAlone(const std::string& base) {
    fs::remove(batchDir_ / "iterativ.txt");
    const testsupport::CommandRun r = Batch({"solve", "lp", base});
    EXPECT_TRUE(r.exit.exited && r.exit.status == 0) << r.err;
    Alone a{r.out, ReadFile(batchDir_ / (base + ".REZ")), ReadFile(batchDir_ / "iterativ.txt")};
    fs::remove(batchDir_ / (base + ".REZ"));
    fs::remove(batchDir_ / "iterativ.txt");
    return a;
  }
};

// Two solves started together in one directory, over and over: each either solves
// its own problem (its results file and outcome lines those of a solve alone) or is
// refused because the other holds the working files. Never a result of the other's
// problem or a mixed one, never a wrong reason; the log is one solve's whole log,
// and nothing of the working files stays.
TEST_F(SolveDirectory, TwoSolvesAtOnceEachGetItsOwnResultOrTheSecondIsRefused) {
  Give("ca.isx", Problem(1, 73, 1000, 3));
  Give("cb.isx", Problem(2, 73, 1000, 3));
  const Alone alone[2] = {SolveAlone("ca"), SolveAlone("cb")};
  ASSERT_NE(alone[0].rez, alone[1].rez);
  const fs::path outDir = dir_ / "out";
  fs::create_directory(outDir);
  const std::map<std::string, std::string> sources = Entries(batchDir_);
  int refused = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Started a(exe_, {"solve", "lp", "ca"}, batchDir_, outDir, "a");
    Started b(exe_, {"solve", "lp", "cb"}, batchDir_, outDir, "b");
    const int status[2] = {a.Finish(), b.Finish()};
    const Started* run[2] = {&a, &b};
    const char* base[2] = {"ca", "cb"};
    std::map<std::string, std::string> expected = sources;
    std::vector<std::string> logs;
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(base[k]);
      const fs::path rez = batchDir_ / (std::string(base[k]) + ".REZ");
      if (status[k] == 0) {
        EXPECT_EQ(run[k]->Out(), alone[k].out);
        EXPECT_EQ(run[k]->Err(), "");
        EXPECT_EQ(ReadFile(rez), alone[k].rez) << "the results of its own problem";
        expected[rez.filename().string()] = alone[k].rez;
        logs.push_back(alone[k].log);
      } else {
        ++refused;
        EXPECT_EQ(status[k], 2);
        EXPECT_EQ(run[k]->Out(), "");
        EXPECT_EQ(run[k]->Err(), kBusy);
        EXPECT_FALSE(fs::exists(rez));
      }
    }
    ASSERT_FALSE(logs.empty()) << "one of the two solved";
    const std::string log = ReadFile(batchDir_ / "iterativ.txt");
    EXPECT_TRUE(log == logs.front() || log == logs.back()) << "a whole log of one solve";
    expected["iterativ.txt"] = log;
    EXPECT_EQ(Entries(batchDir_), expected) << "nothing but the sources and the results";
    for (const char* f : {"ca.REZ", "cb.REZ", "iterativ.txt"}) fs::remove(batchDir_ / f);
  }
  RecordProperty("refused", refused);
}

// A solve killed while it runs leaves its lock and its simplex file; the next solve
// takes both over rather than refusing for ever, and leaves neither.
TEST_F(SolveDirectory, AKilledSolvesLockAndWorkFileAreTakenOver) {
  Give("ca.isx", Problem(1, 73, 2000, 0));
  const Alone alone = SolveAlone("ca");
  const fs::path outDir = dir_ / "out";
  fs::create_directory(outDir);
  bool killed = false;
  for (int attempt = 0; attempt < 20 && !killed; ++attempt) {
    Started run(exe_, {"solve", "lp", "ca"}, batchDir_, outDir, "killed");
    // The simplex file is made after the lock is taken and noted: from then on a kill
    // leaves both behind.
    while (!run.Ended() && !fs::exists(batchDir_ / "SIMPL.ISX")) ::usleep(100);
    if (run.Ended()) continue;  // it finished first: once more
    ::kill(run.Pid(), SIGKILL);
    killed = run.Finish() == 128 + SIGKILL;
    fs::remove(batchDir_ / "ca.REZ");
  }
  ASSERT_TRUE(killed) << "no solve was caught while it ran";
  ASSERT_TRUE(fs::exists(batchDir_ / "SIMPL.LCK"));
  ASSERT_TRUE(fs::exists(batchDir_ / "SIMPL.ISX"));

  const testsupport::CommandRun r = Batch({"solve", "lp", "ca"});
  EXPECT_EQ(r.exit.status, 0) << r.err;
  EXPECT_EQ(r.out, alone.out);
  EXPECT_EQ(ReadFile(batchDir_ / "ca.REZ"), alone.rez);
  EXPECT_FALSE(fs::exists(batchDir_ / "SIMPL.LCK"));
  EXPECT_FALSE(fs::exists(batchDir_ / "SIMPL.ISX"));
}

// Every output of a solve is looked at before anything is written: a refused solve
// leaves every file as it was, the older log and results included.
TEST_F(SolveDirectory, ARefusedSolveChangesNoFile) {
  // Maximise 5x1 + 4x2, 6x1 + 4x2 <= 24, x1 + 2x2 <= 6, x1 and x2 integer.
  const std::string integer =
      Crlf({"2", "0", "2", "2", "1", "2", "1 0 24", "2 0 6", "1 1 6", "2 1 1", "3 1 -5", "1 2 4", "2 2 2", "3 2 -4"});
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> directories;
    std::string named;  // what the message names
  } kCases[] = {
      {"results_file_a_directory", {"solve", "lp", "task"}, {{"task.isx", integer}}, {"task.rez"}, "\"task.rez\""},
      {"log_a_directory", {"solve", "lp", "task"}, {{"task.isx", integer}}, {"iterativ.txt"}, "\"iterativ.txt\""},
      {"ranges_file_a_directory",
       {"solve", "lp", "task", "--ranges"},
       {{"task.isx", integer}},
       {"task.ranges.csv"},
       "\"task.ranges.csv\""},
      {"temporary_name_taken",
       {"solve", "lp", "task"},
       {{"task.isx", integer}, {"prom", "the user's\r\n"}},
       {},
       "\"prom\""},
      {"game_results_file_a_directory",
       {"solve", "games", "g"},
       {{"g.isx",
         Crlf({"2", "2", " 3.0000000000E+00", "-1.0000000000E+00", " 0.0000000000E+00", " 2.0000000000E+00"})}},
       {"g.rez"},
       "\"g.rez\""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const auto& [name, bytes] : c.files) Give(name, bytes);
    for (const char* older : {"task.rez", "iterativ.txt", "g.rez"})
      if (std::find(c.directories.begin(), c.directories.end(), older) == c.directories.end())
        Give(older, std::string("the older ") + older + "\r\n");
    for (const std::string& d : c.directories) fs::create_directory(batchDir_ / d);
    const auto before = Entries(batchDir_);
    const testsupport::CommandRun b = Batch(c.args);
    EXPECT_EQ(b.exit.status, 2);
    EXPECT_EQ(b.out, "");
    EXPECT_NE(b.err.find(c.named), std::string::npos) << b.err;
    EXPECT_EQ(Entries(batchDir_), before);
  }
}

// plan.isx and PLAN.ISX side by side: each solve reads the file its name spells
// (the check, the solve and --exact alike), the dialogue as the batch; a name that
// spells neither is refused as ambiguous, naming both.
TEST_F(SolveDirectory, TheFileNamedExactlyIsTheFileSolved) {
  // x1 + x2 <= 4, x1 + 3x2 <= 6: max 3x1 + 2x2 is 12, max 5x1 + 2x2 is 20.
  const auto problem = [](const char* c1) {
    return Crlf({"2", "0", "2", "0", "1 0 4", "2 0 6", "1 1 1", "2 1 1", std::string("3 1 -") + c1, "1 2 1", "2 2 3",
                 "3 2 -2"});
  };
  const struct {
    const char* base;
    const char* L;
  } kCases[] = {{"plan", "L= 1.2000000000E+01"}, {"PLAN", "L= 2.0000000000E+01"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.base);
    Fresh();
    Give("plan.isx", problem("3"));
    Give("PLAN.ISX", problem("5"));
    const testsupport::PipedRun d = Dialogue(SolveKeys(c.base));
    EXPECT_TRUE(d.exit.exited && d.exit.status == 0);
    const testsupport::CommandRun b = Batch({"solve", "lp", c.base, "--exact"});
    EXPECT_EQ(b.exit.status, 0) << b.err;
    const std::vector<std::string> out = SplitLines(b.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), "Ответ комплекса совпадает с точным (с точностью 0.01).");
    const std::string rez = ReadFile(batchDir_ / (std::string(c.base) + ".REZ"));
    EXPECT_NE(rez.find(c.L), std::string::npos) << rez;
    EXPECT_TRUE(SameFiles());
  }
  Fresh();
  Give("plan.isx", problem("3"));
  Give("PLAN.ISX", problem("5"));
  const auto before = Entries(batchDir_);
  const testsupport::CommandRun b = Batch({"solve", "lp", "Plan"});
  EXPECT_EQ(b.exit.status, 2);
  EXPECT_NE(b.err.find("\"plan.isx\""), std::string::npos) << b.err;
  EXPECT_NE(b.err.find("\"PLAN.ISX\""), std::string::npos) << b.err;
  EXPECT_EQ(Entries(batchDir_), before);
}

// A link of the user's by a working file's name is neither written through nor
// removed: the solve that would use the file is refused, one that would not leaves it.
TEST_F(SolveDirectory, TheUsersLinksByWorkingFileNamesStay) {
  const std::string continuous = Crlf({"1", "0", "1", "0", "1 0 4", "1 1 1", "2 1 -1"});
  const std::string integer = Crlf({"1", "0", "1", "1", "1", "1 0 4", "1 1 1", "2 1 -1"});
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string source;  // task.isx or g.isx
    const char* link;
    const char* target;
    bool targetExists;
    int status;
  } kCases[] = {
      {"simplex_file_a_dangling_link", {"solve", "lp", "task"}, continuous, "SIMPL.ISX", "nowhere.txt", false, 2},
      {"simplex_file_a_link_to_a_file", {"solve", "lp", "task"}, continuous, "SIMPL.ISX", "mine.txt", true, 2},
      {"cut_file_a_dangling_link_beside_a_continuous_problem",
       {"solve", "lp", "task"},
       continuous,
       "S.ISX",
       "nowhere.txt",
       false,
       0},
      {"cut_file_a_link_beside_an_integer_problem", {"solve", "lp", "task"}, integer, "S.ISX", "mine.txt", true, 2},
      {"game_simplex_file_a_dangling_link",
       {"solve", "games", "g"},
       Crlf({"1", "1", " 1.0000000000E+00"}),
       "SIMPL.ISX",
       "nowhere.txt",
       false,
       2},
      {"game_data_file_a_link",
       {"solve", "games", "g"},
       Crlf({"1", "1", " 1.0000000000E+00"}),
       "duelplan.isx",
       "mine.txt",
       true,
       2},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Give(c.args[1] == "lp" ? "task.isx" : "g.isx", c.source);
    if (c.targetExists) Give(c.target, "the user's own\r\n");
    fs::create_symlink(c.target, batchDir_ / c.link);
    const testsupport::CommandRun b = Batch(c.args);
    EXPECT_EQ(b.exit.status, c.status) << b.err;
    ASSERT_TRUE(fs::is_symlink(batchDir_ / c.link));
    EXPECT_EQ(fs::read_symlink(batchDir_ / c.link), c.target);
    EXPECT_EQ(ReadFile(batchDir_ / c.target), c.targetExists ? "the user's own\r\n" : "");
    EXPECT_EQ(fs::exists(batchDir_ / c.target), c.targetExists);
    if (c.status == 2) {
      EXPECT_NE(b.err.find(std::string("\"") + c.link + "\""), std::string::npos) << b.err;
    }
  }
}

}  // namespace
