// Bitmap fonts written as pictures: bands of eight rows, each row holding the
// same row of several glyphs side by side, eight characters per glyph ('#' a set
// pixel, anything else a clear one) and one separator after each. Turned into
// bytes (the most significant bit the leftmost pixel) at compile time, so a
// picture that is too short for the glyphs it should hold does not compile.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace graph {

using Glyph = std::array<uint8_t, 8>;

template <size_t N, size_t Rows>
constexpr std::array<Glyph, N> GlyphsFromArt(const char* const (&art)[Rows], size_t perBand) {
  static_assert(Rows % 8 == 0, "a band has eight rows");
  std::array<Glyph, N> out{};
  for (size_t i = 0; i < N; ++i) {
    const size_t band = i / perBand, pos = i % perBand;
    for (size_t r = 0; r < 8; ++r) {
      const char* line = art[band * 8 + r];
      uint8_t bits = 0;
      for (size_t c = 0; c < 8; ++c)
        if (line[pos * 9 + c] == '#') bits = static_cast<uint8_t>(bits | (0x80 >> c));
      out[i][r] = bits;
    }
  }
  return out;
}

}  // namespace graph
