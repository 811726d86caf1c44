// Reads the elements of a source-data file one per line: each element is the
// first item of the next line that is not blank, the rest of its line skipped.
// The end of the file is where only blank lines remain, so a file that ends with an
// empty line still ends after its last element. Lines not yet read can be copied
// out unchanged.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/files.h"

namespace transport {

// An element as the program writes it into the file, one a line: an integer (M, N,
// A, B) in plain decimal, a real (CT) in the 17-character exponent form.
std::string IntegerElement(long v);
std::string RealElement(double v);

class ElementReader {
 public:
  explicit ElementReader(std::string_view name);  // files::FileError when it cannot be read
  static ElementReader FromString(std::string text, std::string name = "<text>");

  bool AtEnd() const;  // no element is left
  // The next element; files::FormatError when the file has ended or the item is
  // not a number of the kind asked for.
  int16_t ReadInt();
  double ReadReal();
  // The lines after the last element read, as they stand.
  std::vector<std::string> RestLines();

 private:
  ElementReader() = default;
  void Load(files::TextReader& r);
  std::string NextItem();  // the item, or throws at the end
  std::string name_;
  std::vector<std::string> lines_;
  size_t next_ = 0;   // the next line to read
  int lastLine_ = 0;  // 1-based line of the last item read
};

}  // namespace transport
