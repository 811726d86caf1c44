/*
 * Starts child programs with fork and exec, feeds them input and gathers their output and exit
 * status under a deadline. A pseudo-terminal session lives across calls: the reads append to one
 * output buffer, and the text searches run over it by position. The two pipe runners do everything
 * in one call: set up the pipes, fork, read until the end of output or the deadline, then collect
 * the child. A child that outlives its deadline is killed and reaped, and its Exit keeps exited
 * false.
 */
#include "testing/pty_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// Rounds towards zero, so less than a millisecond left counts as 0, which the callers take as time
// out.
long long MsLeft(Clock::time_point end) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
}

// Runs in the forked child. putenv keeps the pointer it is given, so the strings of env must live
// until execv. If execv fails, _exit ends the child without the exit handlers and stdio flushing
// copied from the test process; 127 is the shell's status for a command not found.
[[noreturn]] void ExecChild(const std::string& path, const std::vector<std::string>& args,
                            const std::vector<std::string>& env) {
  for (const auto& e : env) putenv(const_cast<char*>(e.c_str()));
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(path.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(path.c_str(), argv.data());
  _exit(127);
}

Exit ExitOf(int st) {
  Exit e;
  e.exited = true;
  // A child killed by SIGKILL (9) gives 137.
  e.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  return e;
}

// Waits up to timeoutMs for the child, then kills it; pid is -1 afterwards.
Exit WaitExit(pid_t& pid, int timeoutMs) {
  if (pid <= 0) return {};
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  int st = 0;
  for (;;) {
    // Asked before the deadline is looked at, so a timeout of 0 still collects a child that has
    // already ended.
    if (waitpid(pid, &st, WNOHANG) == pid) break;
    if (Clock::now() >= end) {
      kill(pid, SIGKILL);
      // SIGKILL cannot be caught, so this blocking wait returns soon and leaves no zombie.
      waitpid(pid, &st, 0);
      pid = -1;
      return {};
    }
    usleep(5000);
  }
  pid = -1;
  return ExitOf(st);
}

// write may take only part of the bytes, hence the loop; an error ends it silently and the rest is
// dropped.
void WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<size_t>(n);
  }
}

winsize Size(int cols, int rows) {
  winsize ws{};
  ws.ws_col = static_cast<unsigned short>(cols);
  ws.ws_row = static_cast<unsigned short>(rows);
  return ws;
}

}  // namespace

PtySession::PtySession(const std::string& path, int cols, int rows, const std::vector<std::string>& env,
                       const std::vector<std::string>& args) {
  winsize ws = Size(cols, rows);
  // The child gets the terminal's other end as its standard streams and controlling terminal, with
  // the size already set when it starts.
  pid_ = forkpty(&master_, nullptr, nullptr, &ws);
  if (pid_ == 0) {
    std::vector<std::string> all = {"TERM=xterm-256color", "LC_ALL=C.UTF-8"};
    // The caller's entries come last, so a TERM or LC_ALL among them replaces the default.
    all.insert(all.end(), env.begin(), env.end());
    ExecChild(path, args, all);
  }
}

PtySession::~PtySession() {
  // pid_ is -1 once Wait has collected the child, so a reused process id is not signalled.
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int st;
    waitpid(pid_, &st, 0);
  }
  if (master_ >= 0) close(master_);
}

size_t PtySession::WaitFor(const std::string& text, int timeoutMs, size_t from) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The whole buffer is searched from the position, so text already collected counts and text
    // split between two reads is found.
    const size_t at = out_.find(text, from);
    if (at != std::string::npos) return at + text.size();
    const long long left = MsLeft(end);
    if (left <= 0 || !ReadSome(static_cast<int>(left))) return std::string::npos;
  }
}

size_t PtySession::Steps(const std::vector<Step>& steps, size_t from, int timeoutMs) {
  for (const Step& step : steps) {
    Send(step.keys);
    // Each search starts after the previous match, so an earlier text cannot satisfy a later step.
    from = WaitFor(step.shown, timeoutMs, from);
    if (from == std::string::npos) {
      ADD_FAILURE() << "after the keys \"" << step.keys << "\" no \"" << step.shown << "\" came: " << out_;
      return from;
    }
  }
  return from;
}

