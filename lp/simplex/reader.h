// The reader of the simplex file (its format is in simplex.h), and the reading of
// one element line "I J A" by the same rules, for the writers that check a line
// before they copy it into the file.
//
// The file is read whole into memory with one system read per open; numbers are
// parsed without iostreams. Every value is the double strtod gives for its text
// (in the "C" locale): the usual spellings are converted as one exact integer
// times or divided by an exact power of ten, which rounds the same, and the rest
// goes to strtod.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace simplex {

// Reads a simplex file column by column.
class SimplexReader {
 public:
  // Opens the file, reads M and NT (lines 1 and 2) and the first element.
  explicit SimplexReader(const std::string& fileName);
  // The same on text already in memory (tests).
  static SimplexReader FromText(std::string text, std::string name = "<text>");

  int M() const { return m_; }
  int NT() const { return nt_; }
  // Fills vec[1..M+2] with column col (vec[M+2] := -(vec[1]+...+vec[M])) using and
  // advancing the look-ahead element. Requires that the file stands at the first
  // element of column col or later; col ascends from call to call.
  void ReadColumn(int col, int M, std::vector<double>& vec);
  // Back to the first element, as reopening the file does: with reread the file
  // is read from disk again; without, the text already read is parsed again.
  void Rewind(bool reread);
  bool AtEnd() const { return laCol_ < 0; }
  // The column of the look-ahead element (-1 at the end).
  int NextColumn() const { return laCol_; }

 private:
  SimplexReader() = default;
  void Load();
  void ParseHeader();
  void NextElement();
  [[noreturn]] void Malformed(const char* what) const;
  std::string name_;
  std::string text_;
  const char* p_ = nullptr;
  const char* end_ = nullptr;
  size_t bodyStart_ = 0;
  int line_ = 1;
  int m_ = 0, nt_ = 0;
  int laRow_ = 0, laCol_ = -1;
  double laVal_ = 0;
  bool fromFile_ = false;
};

// One line of element text (no line end in it) as the reader takes an element:
// blanks or tabs, the integers I and J and the value A, each followed by a blank, a
// tab or the end of the line; whatever follows A is a remark. The numbers are read
// as SimplexReader reads them, so a line taken here gives the reader the same I, J
// and A. Empty: the line holds nothing but blanks and tabs. Malformed: it holds
// something that is not such an element. aText is the text of A within the line
// (for a reason that quotes it, or to tell a written 0 from a number too small for
// any real, which is read as 0 too).
struct ElementText {
  enum Kind { Element, Empty, Malformed } kind = Malformed;
  long i = 0, j = 0;
  double a = 0;
  std::string_view aText;
};
ElementText ReadElementText(std::string_view line);

}  // namespace simplex
