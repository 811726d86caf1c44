// The two backends RunProgram chooses between, and the pieces of them that tests
// reach directly. Only this folder includes ncurses.
#pragma once
#include <termios.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/keyboard/keyboard.h"

namespace term {

// How long a lone Esc waits for the rest of an escape sequence.
constexpr int kEscDelayMs = 50;
// Longest wait between two calls of kbd::RunIdle while the program waits.
constexpr int kIdleMs = 20;
// A program that polls KeyPressed sees the screen refreshed at most this often.
constexpr int kPollMs = 30;

// Makes the C library speak UTF-8 (the character type of the environment's
// locale, or a UTF-8 one), so that the box-drawing and Cyrillic characters reach
// the terminal as UTF-8; every other category stays "C".
void UseUtf8Locale();

// Keys piped on a file descriptor (standard input when it is not a terminal),
// decoded as a terminal's bytes. Keys are given only when the program reads one:
// KeyPressed is always false, Delay does not sleep, nothing is drawn. At the end of
// the input ReadKey throws kbd::InputEnded, and AtEnd (asked by loops that poll)
// is true once the input holds no more keys.
class PipedBackend : public kbd::Backend {
 public:
  explicit PipedBackend(int fd) : fd_(fd) {}
  int ReadKey() override;
  bool KeyPressed() override { return false; }
  void Delay(int ms) override;
  bool AtEnd() override;
  // The pipe is at its end, keys still to be read or not.
  bool SourceEnded() override;

 private:
  // Takes in what the pipe holds now, without waiting: every byte while `all`,
  // else until a key is decoded.
  void TakeIn(bool all);
  int fd_;
  bool eof_ = false;
  kbd::KeyDecoder decoder_;
};

// The full-screen terminal: draws page 0 of the console with ncurses and reads
// the terminal's bytes through the key decoder.
class CursesBackend : public kbd::Backend {
 public:
  CursesBackend();
  ~CursesBackend() override;
  // Takes over the terminal; false (with a message on standard error) when it
  // cannot be used.
  bool Start();
  // Gives the terminal back as it was. Safe to call more than once.
  void Stop();

  int ReadKey() override;
  bool KeyPressed() override;
  void Delay(int ms) override;
  void Refresh() override;

  struct State;

 private:
  std::unique_ptr<State> s_;
};

// The DOS colour number (0-7) as the terminal's colour number (ANSI order: blue
// and red swap places, and so do cyan and brown).
int AnsiColor(int dosColor);

// The one line shown while the terminal is smaller than the 80 x 25 screen.
std::string TooSmallMessage(int cols, int rows);

// Runs body on the given backend with RunProgram's endings (exit codes, temporary
// files removed); RunProgram calls it with the backend it picked.
int RunOn(kbd::Backend& backend, const std::function<void()>& body, const std::function<void()>& restore = {});

// Installs the handlers of SIGINT, SIGTERM and SIGHUP: the terminal is restored
// (when the curses screen is up), the registered temporary files are removed and
// the process ends with status 128 + the signal number. With `brokenPipeToo`
// SIGPIPE ends it the same way (a batch run whose output is no longer read).
void InstallSignalHandlers(bool brokenPipeToo = false);

// What a signal handler writes to the terminal and the line settings it puts
// back while the curses screen is up (set by CursesBackend, empty otherwise).
void SetSignalRestore(const std::string& sequence, int fd, const termios& settings);
void ClearSignalRestore();

}  // namespace term
