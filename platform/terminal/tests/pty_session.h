// Runs an executable in a pseudo-terminal (or with a pipe on standard input) and
// lets a test read what it draws, type keys, resize the window and collect the
// exit status. Used by the end-to-end tests of the terminal and of the programs.
#pragma once
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace ptytest {

using Clock = std::chrono::steady_clock;

struct Exit {
  bool exited = false;  // false: still running after the timeout (then killed)
  int status = -1;      // exit status, or 128 + signal when killed by a signal
};

inline void ExecChild(const std::string& path, const std::vector<std::string>& args,
                      const std::vector<std::string>& env) {
  for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  _exit(127);
}

inline Exit WaitExit(pid_t& pid, int timeoutMs) {
  Exit e;
  if (pid <= 0) return e;
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int st = 0;
  for (;;) {
    const pid_t r = waitpid(pid, &st, WNOHANG);
    if (r == pid) break;
    if (Clock::now() >= end) {
      kill(pid, SIGKILL);
      waitpid(pid, &st, 0);
      pid = -1;
      return e;
    }
    usleep(5000);
  }
  pid = -1;
  e.exited = true;
  e.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return e;
}

// A child in a pseudo-terminal of the given size.
class PtySession {
 public:
  PtySession(const std::string& path, int cols, int rows, const std::vector<std::string>& env = {},
             const std::vector<std::string>& args = {}) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      std::vector<std::string> all = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
      all.insert(all.end(), env.begin(), env.end());
      ExecChild(path, args, all);
    }
  }
  ~PtySession() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      int st;
      waitpid(pid_, &st, 0);
    }
    if (master_ >= 0) close(master_);
  }
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool Started() const { return pid_ > 0 && master_ >= 0; }
  pid_t Pid() const { return pid_; }

  // Reads output until `text` has appeared since `from` (a position in Output()),
  // or the timeout passes. Returns the position just after the text, or npos.
  size_t WaitFor(const std::string& text, int timeoutMs = 10000, size_t from = 0) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const size_t at = out_.find(text, from);
      if (at != std::string::npos) return at + text.size();
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
      if (left <= 0 || !ReadSome(static_cast<int>(left))) return std::string::npos;
    }
  }

  void Send(const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }

  void Resize(int cols, int rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
    if (pid_ > 0) kill(pid_, SIGWINCH);
  }

  void Signal(int sig) {
    if (pid_ > 0) kill(pid_, sig);
  }

  // Waits for the child to end, draining its output meanwhile.
  Exit Wait(int timeoutMs = 10000) {
    const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (pid_ > 0) {
      int st = 0;
      if (waitpid(pid_, &st, WNOHANG) == pid_) {
        pid_ = -1;
        while (ReadSome(50)) {
        }
        Exit e;
        e.exited = true;
        e.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
        return e;
      }
      if (Clock::now() >= end) return WaitExit(pid_, 0);
      ReadSome(10);
    }
    return {};
  }

  const std::string& Output() const { return out_; }

 private:
  bool ReadSome(int timeoutMs) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    char buf[4096];
    const ssize_t n = read(master_, buf, sizeof buf);
    if (n <= 0) return false;  // EIO once the child has closed the terminal
    out_.append(buf, static_cast<size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  std::string out_;
};

// A child whose standard input is a pipe fed with `input` (then closed unless
// keepOpen), standard output and error collected.
struct PipedRun {
  Exit exit;
  std::string output;
};

inline PipedRun RunPiped(const std::string& path, const std::string& input, const std::vector<std::string>& env = {},
                         int timeoutMs = 10000, const std::vector<std::string>& args = {}) {
  int in[2], out[2];
  PipedRun r;
  if (pipe(in) != 0 || pipe(out) != 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(out[1], 2);
    close(in[0]);
    close(in[1]);
    close(out[0]);
    close(out[1]);
    setsid();  // no controlling terminal: the program cannot reach the test's tty
    ExecChild(path, args, env);
  }
  close(in[0]);
  close(out[1]);
  signal(SIGPIPE, SIG_IGN);
  size_t done = 0;
  while (done < input.size()) {
    const ssize_t n = write(in[1], input.data() + done, input.size() - done);
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(in[1]);
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[4096];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    r.output.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  r.exit = WaitExit(pid, static_cast<int>(std::max<long long>(left, 100)));
  return r;
}

}  // namespace ptytest
