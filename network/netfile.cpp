// Reading and writing the database text file.
#include "network/netfile.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/files/files.h"

namespace network {

namespace {

// Numbers separated by blanks and line ends, with a skip to the end of the line.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : t_(text) {}

  // The next run of non-blank characters; empty at the end of the text.
  std::string_view Token() {
    // Line ends are counted only as they are passed over. Token stops in front of the blank that
    // ends a token, so a line end right after a number is still ahead for SkipLine.
    while (pos_ < t_.size() && IsBlank(t_[pos_])) {
      if (t_[pos_] == '\n') ++line_;
      ++pos_;
    }
    // Taken after the blanks, so a message names the line the token stands on, not the line the
    // search for it began on.
    tokenLine_ = line_;
    const size_t from = pos_;
    while (pos_ < t_.size() && !IsBlank(t_[pos_])) ++pos_;
    return t_.substr(from, pos_ - from);
  }

  void SkipLine() {
    while (pos_ < t_.size() && t_[pos_] != '\n') ++pos_;
    if (pos_ < t_.size()) {
      ++pos_;
      ++line_;
    }
  }

  int TokenLine() const { return tokenLine_; }

 private:
  // A final Ctrl-Z of a DOS text file counts as a blank.
  static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a'; }
  // Only a view, as are the tokens cut from it: the text must outlive the scanner and its tokens.
  std::string_view t_;
  size_t pos_ = 0;
  int line_ = 1;
  int tokenLine_ = 1;
};

// Thrown by the number readers and by ParseDatabase itself; ParseDatabase catches it and hands the
// message out as ParseResult::error, so it does not leave that function.
struct Refused {
  std::string message;
};

std::string At(int line) { return "строка " + std::to_string(line) + ": "; }

// Takes one token whole: an optional sign, then digits only, so "12.5" and a lone "-" are refused.
int16_t ReadInt(Scanner& s) {
  const std::string_view tok = s.Token();
  if (tok.empty()) throw Refused{"файл кончился раньше, чем ожидалось"};
  size_t i = 0;
  bool negative = false;
  if (tok[0] == '+' || tok[0] == '-') {
    negative = tok[0] == '-';
    i = 1;
  }
  if (i == tok.size()) throw Refused{At(s.TokenLine()) + "вместо целого числа \"" + std::string(tok) + "\""};
  long v = 0;
  for (; i < tok.size(); ++i) {
    if (!std::isdigit(static_cast<unsigned char>(tok[i])))
      throw Refused{At(s.TokenLine()) + "вместо целого числа \"" + std::string(tok) + "\""};
    v = v * 10 + (tok[i] - '0');
    // Stops before a long run of digits can overflow v. The bound is 32768 and not 32767 so that
    // "-32768" gets through: v reaches 32768, is negated and passes the range test. Characters
    // after the stop are not looked at, so "99999x" is reported as too large, not as malformed.
    if (v > 32768) break;
  }
  if (negative) v = -v;
  if (v < -32768 || v > 32767) throw Refused{At(s.TokenLine()) + "число " + std::string(tok) + " слишком велико"};
  return int16_t(v);
}

double ReadReal(Scanner& s) {
  const std::string_view tok = s.Token();
  if (tok.empty()) throw Refused{"файл кончился раньше, чем ожидалось"};
  // strtod also takes "inf", "nan" and hexadecimal numbers; the character check and the demand for
  // a digit keep them out.
  bool digit = false, good = true;
  for (char c : tok) {
    if (std::isdigit(static_cast<unsigned char>(c)))
      digit = true;
    else if (c != '+' && c != '-' && c != '.' && c != 'e' && c != 'E')
      good = false;
  }
  // strtod needs a terminated string, which a view into the middle of the text is not.
  const std::string str(tok);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it, so an older value would refuse a
  // good number. The test of end refuses tokens read only in part, such as "1-2".
  errno = 0;
  const double v = std::strtod(str.c_str(), &end);
  if (!good || !digit || end != str.c_str() + str.size() || errno != 0 || !std::isfinite(v))
    throw Refused{At(s.TokenLine()) + "вместо числа \"" + str + "\""};
  return v;
}

int16_t ReadCount(Scanner& s) {
  const int16_t n = ReadInt(s);
  if (n < 0) throw Refused{At(s.TokenLine()) + "отрицательное количество " + std::to_string(n)};
  return n;
}

std::string Fixed4(double x, size_t width) { return Field(files::Fixed(x, 0, 4), width); }

}  // namespace

