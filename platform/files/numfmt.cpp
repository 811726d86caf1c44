// Number formats of the data and results files and the conversion of typed numbers.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files.h"
#include "platform/console/cp866.h"

namespace files {
namespace {

// Decimal ties round away from zero, as the original run time did; printf rounds
// the binary value, which puts 0.125 at 0.12. A few units in the last place decide.
double AwayFromZero(double x) {
  if (x == 0 || !std::isfinite(x)) return x;
  const double toward = x > 0 ? HUGE_VAL : -HUGE_VAL;
  for (int i = 0; i < 4; ++i) x = std::nextafter(x, toward);
  return x;
}

}  // namespace

std::string Exp(double x, int width) {
  // Pascal: sign or blank, one digit, point, digits, 'E', sign, two digits.
  int digits = width - 7;
  if (width <= 0) digits = 10;
  if (digits < 1) digits = 1;
  if (digits > 10) digits = 10;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*E", digits, AwayFromZero(std::fabs(x)));
  std::string s = buf;  // d.ddddE+xx
  // C gives at least two exponent digits, as we want.
  s = (std::signbit(x) && x != 0 ? "-" : " ") + s;
  while (static_cast<int>(s.size()) < width) s = " " + s;
  return s;
}

std::string Exp17(double x) { return Exp(x, 17); }

std::string Fixed(double x, int width, int decimals) {
  char buf[128];
  if (decimals < 0) decimals = 0;
  if (x == 0) x = 0;  // a negative zero is written as zero; -0.3:3:0 keeps its sign, " -0"
  std::snprintf(buf, sizeof buf, "%.*f", decimals, AwayFromZero(x));
  std::string s = buf;
  while (static_cast<int>(s.size()) < width) s = " " + s;
  return s;
}

std::string Int(long n, int width) {
  std::string s = std::to_string(n);
  while (static_cast<int>(s.size()) < width) s = " " + s;
  return s;
}

std::string PadRight(std::string_view s, int width) {
  std::string out(s);
  for (int n = static_cast<int>(cp866::Utf8Length(s)); n < width; ++n) out += ' ';
  return out;
}

std::string PadLeft(std::string_view s, int width) {
  std::string pad;
  for (int n = static_cast<int>(cp866::Utf8Length(s)); n < width; ++n) pad += ' ';
  return pad + std::string(s);
}

std::string Utf8Prefix(std::string_view s, size_t n) {
  size_t i = 0, count = 0;
  while (i < s.size() && count < n) {
    cp866::DecodeUtf8(s, i);
    ++count;
  }
  return std::string(s.substr(0, i));
}

int ValInt(std::string_view t, int16_t& out) {
  size_t i = 0;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  if (i >= t.size()) return static_cast<int>(i) + 1;
  long v = 0;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c < '0' || c > '9') return static_cast<int>(i) + 1;
    v = v * 10 + (c - '0');
    if (v > 32768 || (!neg && v > 32767)) return static_cast<int>(i) + 1;
  }
  out = static_cast<int16_t>(neg ? -v : v);
  return 0;
}

namespace {

// The syntax of a real as Val takes it: 0 and the value strtod gives, else the
// position of the first character that is not part of one. nonzero says whether a
// digit of the mantissa is not 0 (a value that strtod turns into 0 is then too small).
int ParseReal(std::string_view t, double& out, bool& nonzero) {
  size_t i = 0;
  nonzero = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  size_t digits = 0;
  const auto digitRun = [&] {
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i, ++digits) nonzero = nonzero || t[i] != '0';
  };
  digitRun();
  if (i < t.size() && t[i] == '.') {
    ++i;
    digitRun();
  }
  if (digits == 0) return static_cast<int>(i) + 1;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    size_t ed = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i, ++ed;
    if (ed == 0) return static_cast<int>(i) + 1;
  }
  if (i != t.size()) return static_cast<int>(i) + 1;
  const std::string s(t);
  out = std::strtod(s.c_str(), nullptr);
  return 0;
}

}  // namespace

int ValReal(std::string_view t, double& out) {
  double v = 0;
  bool nonzero = false;
  if (const int pos = ParseReal(t, v, nonzero)) return pos;
  // The real type of the data files holds nothing beyond the range: such a value
  // is refused as it is typed or read, never rounded to the nearest end or to 0.
  if ((v == 0 && nonzero) || !std::isfinite(v) || !InFileRange(v)) return static_cast<int>(t.size());
  out = v;
  return 0;
}

bool OutOfFileRange(std::string_view t) {
  double v = 0;
  bool nonzero = false;
  return ParseReal(t, v, nonzero) == 0 && ValReal(t, v) != 0;
}

std::string RangeRefusal(std::string_view t) {
  // " 2.9E-39" and " 1.7E+38": the two digits the constants are written with.
  return "число \"" + std::string(t) + "\" вне допустимого диапазона (по модулю от " + Exp(kRealSmallest, 8).substr(1) +
         " до " + Exp(kRealLargest, 8).substr(1) + ")";
}

}  // namespace files
