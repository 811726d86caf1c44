#include "games/value_lines.h"

namespace games {

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\x1a'; }

bool BlankLine(const std::string& s) {
  for (char c : s)
    if (!Blank(c)) return false;
  return true;
}
}  // namespace

ValueLines::ValueLines(files::TextReader& in) : name_(in.Name()) {
  while (!in.Eof()) lines_.push_back(in.ReadLine());
}

bool ValueLines::AtEnd() const {
  for (size_t k = next_; k < lines_.size(); ++k)
    if (!BlankLine(lines_[k])) return false;
  return true;
}

std::string ValueLines::NextToken() {
  while (next_ < lines_.size() && BlankLine(lines_[next_])) ++next_;
  if (next_ >= lines_.size()) throw files::FormatError(name_, Line(), "файл кончился");
  const std::string& s = lines_[next_];
  // The blank lines were passed above, so s has a non-blank character and the scan stops inside
  // it.
  size_t a = 0;
  while (Blank(s[a])) ++a;
  size_t b = a;
  while (b < s.size() && !Blank(s[b])) ++b;
  return s.substr(a, b - a);
}

int16_t ValueLines::ReadInt() {
  std::string t = NextToken();
  int16_t v = 0;
  if (files::ValInt(t, v) != 0) throw files::FormatError(name_, Line(), "\"" + t + "\" - не целое число");
  ++next_;
  return v;
}

double ValueLines::ReadReal() {
  std::string t = NextToken();
  double v = 0;
  if (files::ValReal(t, v) != 0)
    throw files::FormatError(name_, Line(),
                             files::OutOfFileRange(t) ? files::RangeRefusal(t) : "\"" + t + "\" - не число");
  ++next_;
  return v;
}

std::vector<std::string> ValueLines::Rest() const {
  return std::vector<std::string>(lines_.begin() + static_cast<long>(next_), lines_.end());
}

}  // namespace games
