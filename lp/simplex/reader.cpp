// The reader of the simplex file and of single element lines. See reader.h.
#include "lp/simplex/reader.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/files/files.h"

namespace simplex {

SimplexReader::SimplexReader(const std::string& fileName) : name_(fileName), fromFile_(true) {
  Load();
  ParseHeader();
}

SimplexReader SimplexReader::FromText(std::string text, std::string name) {
  SimplexReader r;
  r.name_ = std::move(name);
  r.text_ = std::move(text);
  r.fromFile_ = false;
  r.ParseHeader();
  return r;
}

// One open, one read into the reused buffer; names are resolved by the files layer.
void SimplexReader::Load() { files::ReadWhole(name_, text_, files::kSimplexFileMax); }

void SimplexReader::Malformed(const char* what) const { throw files::FormatError(name_, line_, what); }

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a'; }

// Skips blanks and line ends, counting lines.
inline void SkipBlanks(const char*& p, const char* end, int& line) {
  while (p < end && IsBlank(*p)) {
    if (*p == '\n') ++line;
    ++p;
  }
}

inline void SkipLine(const char*& p, const char* end, int& line) {
  const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
  if (nl) {
    p = static_cast<const char*>(nl) + 1;
    ++line;
  } else {
    p = end;
  }
}

inline bool ParseInt(const char*& p, const char* end, long& out) {
  const char* q = p;
  bool neg = false;
  if (q < end && (*q == '-' || *q == '+')) neg = (*q++ == '-');
  if (q >= end || *q < '0' || *q > '9') return false;
  long v = 0;
  while (q < end && *q >= '0' && *q <= '9') {
    v = v * 10 + (*q++ - '0');
    if (v > 1000000000L) return false;
  }
  if (q < end && !IsBlank(*q)) return false;
  out = neg ? -v : v;
  p = q;
  return true;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// mant x 10^k for an integer mant below 2^53 and |k| <= 22: both factors exact,
// so the one rounding gives what strtod gives for the decimal.
inline double Scale(uint64_t mant, int k) {
  const double m = static_cast<double>(mant);
  return k >= 0 ? m * kPow10[k] : m / kPow10[-k];
}

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Whether the eight bytes of x (a little-endian load) are all ASCII digits.
inline bool AllDigits(uint64_t x) {
  return (x & 0xF0F0F0F0F0F0F0F0ULL) == 0x3030303030303030ULL &&
         ((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) == 0x3030303030303030ULL;
}

// Eight digit characters (the first the most significant) as a number, unchecked.
inline uint64_t DigitsValue(uint64_t x) {
  x -= 0x3030303030303030ULL;
  x = (x * 10) + (x >> 8);
  return (((x & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((x >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
         32;
}

// The eight ASCII digits at q as a number, or -1 when they are not all digits.
inline int64_t EightDigits(const char* q) {
  uint64_t x;
  std::memcpy(&x, q, 8);
  return AllDigits(x) ? static_cast<int64_t>(DigitsValue(x)) : -1;
}

// The value of "[-]d.ddddddddddE[+-]ee" from its eleven digits mant and its
// exponent e: mant x 10^(e - 10), false when that power of ten is not exact.
inline bool ExpFormValue(uint64_t mant, int e, bool neg, double& out) {
  const int k = e - 10;
  if (k < -22 || k > 22) return false;
  const double v = Scale(mant, k);
  out = neg ? -v : v;
  return true;
}

// The 17-character form "[-]d.ddddddddddE[+-]dd" in which every writer of the
// simplex file puts its values: one exact integer times or divided by an exact
// power of ten, which rounds as strtod does. False for anything else.
inline bool ParseExpForm(const char*& p, const char* end, double& out) {
  const char* q = p;
  const bool neg = q < end && *q == '-';
  if (neg) ++q;
  if (end - q < 16) return false;
  if (!IsDigit(q[0]) || q[1] != '.' || q[12] != 'E' || (q[13] != '+' && q[13] != '-') || !IsDigit(q[14]) ||
      !IsDigit(q[15]) || !IsDigit(q[10]) || !IsDigit(q[11]))
    return false;
  if (q + 16 < end && !IsBlank(q[16])) return false;
  const int64_t mid = EightDigits(q + 2);
  if (mid < 0) return false;
  int e = (q[14] - '0') * 10 + (q[15] - '0');
  if (q[13] == '-') e = -e;
  const uint64_t mant = ((static_cast<uint64_t>(q[0] - '0') * 100000000ULL + static_cast<uint64_t>(mid)) * 100) +
                        static_cast<uint64_t>((q[10] - '0') * 10 + (q[11] - '0'));
  if (!ExpFormValue(mant, e, neg, out)) return false;
  p = q + 16;
  return true;
}

// Up to five digits followed by a blank; q must have six readable bytes.
inline bool SmallInt(const char*& q, long& out) {
  unsigned v = 0;
  int n = 0;
#pragma GCC unroll 5  // straight-line code: two of these run for every element
  for (; n < 5; ++n) {
    const unsigned c = static_cast<unsigned char>(q[n]) - '0';
    if (c > 9) break;
    v = v * 10 + c;
  }
  if (n == 0 || q[n] != ' ') return false;
  out = v;
  q += n + 1;
  return true;
}

// The whole common element line "I J  d.ddddddddddE+dd" CR LF (or with "-d."),
// as every writer of the simplex file puts it, in one go: the sixteen characters
// of the value are checked and converted with two 8-byte loads. The value is one
// exact integer times or divided by an exact power of ten, which rounds as strtod
// does. False (nothing consumed) for any other line.
inline bool FastElement(const char*& p, const char* end, long& i, long& j, double& a) {
  if (end - p < 40) return false;  // room for every load below
  const char* q = p;
  if (!SmallInt(q, i) || !SmallInt(q, j)) return false;
  bool neg;
  if (q[0] == ' ') {
    neg = false;
  } else if (q[0] == '-') {
    neg = true;
  } else {
    return false;
  }
  ++q;
  uint64_t lo, hi;  // "d.dddddd" and "ddddE+dd"
  std::memcpy(&lo, q, 8);
  std::memcpy(&hi, q + 8, 8);
  if (((lo >> 8) & 0xFF) != '.' || ((hi >> 32) & 0xFF) != 'E' || q[16] != '\r' || q[17] != '\n') return false;
  const uint64_t sign = (hi >> 40) & 0xFF;
  if (sign != '+' && sign != '-') return false;
  // Every other byte must be a digit: put '0' where the point, E and sign are.
  const uint64_t dl = (lo & ~0xFF00ULL) | 0x3000ULL;
  const uint64_t dh = (hi & ~0xFFFF00000000ULL) | 0x303000000000ULL;
  if (!AllDigits(dl) || !AllDigits(dh)) return false;
  // The first eight digits (d, then six after the point, then one more) and three more.
  const uint64_t first8 = (lo & 0xFF) | ((lo >> 8) & 0x00FFFFFFFFFFFF00ULL) | (hi << 56);
  const uint64_t mant = DigitsValue(first8) * 1000 + ((hi >> 8) & 0xFF) * 100 + ((hi >> 16) & 0xFF) * 10 +
                        ((hi >> 24) & 0xFF) - ('0' * 111);
  int e = static_cast<int>(((hi >> 48) & 0xFF) - '0') * 10 + static_cast<int>((hi >> 56) - '0');
  if (sign == '-') e = -e;
  if (!ExpFormValue(mant, e, neg, a)) return false;
  p = q + 18;
  return true;
}

// A real as Pascal's Read takes it. The common case (at most 15 significant
// digits and a small decimal exponent) is one exact integer times or divided by
// an exact power of ten, which rounds the same as strtod; the rest goes to strtod.
inline bool ParseReal(const char*& p, const char* end, double& out) {
  if (ParseExpForm(p, end, out)) return true;
  const char* q = p;
  bool neg = false;
  if (q < end && (*q == '-' || *q == '+')) neg = (*q++ == '-');
  // The first 19 significant digits go into mant; exp10 follows the point: a digit
  // of the fraction kept (or a leading zero of it) lowers it, a digit of the integer
  // part dropped raises it.
  uint64_t mant = 0;
  int digits = 0, exp10 = 0;
  bool any = false, saturated = false;
  auto digitRun = [&](int kept, int dropped) {
    for (; q < end && IsDigit(*q); ++q) {
      any = true;
      const bool significant = mant || *q != '0';
      if (significant && digits >= 19) {
        exp10 += dropped;
        continue;
      }
      if (significant) {
        mant = mant * 10 + static_cast<uint64_t>(*q - '0');
        ++digits;
      }
      exp10 += kept;
    }
  };
  digitRun(0, 1);
  if (q < end && *q == '.') {
    ++q;
    digitRun(-1, 0);
  }
  if (!any) return false;
  if (q < end && (*q == 'E' || *q == 'e')) {
    ++q;
    bool eneg = false;
    if (q < end && (*q == '-' || *q == '+')) eneg = (*q++ == '-');
    if (q >= end || *q < '0' || *q > '9') return false;
    // An exponent of five digits or more (beyond every real) is left to strtod.
    int e = 0;
    while (q < end && *q >= '0' && *q <= '9') {
      if (e < 10000) {
        e = e * 10 + (*q - '0');
      } else {
        saturated = true;
      }
      ++q;
    }
    exp10 += eneg ? -e : e;
  }
  if (q < end && !IsBlank(*q)) return false;
  double v;
  if (mant == 0) {
    v = 0.0;
  } else if (digits <= 15 && exp10 >= -22 && exp10 <= 22 && !saturated) {
    v = static_cast<double>(mant);
    v = exp10 >= 0 ? v * kPow10[exp10] : v / kPow10[-exp10];
  } else {
    std::string tok(p, q);
    v = std::strtod(tok.c_str(), nullptr);
    p = q;
    out = v;  // strtod has the sign
    return true;
  }
  out = neg ? -v : v;
  p = q;
  return true;
}

}  // namespace

ElementText ReadElementText(std::string_view line) {
  const char* p = line.data();
  const char* const end = p + line.size();
  auto blank = [&](const char* q) { return q < end && (*q == ' ' || *q == '\t'); };
  auto skip = [&] {
    while (blank(p)) ++p;
  };
  ElementText out;
  skip();
  if (p == end || *p == '\x1a') {
    out.kind = ElementText::Empty;
    return out;
  }
  if (!ParseInt(p, end, out.i) || !blank(p)) return out;
  skip();
  if (!ParseInt(p, end, out.j) || !blank(p)) return out;
  skip();
  const char* const from = p;
  if (!ParseReal(p, end, out.a) || !(p == end || blank(p) || *p == '\x1a')) return out;
  out.aText = std::string_view(from, static_cast<size_t>(p - from));
  out.kind = ElementText::Element;
  return out;
}

void SimplexReader::ParseHeader() {
  p_ = text_.data();
  end_ = p_ + text_.size();
  line_ = 1;
  long v;
  SkipBlanks(p_, end_, line_);
  if (!ParseInt(p_, end_, v) || v < 1) Malformed("число строк");
  m_ = static_cast<int>(v);
  SkipLine(p_, end_, line_);
  SkipBlanks(p_, end_, line_);
  if (!ParseInt(p_, end_, v) || v < 0 || v > 32767) Malformed("число столбцов");
  nt_ = static_cast<int>(v);
  SkipLine(p_, end_, line_);
  bodyStart_ = static_cast<size_t>(p_ - text_.data());
  laCol_ = 0;  // so that the first element may have any column
  NextElement();
}

void SimplexReader::NextElement() {
  {
    long i, j;
    double a;
    const char* q = p_;
    if (FastElement(q, end_, i, j, a) && i >= 1 && i <= m_ + 1 && j >= laCol_ && j <= nt_) {
      laRow_ = static_cast<int>(i);
      laCol_ = static_cast<int>(j);
      laVal_ = a;
      p_ = q;
      ++line_;
      return;
    }
  }
  SkipBlanks(p_, end_, line_);
  if (p_ >= end_) {
    laCol_ = -1;
    return;
  }
  long i, j;
  double a;
  if (!ParseInt(p_, end_, i)) Malformed("номер строки");
  SkipBlanks(p_, end_, line_);
  if (!ParseInt(p_, end_, j)) Malformed("номер столбца");
  SkipBlanks(p_, end_, line_);
  if (!ParseReal(p_, end_, a)) Malformed("значение элемента");
  if (i < 1 || i > m_ + 1) Malformed("номер строки вне пределов");
  if (j < 0 || j > nt_) Malformed("номер столбца вне пределов");
  if (j < laCol_) Malformed("столбцы не упорядочены");
  laRow_ = static_cast<int>(i);
  laCol_ = static_cast<int>(j);
  laVal_ = a;
  if (end_ - p_ >= 2 && p_[0] == '\r' && p_[1] == '\n') {  // the usual line end, right after the value
    p_ += 2;
    ++line_;
  } else {
    SkipLine(p_, end_, line_);
  }
}

void SimplexReader::ReadColumn(int col, int M, std::vector<double>& vec) {
  double* v = vec.data();
  std::fill(v + 1, v + M + 3, 0.0);
  while (laCol_ == col) {
    if (laRow_ > M + 1) Malformed("номер строки вне пределов");
    v[laRow_] = laVal_;
    NextElement();
  }
  double s = 0;
  for (int h = 1; h <= M; ++h) s += v[h];
  v[M + 2] = -s;
}

void SimplexReader::Rewind(bool reread) {
  if (reread && fromFile_) {
    Load();
    ParseHeader();
    return;
  }
  p_ = text_.data() + bodyStart_;
  end_ = text_.data() + text_.size();
  line_ = 3;
  laCol_ = 0;
  NextElement();
}

}  // namespace simplex