void PtySession::Send(const std::string& bytes) { WriteAll(master_, bytes); }

void PtySession::Resize(int cols, int rows) {
  winsize ws = Size(cols, rows);
  ioctl(master_, TIOCSWINSZ, &ws);
  // The kernel signals only a real change of size; this reaches the child even when the size is
  // the same.
  if (pid_ > 0) kill(pid_, SIGWINCH);
}

void PtySession::Signal(int sig) {
  if (pid_ > 0) kill(pid_, sig);
}

Exit PtySession::Wait(int timeoutMs) {
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pid_ > 0) {
    int st = 0;
    if (waitpid(pid_, &st, WNOHANG) == pid_) {
      pid_ = -1;
      // Output written just before the exit may still be in the terminal; reading goes on until 50
      // ms of silence or the end.
      while (ReadSome(50)) {
      }
      return ExitOf(st);
    }
    if (Clock::now() >= end) return WaitExit(pid_, 0);
    // Without this draining, a child blocked on a full terminal buffer could not end.
    ReadSome(10);
  }
  return {};
}

bool PtySession::ReadSome(int timeoutMs) {
  pollfd p{master_, POLLIN, 0};
  if (poll(&p, 1, timeoutMs) <= 0) return false;
  char buf[4096];
  const ssize_t n = read(master_, buf, sizeof buf);
  if (n <= 0) return false;  // EIO once the child has closed the terminal
  out_.append(buf, static_cast<size_t>(n));
  return true;
}

PipedRun RunPiped(const std::string& path, const std::string& input, const std::vector<std::string>& env, int timeoutMs,
                  const std::vector<std::string>& args) {
  int in[2], out[2];
  PipedRun r;
  if (pipe(in) != 0) return r;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return r;
  }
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
  // The parent must drop its copy of the write end, or the end of the output would never be seen.
  close(in[0]);
  close(out[1]);
  // A child that exits without reading its input would otherwise kill the test process through
  // SIGPIPE; the setting stays for the whole process.
  signal(SIGPIPE, SIG_IGN);
  WriteAll(in[1], input);
  close(in[1]);
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p{out[0], POLLIN, 0};
    const long long left = MsLeft(end);
    if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
    char buf[4096];
    const ssize_t n = read(out[0], buf, sizeof buf);
    if (n <= 0) break;
    r.output.append(buf, static_cast<size_t>(n));
  }
  close(out[0]);
  // The child gets at least 100 ms to exit after its output ends, even when the deadline has
  // passed.
  r.exit = WaitExit(pid, static_cast<int>(std::max<long long>(MsLeft(end), 100)));
  return r;
}

CommandRun RunCommand(const std::string& path, const std::vector<std::string>& args,
                      const std::vector<std::string>& env, int timeoutMs) {
  CommandRun r;
  int out[2], err[2];
  if (pipe(out) != 0) return r;
  if (pipe(err) != 0) {
    close(out[0]);
    close(out[1]);
    return r;
  }
  pid_t pid = fork();
  if (pid == 0) {
    dup2(out[1], 1);
    dup2(err[1], 2);
    for (int fd : {out[0], out[1], err[0], err[1]}) close(fd);
    close(0);
    setsid();
    ExecChild(path, args, env);
  }
  close(out[1]);
  close(err[1]);
  const auto end = Clock::now() + std::chrono::milliseconds(timeoutMs);
  pollfd p[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* into[2] = {&r.out, &r.err};
  int open = 2;
  while (open > 0) {
    const long long left = MsLeft(end);
    if (left <= 0 || poll(p, 2, static_cast<int>(left)) <= 0) break;
    for (int i = 0; i < 2; ++i) {
      // A hang-up can come without POLLIN; the read then returns 0 and the stream is closed below.
      if (p[i].fd < 0 || !(p[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buf[4096];
      const ssize_t n = read(p[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(p[i].fd);
        // poll skips negative descriptors, so the other stream can still be waited for.
        p[i].fd = -1;
        --open;
      } else {
        into[i]->append(buf, static_cast<size_t>(n));
      }
    }
  }
  for (const pollfd& q : p)
    if (q.fd >= 0) close(q.fd);
  r.exit = WaitExit(pid, static_cast<int>(std::max<long long>(MsLeft(end), 100)));
  return r;
}

}  // namespace testsupport
