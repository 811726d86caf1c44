/*
 * Splits source text into lines once, at construction, and then hands out one item per line
 * through a cursor that only moves forward. ReadInt and ReadReal both take their text from
 * NextItem, which skips blank lines and records the line number that their error messages quote.
 * RestLines hands over what the cursor has not reached and finishes the reading.
 */
#include "transport/element_reader.h"

namespace transport {

namespace {
// The character 0x1A, the DOS end-of-file mark, counts as blank, so a last line holding only that
// mark does not look like one more element.
bool Blank(const std::string& line) {
  for (char c : line)
    if (c != ' ' && c != '\t' && c != '\x1a') return false;
  return true;
}
}  // namespace

std::string IntegerElement(long v) { return files::Int(v); }
std::string RealElement(double v) { return files::Exp17(v); }

ElementReader::ElementReader(std::string_view name) : name_(name) {
  files::TextReader r(name, files::kTransportSourceMax);
  Load(r);
}

ElementReader ElementReader::FromString(std::string text, std::string name) {
  ElementReader e;
  e.name_ = name;
  files::TextReader r = files::TextReader::FromString(std::move(text), std::move(name));
  e.Load(r);
  return e;
}

void ElementReader::Load(files::TextReader& r) {
  while (!r.Eof()) lines_.push_back(r.ReadLine());
}

bool ElementReader::AtEnd() const {
  for (size_t k = next_; k < lines_.size(); ++k)
    if (!Blank(lines_[k])) return false;
  return true;
}

std::string ElementReader::NextItem() {
  while (next_ < lines_.size() && Blank(lines_[next_])) ++next_;
  if (next_ >= lines_.size())
    throw files::FormatError(name_, static_cast<int>(lines_.size()) + 1, "файл кончился раньше времени");
  const std::string& line = lines_[next_];
  // The increment comes first, so the 0-based index becomes the 1-based line number: reading
  // lines_[0] sets both next_ and lastLine_ to 1.
  lastLine_ = static_cast<int>(++next_);
  size_t from = line.find_first_not_of(" \t");
  size_t to = line.find_first_of(" \t", from);
  return line.substr(from, to == std::string::npos ? std::string::npos : to - from);
}

int16_t ElementReader::ReadInt() {
  const std::string item = NextItem();
  int16_t v = 0;
  if (files::ValInt(item, v) != 0)
    throw files::FormatError(name_, lastLine_, "ожидалось целое число, а не \"" + item + "\"");
  return v;
}

double ElementReader::ReadReal() {
  const std::string item = NextItem();
  double v = 0;
  if (files::ValReal(item, v) != 0)
    throw files::FormatError(
        name_, lastLine_,
        files::OutOfFileRange(item) ? files::RangeRefusal(item) : "ожидалось число, а не \"" + item + "\"");
  return v;
}

std::vector<std::string> ElementReader::RestLines() {
  // Blank lines from the cursor onwards are copied too.
  std::vector<std::string> rest(lines_.begin() + static_cast<long>(next_), lines_.end());
  next_ = lines_.size();
  return rest;
}

}  // namespace transport
