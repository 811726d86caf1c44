/*
 * Converts between CP866 bytes, code points and UTF-8 by ranges and three small tables. ToUnicode
 * and FromUnicode handle one character, DecodeUtf8 and AppendUtf8 its UTF-8 form, and the string
 * functions loop over these. The loops share their index with DecodeUtf8, which moves it at least
 * one byte even on bad input, so they end.
 */
#include "cp866.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace cp866 {
namespace {

constexpr std::array<char32_t, 32> kLow = {0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
                                           0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
                                           0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
                                           0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};

// 0xB0..0xDF: the pseudographics block.
constexpr std::array<char32_t, 48> kBox = {
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580};

// 0xF0..0xFF.
constexpr std::array<char32_t, 16> kHigh = {0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
                                            0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

}  // namespace

// The lowercase letters sit in two runs with the box characters between them: 0xAF is U+043F, and
// the next letter, U+0440, is 0xE0.
char32_t ToUnicode(uint8_t c) {
  if (c < 0x20) return kLow[c];
  if (c < 0x7F) return c;
  if (c == 0x7F) return 0x2302;
  if (c < 0xA0) return 0x0410 + (c - 0x80);
  if (c < 0xB0) return 0x0430 + (c - 0xA0);
  if (c < 0xE0) return kBox[c - 0xB0];
  if (c < 0xF0) return 0x0440 + (c - 0xE0);
  return kHigh[c - 0xF0];
}

// ASCII is answered first, so U+000A stays 10, while a drawn glyph such as U+263A is found in kLow
// as 1. Byte 0 does not survive the round trip: ToUnicode makes it a space, which returns as 0x20.
int FromUnicode(char32_t cp) {
  if (cp < 0x80) return static_cast<int>(cp);
  if (cp >= 0x0410 && cp <= 0x042F) return 0x80 + static_cast<int>(cp - 0x0410);
  if (cp >= 0x0430 && cp <= 0x043F) return 0xA0 + static_cast<int>(cp - 0x0430);
  if (cp >= 0x0440 && cp <= 0x044F) return 0xE0 + static_cast<int>(cp - 0x0440);
  for (int i = 0; i < 48; ++i)
    if (kBox[i] == cp) return 0xB0 + i;
  for (int i = 0; i < 16; ++i)
    if (kHigh[i] == cp) return 0xF0 + i;
  for (int i = 1; i < 32; ++i)
    if (kLow[i] == cp) return i;
  if (cp == 0x2302) return 0x7F;
  return -1;
}

// The code point is not checked. U+0410 becomes D0 90: 0x410 >> 6 is 0x10, joined to 0xC0, and the
// low six bits are 0x10, joined to 0x80.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Needs i < s.size(). On bad input i moves by one byte only, so a good character after a broken
// one is still read: D0 41 gives U+FFFD, then 'A'.
char32_t DecodeUtf8(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t cp;
  if (b0 < 0x80) {
    ++i;
    return b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    extra = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    extra = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    extra = 3;
    cp = b0 & 0x07;
  } else {
    ++i;
    return 0xFFFD;
  }
  // i + extra is the index of the last byte needed: a lone D0 needs index 1 in a string of size 1
  // and is refused.
  if (i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  for (int k = 1; k <= extra; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  // Refuses spellings longer than needed, so a code point has one form: C0 80 would decode to 0,
  // below the two-byte minimum 0x80. Surrogates are refused as well.
  const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
  if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return 0xFFFD;
  }
  i += extra + 1;
  return cp;
}

bool IsValidUtf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    // Runs of ASCII, eight bytes at a time.
    while (i + 8 <= s.size()) {
      uint64_t w;
      std::memcpy(&w, s.data() + i, 8);
      // The mask tests the top bit of all eight bytes, whatever the byte order; a hit leaves the
      // block to the single steps below.
      if (w & 0x8080808080808080ULL) break;
      i += 8;
    }
    if (i >= s.size()) break;
    if (static_cast<unsigned char>(s[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t start = i;
    const char32_t cp = DecodeUtf8(s, i);
    if (cp == 0xFFFD) {
      // U+FFFD itself is valid when spelled as EF BF BD.
      if (!(i - start == 3 && static_cast<unsigned char>(s[start]) == 0xEF)) return false;
    }
  }
  return true;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) {
    DecodeUtf8(s, i);
    ++n;
  }
  return n;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const int c = FromUnicode(DecodeUtf8(utf8, i));
    out += static_cast<char>(c < 0 ? '?' : c);
  }
  return out;
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  // Enough for letters at two bytes each; box characters take three, so the string may still grow.
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    if (c < 0x20 || c == 0x7F)
      out += static_cast<char>(c);  // controls stay controls in text
    else
      AppendUtf8(out, ToUnicode(c));
  }
  return out;
}

}  // namespace cp866
