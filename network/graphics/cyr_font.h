// The program's own bitmap text for Cyrillic on the graphics screen: the 8 x 8
// glyph table CyrFont8x8 and DrawCyrText, which writes a text with it.
#pragma once
#include <array>
#include <string_view>

#include "platform/graph/glyph_art.h"

namespace netgraphics {

// Glyph 0 is blank; 1..32 the capitals А..Я in alphabetical order, 33..48 the
// small letters а..п, 49..64 the small letters р..я. One byte per pixel row from
// the top, the most significant bit the leftmost pixel.
extern const std::array<graph::Glyph, 65> CyrFont8x8;

// The glyph that stands for a code page 866 character: А..Я and а..п (128..175)
// and р..я (224..239) have their own; every other code is the blank glyph 0.
int CyrGlyphIndex(unsigned char cp866code);

// Writes text (UTF-8, taken character by character in code page 866) with
// CyrFont8x8 on the graphics screen: each glyph's top-left corner at (x, y), every
// bit a block of scale x scale pixels in colour when set and in colour 0 when
// clear (the cells are opaque). x is moved past the text, 8 * scale per character.
void DrawCyrText(int& x, int y, std::string_view text, int colour, int scale);

}  // namespace netgraphics