// The width is counted in bytes. With width 4, "12" becomes two blanks and "12", while "1234"
// becomes five characters, one blank and the number.
std::string Field(std::string text, size_t width) {
  if (text.size() >= width) return " " + text;
  return std::string(width - text.size(), ' ') + text;
}

ParseResult ParseDatabase(std::string_view text, NetDatabase& out) {
  Scanner s(text);
  try {
    const int16_t N = ReadCount(s);
    s.SkipLine();
    out.NodeCount = N;
    for (int i = 0; i < N; ++i) {
      // All four values are read before AddNode, in separate statements that fix their order, so a
      // node cut short by a refusal never enters the list.
      const int16_t number = ReadInt(s);
      const double lat = ReadReal(s);
      const double lon = ReadReal(s);
      const int16_t marker = ReadInt(s);
      NetNode* n = out.AddNode(number);
      n->Lat = lat;
      n->Lon = lon;
      n->Marker = marker;
    }
    // With no nodes, the skip after the count has already passed that line; a second skip would
    // drop the next one, which may hold the line count.
    if (N > 0) s.SkipLine();
    out.RecomputeExtent();

    const int16_t L = ReadCount(s);
    s.SkipLine();
    out.LineCount = L;
    for (int i = 0; i < L; ++i) {
      const int16_t R = ReadCount(s);
      const int16_t a = ReadInt(s);
      // Remembered here because the next reads move TokenLine; the message about a missing node
      // names the line on which the first node number stands.
      const int headerLine = s.TokenLine();
      const int16_t b = ReadInt(s);
      const int16_t display = ReadInt(s);
      s.SkipLine();
      // Both ends are looked up among the nodes read above, so the node section has to come first.
      // If both are missing, the message names a.
      NetNode* start = out.FindNumber(a);
      NetNode* end = out.FindNumber(b);
      if (!start || !end)
        throw Refused{At(headerLine) + "узла " + std::to_string(start ? b : a) + " нет в списке узлов"};
      NetLine* line = out.AddLine(start, end);
      line->Display = display;
      line->Flow = 0;
      for (int row = 0; row < R; ++row) {
        // Each row states its own number of pairs, so rows of fewer or more than five are read
        // too, and a row of 0 adds no group.
        const int16_t t = ReadCount(s);
        for (int p = 0; p < t; ++p) {
          const int16_t kind = ReadInt(s);
          const int16_t count = ReadInt(s);
          NetDatabase::AddGroup(line, kind, count);
        }
        s.SkipLine();
      }
    }
  } catch (const Refused& r) {
    return ParseResult{false, r.message};
  }
  return ParseResult{true, {}};
}

// ParseDatabase puts each element at the head of its list, so a text parsed and formatted once
// comes out with nodes, lines and groups reversed; a second pass turns them back.
std::vector<std::string> FormatDatabase(const NetDatabase& db) {
  std::vector<std::string> out;
  out.push_back(std::to_string(db.CountNodes()));
  for (const NetNode* n = db.Nodes; n; n = n->Next)
    out.push_back(std::to_string(n->Number) + Fixed4(n->Lat, 10) + Fixed4(n->Lon, 10) +
                  Field(std::to_string(n->Marker), 5));
  out.emplace_back();
  out.push_back(std::to_string(db.CountLines()));
  for (const NetLine* l = db.Lines; l; l = l->Next) {
    int groups = 0;
    for (const ChannelGroup* g = l->Channels; g; g = g->Next) ++groups;
    // Written in the line's header and used as the bound of the row loop: ParseDatabase reads
    // exactly as many rows as the header announces.
    const int R = ChannelRows(groups);
    // Header fields already have two blanks before them, so they stay in their width.
    auto pad4 = [](int v) {
      std::string t = std::to_string(v);
      return t.size() >= 4 ? t : std::string(4 - t.size(), ' ') + t;
    };
    out.push_back(std::to_string(R) + "  " + pad4(l->Start->Number) + "  " + pad4(l->End->Number) + "  " +
                  pad4(l->Display));
    const ChannelGroup* g = l->Channels;
    for (int row = 0; row < R; ++row) {
      // Five pairs, or what is left: 7 groups give 5 in row 0 and 7 - 5 = 2 in row 1. g runs on
      // from row to row and is not reset.
      const int t = groups - 5 * row < 5 ? groups - 5 * row : 5;
      std::string s = std::to_string(t) + "  ";
      for (int p = 0; p < t; ++p, g = g->Next)
        s += Field(std::to_string(g->Kind), 4) + Field(std::to_string(g->Count), 4) + " ";
      out.push_back(s);
    }
  }
  return out;
}

}  // namespace network
