// Runs an executable in a pseudo-terminal (or with a pipe on standard input) and
// lets a test read what it draws, type keys, resize the window and collect the
// exit status. Used by the end-to-end tests of the terminal and of the programs.
#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

namespace testsupport {

struct Exit {
  bool exited = false;  // false: still running after the timeout (then killed)
  int status = -1;      // exit status, or 128 + signal when killed by a signal
};

// A child in a pseudo-terminal of the given size, with TERM=xterm-256color and
// LC_ALL=C.UTF-8 and then `env` ("NAME=value") in its environment.
class PtySession {
 public:
  PtySession(const std::string& path, int cols, int rows, const std::vector<std::string>& env = {},
             const std::vector<std::string>& args = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool Started() const { return pid_ > 0 && master_ >= 0; }
  pid_t Pid() const { return pid_; }

  // Reads output until `text` has appeared since `from` (a position in Output()),
  // or the timeout passes. Returns the position just after the text, or npos.
  size_t WaitFor(const std::string& text, int timeoutMs = 10000, size_t from = 0);
  // Keys typed, then the text they must bring.
  struct Step {
    std::string keys, shown;
  };
  // Types each step's keys and waits for its text after the previous one, from
  // `from` on. Returns the position just after the last text; npos, with a test
  // failure naming the step and the output so far, when a text does not come.
  size_t Steps(const std::vector<Step>& steps, size_t from = 0, int timeoutMs = 10000);
  void Send(const std::string& bytes);
  void Resize(int cols, int rows);
  void Signal(int sig);
  // Waits for the child to end, draining its output meanwhile; kills it after the
  // timeout.
  Exit Wait(int timeoutMs = 10000);

  const std::string& Output() const { return out_; }

 private:
  bool ReadSome(int timeoutMs);

  pid_t pid_ = -1;
  int master_ = -1;
  std::string out_;
};

// A child whose standard input is a pipe fed with `input` (then closed), standard
// output and error collected together, without a controlling terminal.
struct PipedRun {
  Exit exit;
  std::string output;
};

PipedRun RunPiped(const std::string& path, const std::string& input, const std::vector<std::string>& env = {},
                  int timeoutMs = 10000, const std::vector<std::string>& args = {});

// A command-line run: standard input closed, standard output and error collected
// apart, no controlling terminal.
struct CommandRun {
  Exit exit;
  std::string out, err;
};

CommandRun RunCommand(const std::string& path, const std::vector<std::string>& args,
                      const std::vector<std::string>& env = {}, int timeoutMs = 60000);

}  // namespace testsupport
