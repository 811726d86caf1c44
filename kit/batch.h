// The batch front-end of a directive: the answers come from the command line, the
// outcome lines that the screen would show go to standard output as plain UTF-8
// text, messages to standard error. Nothing is drawn and no key is read.
#pragma once
#include <initializer_list>
#include <ostream>
#include <string>
#include <string_view>

#include "kit/kit.h"

namespace kit {

// Exit statuses of a batch run.
enum BatchStatus : int {
  kSolved = 0,      // solved (an approximate result included)
  kNoSolution = 1,  // solved, and the problem has no solution
  kRefused = 2,     // refused: a missing or malformed file, a limit, bad arguments
};

class Batch {
 public:
  // `program` prefixes every message ("sorvata2: ...").
  Batch(std::string_view program, std::ostream& out, std::ostream& err) : program_(program), out_(out), err_(err) {}

  // One outcome line: the screen's text without its leading blanks.
  void Line(std::string_view text);
  // The same for a line the screen writes in coloured spans.
  void Line(std::initializer_list<Span> spans);
  // A message on standard error; returns kRefused.
  int Refuse(std::string_view message);

  // The question for a file to read, as the dialogue asks it: "" when `name` is a
  // regular file that can be read, else the message the question would show (the
  // file is not there, or is a directory, a device, a pipe).
  static std::string ReadableFileRefusal(const std::string& name);

  std::ostream& Out() { return out_; }

 private:
  std::string program_;
  std::ostream& out_;
  std::ostream& err_;
};

// A screen text without its leading and trailing blanks.
std::string_view Trimmed(std::string_view text);

}  // namespace kit
