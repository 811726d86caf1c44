// The Cyrillic glyph table and DrawCyrText.
#include "network/graphics/cyr_font.h"

#include <gtest/gtest.h>

#include <set>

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
  void ExpectCell(int x, int y, int gi, int colour, int scale, const char* what) {
    for (int r = 0; r < 8 * scale; ++r)
      for (int c = 0; c < 8 * scale; ++c) {
        const bool set = CyrFont8x8[gi][r / scale] & (0x80 >> (c / scale));
        ASSERT_EQ(graph::GetPixel(x + c, y + r), set ? colour : 0) << what << " at " << c << "," << r;
      }
  }
};

TEST_F(CyrText, AdvancesEightPixelsPerCharacterWithOpaqueCells) {
  int x = 10;
  netgraphics::DrawCyrText(x, 20, "Для 1 кл", 14, 1);
  EXPECT_EQ(x, 10 + 8 * 8);
  ExpectCell(10, 20, 5, 14, 1, "Д");
  ExpectCell(18, 20, 44, 14, 1, "л");
  ExpectCell(26, 20, 64, 14, 1, "я");
  ExpectCell(34, 20, 0, 14, 1, "blank");
  ExpectCell(42, 20, 0, 14, 1, "digit drawn blank");
  ExpectCell(58, 20, 43, 14, 1, "к");
  EXPECT_EQ(graph::GetPixel(74, 20), 1) << "nothing past the text";
  EXPECT_EQ(graph::GetPixel(9, 20), 1);
}

TEST_F(CyrText, ScaleBlowsEveryBitUpToABlock) {
  int x = 100;
  netgraphics::DrawCyrText(x, 100, "Ая", 12, 3);
  EXPECT_EQ(x, 100 + 2 * 24);
  ExpectCell(100, 100, 1, 12, 3, "А");
  ExpectCell(124, 100, 64, 12, 3, "я");
}

}  // namespace
