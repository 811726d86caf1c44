// The Cyrillic glyph table and DrawCyrText.
#include "network/graphics/cyr_font.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/graph/graph.h"

namespace {

using netgraphics::CyrFont8x8;
using netgraphics::CyrGlyphIndex;

TEST(CyrFont, GlyphZeroIsBlankAndEveryLetterHasItsOwnShape) {
  for (uint8_t row : CyrFont8x8[0]) EXPECT_EQ(row, 0);
  const graph::Glyph a{0x00, 0x7E, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x00};
  EXPECT_EQ(CyrFont8x8[1], a) << "А";
  std::set<graph::Glyph> seen;
  for (int i = 1; i <= 64; ++i) {
    int bits = 0;
    for (uint8_t row : CyrFont8x8[i]) bits += __builtin_popcount(row);
    EXPECT_GT(bits, 6) << "glyph " << i;
    EXPECT_TRUE(seen.insert(CyrFont8x8[i]).second) << "glyph " << i << " repeats another";
  }
}

TEST(CyrFont, CodePage866CodesMapOntoTheGlyphs) {
  const struct {
    int code;
    int glyph;
  } cases[] = {
      {128, 1},  {159, 32},                                          // А .. Я
      {160, 33}, {175, 48},                                          // а .. п
      {224, 49}, {239, 64},                                          // р .. я
      {'A', 0},  {'7', 0},  {' ', 0}, {'.', 0}, {176, 0}, {223, 0},  // pseudographics between п and р
      {240, 0},  {241, 0},                                           // Ё ё have no glyph
      {127, 0},  {255, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(CyrGlyphIndex(static_cast<unsigned char>(c.code)), c.glyph) << c.code;
}

class CyrText : public ::testing::Test {
 protected:
  void SetUp() override {
    graph::SetDisplay(graph::Display::Headless);
    graph::InitGraph(" ");
    // A blue background shows that the cells are opaque.
    graph::SetFillStyle(graph::SolidFill, 1);
    graph::Bar(0, 0, 639, 479);
  }
  void TearDown() override {
    graph::CloseGraph();
    graph::SetDisplay(graph::Display::Window);
  }
  // The cell at (x, y) holds glyph index gi at the given scale and colour.
  void ExpectCell(int x, int y, int gi, int colour, int scale, const std::string& what) {
    for (int r = 0; r < 8 * scale; ++r)
      for (int c = 0; c < 8 * scale; ++c) {
        const bool set = CyrFont8x8[gi][r / scale] & (0x80 >> (c / scale));
        ASSERT_EQ(graph::GetPixel(x + c, y + r), set ? colour : 0) << what << " at " << c << "," << r;
      }
  }
};

// Each character takes a cell of 8 x 8 pixels times the scale, opaque: its glyph in
// the colour on black; a character without a glyph (a blank, a digit) is a black
// cell. The pen advances by the cells, and nothing is drawn beside them.
TEST_F(CyrText, DrawsOneOpaqueCellPerCharacterAndAdvancesByIt) {
  const struct {
    const char* text;
    int x, y, colour, scale;
    std::vector<int> glyphs;
  } cases[] = {
      {"Для 1 кл", 10, 20, 14, 1, {5, 44, 64, 0, 0, 0, 43, 44}},
      {"Ая", 100, 100, 12, 3, {1, 64}},  // every bit blown up to a block
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    int x = c.x;
    netgraphics::DrawCyrText(x, c.y, c.text, c.colour, c.scale);
    const int cell = 8 * c.scale, end = c.x + cell * static_cast<int>(c.glyphs.size());
    EXPECT_EQ(x, end);
    for (size_t k = 0; k < c.glyphs.size(); ++k)
      ExpectCell(c.x + cell * static_cast<int>(k), c.y, c.glyphs[k], c.colour, c.scale, "cell " + std::to_string(k));
    EXPECT_EQ(graph::GetPixel(end, c.y), 1) << "nothing past the text";
    EXPECT_EQ(graph::GetPixel(c.x - 1, c.y), 1);
  }
}

}  // namespace
