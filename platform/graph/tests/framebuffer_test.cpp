// The drawing operations, checked pixel by pixel.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/graph/graph.h"

namespace {

using graph::Framebuffer;

// Scans the whole picture, so an exact count together with a few pixel checks shows that nothing
// else was drawn in that colour.
int CountColour(const Framebuffer& fb, int colour) {
  int n = 0;
  for (uint8_t p : fb.Pixels()) n += p == colour;
  return n;
}

TEST(FramebufferLine, SolidLinesIncludeBothEnds) {
  struct Case {
    const char* name;
    int x1, y1, x2, y2;
    std::vector<std::pair<int, int>> on;
    int pixels;
  };
  // A one-pixel-wide solid line has max(|dx|, |dy|) + 1 pixels: the steep case has dx = 3 and dy =
  // 12, so 13.
  const Case cases[] = {
      {"horizontal", 10, 20, 30, 20, {{10, 20}, {20, 20}, {30, 20}}, 21},
      {"vertical upwards", 5, 40, 5, 10, {{5, 10}, {5, 25}, {5, 40}}, 31},
      {"diagonal", 0, 0, 9, 9, {{0, 0}, {4, 4}, {9, 9}}, 10},
      {"single point", 7, 7, 7, 7, {{7, 7}}, 1},
      {"steep", 100, 100, 103, 112, {{100, 100}, {103, 112}}, 13},
  };
  for (const auto& c : cases) {
    // A fresh picture for each case, since the count covers everything drawn so far.
    Framebuffer fb;
    fb.SetColor(14);
    fb.Line(c.x1, c.y1, c.x2, c.y2);
    for (auto [x, y] : c.on) EXPECT_EQ(fb.GetPixel(x, y), 14) << c.name << " at " << x << "," << y;
    EXPECT_EQ(CountColour(fb, 14), c.pixels) << c.name;
  }
}

TEST(FramebufferLine, DashedStyleRepeatsFiveOnThreeOffFromTheStart) {
  Framebuffer fb;
  fb.SetColor(1);
  fb.SetLineStyle(graph::DashedLn, 0, graph::NormWidth);
  fb.Line(164, 0, 164, 450);
  std::string run;
  for (int y = 0; y < 16; ++y) run += fb.GetPixel(164, y) == 1 ? '#' : '.';
  EXPECT_EQ(run, "#####...#####...");
  int on = 0;
  for (int y = 0; y <= 450; ++y) on += fb.GetPixel(164, y) == 1;
  // That makes 283 lit pixels: 56 periods of 8 cover 448, and the last 3 all fall in the "on"
  // part.
  EXPECT_EQ(on, 56 * 5 + 3);  // 451 pixels: 56 whole periods and 3 more

  // Back to solid: every pixel.
  fb.SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  fb.SetColor(2);
  fb.Line(0, 300, 15, 300);
  // Sixteen pixels span two dash periods, so a dash pattern left over would show as gaps at x =
  // 5..7 and 13..15.
  for (int x = 0; x <= 15; ++x) EXPECT_EQ(fb.GetPixel(x, 300), 2) << x;
}

TEST(FramebufferLine, ThickLineIsThreePixelsAcrossItsMajorAxis) {
  Framebuffer fb;
  fb.SetColor(4);
  fb.SetLineStyle(graph::SolidLn, 0, graph::ThickWidth);
  fb.Line(10, 50, 40, 50);
  // Rows 48 and 52 are read as well, to show that the line is no wider than 49..51.
  for (int y = 48; y <= 52; ++y) EXPECT_EQ(fb.GetPixel(25, y), (y >= 49 && y <= 51) ? 4 : 0) << y;
}

TEST(FramebufferLine, ClipsAtTheScreenEdgeAndKeepsTheDirectionOfFarEnds) {
  Framebuffer fb;
  fb.SetColor(14);
  // Leaves the screen to the left: only the visible part is drawn.
  fb.Line(100, 100, -50, 100);
  // x = 0 to 100 with both ends counted.
  EXPECT_EQ(CountColour(fb, 14), 101);
  // An end a million pixels away along the diagonal still draws the diagonal.
  Framebuffer far;
  far.SetColor(14);
  // The line leaves through the bottom edge at y = 479. Clamping each coordinate of the end on its
  // own would aim it at (639, 479) and bend it off the diagonal.
  far.Line(200, 200, 1000200, 1000200);
  for (int k = 0; k < 280; k += 20) EXPECT_EQ(far.GetPixel(200 + k, 200 + k), 14) << k;
  EXPECT_EQ(far.GetPixel(199, 199), 0);
  EXPECT_EQ(CountColour(far, 14), 280);  // (200,200) .. (479,479)
}

TEST(FramebufferCircle, OutlineHasItsExtremesAndHoldsAFloodFill) {
  for (int r : {1, 16, 18, 40}) {
    Framebuffer fb;
    fb.SetColor(12);
    fb.Circle(300, 200, r);
    EXPECT_EQ(fb.GetPixel(300 + r, 200), 12) << r;
    EXPECT_EQ(fb.GetPixel(300 - r, 200), 12) << r;
    EXPECT_EQ(fb.GetPixel(300, 200 + r), 12) << r;
    EXPECT_EQ(fb.GetPixel(300, 200 - r), 12) << r;
    EXPECT_EQ(fb.GetPixel(300 + r + 1, 200), 0) << r;
    fb.SetFillStyle(graph::SolidFill, 7);
    // The fill starts at the centre and is held only by colour 12, so a gap in the outline would
    // let colour 7 out.
    fb.FloodFill(300, 200, 12);
    // For r = 1 the two points below are both the centre; only the outside is checked then.
    if (r > 1) {
      EXPECT_EQ(fb.GetPixel(300, 200), 7) << r;
      EXPECT_EQ(fb.GetPixel(300 + r - 1, 200), 7) << r;
    }
    // Nothing leaked outside the outline.
    EXPECT_EQ(fb.GetPixel(300 + r + 1, 200), 0) << r;
    EXPECT_EQ(fb.GetPixel(300, 200 - r - 1), 0) << r;
    EXPECT_EQ(fb.GetPixel(0, 0), 0) << r;
    // 4 * r * r is the square around the circle: 1024 pixels for r = 16, far fewer than a leak
    // over the screen would colour.
    EXPECT_LT(CountColour(fb, 7), 4 * r * r) << r;
  }
}

TEST(FramebufferBar, FillsTheRectangleCornersIncluded) {
  Framebuffer fb;
  fb.SetFillStyle(graph::SolidFill, 7);
  fb.Bar(108, 208, 92, 192);  // corners in either order
  // 92..108 is 17 columns, and 192..208 is 17 rows.
  EXPECT_EQ(CountColour(fb, 7), 17 * 17);
  EXPECT_EQ(fb.GetPixel(92, 192), 7);
  EXPECT_EQ(fb.GetPixel(108, 208), 7);
  EXPECT_EQ(fb.GetPixel(91, 200), 0);
  EXPECT_EQ(fb.GetPixel(109, 200), 0);
  fb.Bar(630, 470, 700, 500);  // clipped at the edge
  // Only 630..639 by 470..479 is visible, 10 by 10. It does not overlap the first bar, so the two
  // counts add up.
  EXPECT_EQ(CountColour(fb, 7), 17 * 17 + 10 * 10);
}

TEST(FramebufferFloodFill, StopsAtTheBorderColourOnly) {
  Framebuffer fb;
  // A frame of colour 1 around (10..50, 10..50) with a yellow stroke inside it
  // and a red stroke outside.
  fb.SetColor(1);
  fb.Line(10, 10, 50, 10);
  fb.Line(50, 10, 50, 50);
  fb.Line(50, 50, 10, 50);
  // The four sides share their corners, which closes the frame.
  fb.Line(10, 50, 10, 10);
  fb.SetColor(14);
  fb.Line(20, 30, 40, 30);
  fb.SetColor(4);
  fb.Line(60, 30, 70, 30);

  fb.SetFillStyle(graph::SolidFill, 2);
  fb.FloodFill(30, 20, 1);
  EXPECT_EQ(fb.GetPixel(30, 30), 2) << "other colours inside are filled over";
  EXPECT_EQ(fb.GetPixel(11, 49), 2);
  EXPECT_EQ(fb.GetPixel(10, 30), 1) << "the border stays";
  EXPECT_EQ(fb.GetPixel(65, 30), 4) << "outside untouched";
  // The inside runs from 11 to 49 both ways, 39 by 39, and includes the 21 pixels of the yellow
  // stroke.
  EXPECT_EQ(CountColour(fb, 2), 39 * 39);

  // The same region again, already of the fill colour: it ends and changes nothing.
  fb.FloodFill(30, 20, 1);
  EXPECT_EQ(CountColour(fb, 2), 39 * 39);

  // A seed on the border does nothing; a black fill clears the outside.
  fb.SetFillStyle(graph::SolidFill, 0);
  fb.FloodFill(10, 10, 1);
  EXPECT_EQ(CountColour(fb, 2), 39 * 39);
  // The seed and most of the outside already have the fill colour 0. The fill must pass through
  // such pixels, or it would never reach the red stroke at (60..70, 30).
  fb.FloodFill(0, 0, 1);
  EXPECT_EQ(fb.GetPixel(65, 30), 0);
  EXPECT_EQ(CountColour(fb, 2), 39 * 39);
  // Four sides of 41 pixels less the 4 corners counted twice.
  EXPECT_EQ(CountColour(fb, 1), 160);
}

TEST(FramebufferText, DrawsTheAsciiGlyphsTransparentlyEightPixelsApart) {
  Framebuffer fb;
  fb.SetFillStyle(graph::SolidFill, 1);
  fb.Bar(0, 0, 100, 20);
  fb.SetColor(15);
  // The trailing space has no set bits, so its cell shows that text leaves the background alone.
  fb.OutTextXY(10, 5, "E1 ");
  for (int k = 0; k < 3; ++k) {
    const uint8_t* g = graph::AsciiGlyph(static_cast<unsigned char>("E1 "[k]));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        // The high bit is the leftmost column: c = 0 tests 0x80 and c = 7 tests 0x01.
        const bool set = g[r] & (0x80 >> c);
        EXPECT_EQ(fb.GetPixel(10 + 8 * k + c, 5 + r), set ? 15 : 1) << k << " " << r << " " << c;
      }
  }
  // Size 2 doubles every pixel.
  Framebuffer big;
  big.SetColor(14);
  big.SetTextStyle(graph::DefaultFont, graph::HorizDir, 2);
  big.OutTextXY(0, 0, "I");
  Framebuffer small;
  small.SetColor(14);
  small.OutTextXY(0, 0, "I");
  // Each glyph pixel becomes a 2 by 2 block, hence four times the count.
  EXPECT_EQ(CountColour(big, 14), 4 * CountColour(small, 14));
}

TEST(AsciiFont, EveryPrintableCharacterHasItsOwnVisibleGlyph) {
  // Holds the eight rows of each glyph seen so far; insert reports false in `second` when a later
  // character has the same rows.
  std::set<std::vector<uint8_t>> seen;
  for (int ch = 33; ch <= 126; ++ch) {
    const uint8_t* g = graph::AsciiGlyph(static_cast<unsigned char>(ch));
    std::vector<uint8_t> rows(g, g + 8);
    int bits = 0;
    for (uint8_t r : rows) {
      bits += __builtin_popcount(r);
      EXPECT_EQ(r & 1, 0) << "column 7 stays clear in '" << char(ch) << "'";
    }
    EXPECT_GT(bits, 1) << char(ch);
    EXPECT_TRUE(seen.insert(rows).second) << "'" << char(ch) << "' looks like another character";
  }
  const uint8_t* blank = graph::AsciiGlyph(' ');
  for (int r = 0; r < 8; ++r) EXPECT_EQ(blank[r], 0);
  EXPECT_EQ(graph::AsciiGlyph(200)[3], 0) << "no glyph outside ASCII";
}

}  // namespace
