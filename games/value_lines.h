// A payoff-matrix file read one value per line: each read takes the first number
// of the next non-blank line and skips the rest of that line. The file counts as
// ended when only blank lines are left, so a stray empty line at the end of a
// hand-edited file is not taken for a value. The lines not yet read can be copied
// out unchanged.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace games {

class ValueLines {
 public:
  explicit ValueLines(files::TextReader& in);

  bool AtEnd() const;
  int16_t ReadInt();  // files::FormatError when the line does not start with one
  double ReadReal();
  // The lines after the last one read, as they stand.
  std::vector<std::string> Rest() const;
  int Line() const { return static_cast<int>(next_) + 1; }  // 1-based line to be read next
  const std::string& Name() const { return name_; }

 private:
  std::string NextToken();
  std::vector<std::string> lines_;
  size_t next_ = 0;
  std::string name_;
};

}  // namespace games
