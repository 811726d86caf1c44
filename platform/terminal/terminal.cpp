// Picks the backend for standard input, runs the program's body and turns its
// ways out into exit statuses; the signal handlers that give the terminal back.
#include "platform/terminal/terminal.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/files/files.h"
#include "platform/terminal/backends.h"

namespace term {
namespace {

bool g_interactive = false;

// Filled before the curses screen starts and read only by the signal handler.
char g_restoreSeq[512];
// Byte count of g_restoreSeq, which has no terminating zero; a length of 0 makes WriteAll return
// without writing.
volatile sig_atomic_t g_restoreLen = 0;
int g_restoreFd = 1;
termios g_restoreTermios;
volatile sig_atomic_t g_restoreArmed = 0;

// Uses nothing but write, so the signal handler can call it. A short write advances p and goes on:
// with 20 bytes of which 8 were taken, the next call offers the remaining 12. EINTR is retried,
// other errors drop the rest.
void WriteAll(int fd, const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return;
    }
    p += w;
    n -= static_cast<size_t>(w);
  }
}

// Ends with _exit, so no destructors or exit handlers run and stdio buffers are not flushed; the
// terminal and the temporary files are therefore dealt with here. SIGINT (2) gives status 130.
extern "C" void OnFatalSignal(int sig) {
  const int savedErrno = errno;
  if (g_restoreArmed) {
    WriteAll(g_restoreFd, g_restoreSeq, static_cast<size_t>(g_restoreLen));
    tcsetattr(STDIN_FILENO, TCSANOW, &g_restoreTermios);
  }
  files::RemoveRegisteredTemps();
  errno = savedErrno;
  _exit(128 + sig);
}

const char* ProgramName() {
#ifdef __GLIBC__
  return program_invocation_short_name;
#else
  return "program";
#endif
}

}  // namespace

void SetSignalRestore(const std::string& sequence, int fd, const termios& settings) {
  // Disarmed before the fields change and armed again last, so a signal arriving in between skips
  // the restore rather than using a half-copied sequence.
  g_restoreArmed = 0;
  // A sequence longer than the buffer is cut: of 600 bytes the first 512 are kept.
  const size_t n = std::min(sequence.size(), sizeof g_restoreSeq);
  std::memcpy(g_restoreSeq, sequence.data(), n);
  g_restoreLen = static_cast<sig_atomic_t>(n);
  g_restoreFd = fd;
  g_restoreTermios = settings;
  g_restoreArmed = 1;
}

void ClearSignalRestore() { g_restoreArmed = 0; }

void InstallSignalHandlers(bool brokenPipeToo) {
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  // All four signals are held back while the handler runs, so a second one cannot interrupt the
  // cleanup. SIGPIPE is included even when it has no handler here.
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&sa.sa_mask, sig);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) sigaction(sig, &sa, nullptr);
  if (brokenPipeToo) sigaction(SIGPIPE, &sa, nullptr);
}

int RunOn(kbd::Backend& backend, const std::function<void()>& body, const std::function<void()>& restore) {
  kbd::ScopedBackend scope(&backend);
  int code = 0;
  std::string error;
  try {
    body();
  } catch (const kbd::ProgramExit& e) {
    code = e.code;
  } catch (const kbd::InputEnded&) {
    code = 3;
  } catch (const std::exception& e) {
    code = 1;
    error = e.what();
  } catch (...) {
    code = 1;
    error = "неизвестная ошибка";
  }
  // Comes before the error is printed, so that the message lands on the restored terminal and not
  // on the curses screen. Piped runs pass no restore.
  if (restore) restore();
  files::RemoveRegisteredTemps();
  if (!error.empty()) std::fprintf(stderr, "%s: внутренняя ошибка: %s\n", ProgramName(), error.c_str());
  return code;
}

int RunProgram(const std::function<void()>& body) {
  InstallSignalHandlers();
  if (isatty(STDIN_FILENO)) {
    CursesBackend screen;
    if (!screen.Start()) {
      files::RemoveRegisteredTemps();
      return 1;
    }
    g_interactive = true;
    // The callback stops the screen inside RunOn; the destructor's later Stop finds it already
    // stopped and returns at once.
    const int code = RunOn(screen, body, [&] {
      screen.Stop();
      g_interactive = false;
    });
    return code;
  }
  PipedBackend piped(STDIN_FILENO);
  return RunOn(piped, body);
}

int RunBatch(const std::function<int()>& body) {
  // Standard output closed by its reader (a pipe into head) ends the run as the
  // other signals do, the temporary files removed.
  InstallSignalHandlers(true);
  kbd::SetBackend(nullptr);
  int code = 0;
  std::string error;
  try {
    code = body();
  } catch (const files::FileError& e) {
    // Flushes the output produced so far, so that it precedes the message when both streams go to
    // the same place.
    std::fflush(stdout);
    std::fprintf(stderr, "%s: %s\n", ProgramName(), e.what());
    code = 2;
  } catch (const kbd::ProgramExit& e) {
    code = e.code;
  } catch (const kbd::InputEnded&) {
    // Status 1 here, unlike the 3 of RunOn: a batch body has no business reading keys.
    code = 1;
    error = "пакетный запуск ожидал нажатия клавиши";
  } catch (const std::exception& e) {
    code = 1;
    error = e.what();
  }
  files::RemoveRegisteredTemps();
  if (!error.empty()) std::fprintf(stderr, "%s: внутренняя ошибка: %s\n", ProgramName(), error.c_str());
  return code;
}

bool IsInteractive() { return g_interactive; }

}  // namespace term
