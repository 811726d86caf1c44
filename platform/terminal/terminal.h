// Runs a console program on the backend that fits standard input: the ncurses
// screen when it is a terminal, keys piped on standard input otherwise (never
// drawing). Restores the terminal on every way out, signals included, and removes
// the temporary files still open.
#pragma once
#include <functional>

namespace term {

// Runs body and returns the exit status: 0 when it returns (or the status of a
// kbd::ProgramExit), 3 when the input ended (kbd::InputEnded), 1 after an
// unexpected error (reported on standard error after the terminal is restored).
int RunProgram(const std::function<void()>& body);

// Runs a batch body: no terminal and no keys (a read of one is an internal error,
// status 1), the signal handlers (SIGPIPE too) removing the temporary files.
// Returns the body's status; a files::FileError ends the run with status 2 and its
// message on standard error ("program: message"), the temporary files removed.
int RunBatch(const std::function<int()>& body);

// True while the ncurses screen is in use (false for piped input and tests).
bool IsInteractive();

}  // namespace term
