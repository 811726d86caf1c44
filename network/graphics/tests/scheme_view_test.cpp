// The picture of the scheme: geometry, window, grid, lines, markers, frame, labels.
#include <array>
#include <cmath>

#include "network/graphics/cyr_font.h"
#include "scheme_fixture.h"

namespace {

using netgraphics::ComputeGeometry;
using netgraphics::ComputeWindow;
using netgraphics::DrawField;
using netgraphics::Project;
using schemetest::Dms;
using schemetest::kMinute;

class SchemeView : public schemetest::HeadlessScreen {};

TEST_F(SchemeView, GeometryOfTheVgaScreen) {
  EXPECT_EQ(g.maxX, 639);
  EXPECT_EQ(g.maxY, 479);
  EXPECT_EQ(g.colStep, 95);
  EXPECT_EQ(g.rowStep, 75);
  EXPECT_EQ(g.H, 450);
  EXPECT_EQ(g.W, 570);
  // Another screen size follows it.
  const auto ega = ComputeGeometry(639, 349);
  EXPECT_EQ(ega.rowStep, 54);
  EXPECT_EQ(ega.H, 324);
}

TEST_F(SchemeView, GridIsDashedBlueInsideTheFrame) {
  DrawField(db, g, w, 0, animated);
  for (int x : {164, 259, 354, 449, 544}) {
    EXPECT_EQ(Px(x, 0), 1) << x;    // the frame
    EXPECT_EQ(Px(x, 8), 1) << x;    // the second dash
    EXPECT_EQ(Px(x, 5), 0) << x;    // a gap
    EXPECT_EQ(Px(x, 448), 1) << x;  // 448 = 56 * 8: a dash starts
    EXPECT_EQ(Px(x + 1, 8), 0) << x;
  }
  for (int y : {75, 150, 225, 300, 375}) {
    EXPECT_EQ(Px(77, y), 1) << y;
    EXPECT_EQ(Px(74, y), 0) << y;
    EXPECT_EQ(Px(77, y + 1), 0) << y;
  }
  // The frame is solid.
  for (int y = 0; y <= g.H; ++y) {
    ASSERT_EQ(Px(69, y), 1) << y;
    ASSERT_EQ(Px(639, y), 1) << y;
  }
  for (int x = 69; x <= 639; ++x) {
    ASSERT_EQ(Px(x, 0), 1) << x;
    ASSERT_EQ(Px(x, g.H), 1) << x;
  }
}

TEST_F(SchemeView, GivenWindowAndItsProjection) {
  const auto win = ComputeWindow(db, g, 0.5, 0.25, 0.45, 0.57);
  EXPECT_DOUBLE_EQ(win.latMin, 0.5);
  EXPECT_DOUBLE_EQ(win.latMax, 0.95);
  EXPECT_DOUBLE_EQ(win.latScale, 0.001);
  EXPECT_DOUBLE_EQ(win.lonMin, 0.25);
  EXPECT_DOUBLE_EQ(win.lonMax, 0.82);
  EXPECT_DOUBLE_EQ(win.lonScale, 0.001);
  const auto p = Project(g, win, 0.5 + 0.0456, 0.25 + 0.1004);
  EXPECT_EQ(p.x, 69 + 100);  // rounded to the nearest pixel
  EXPECT_EQ(p.y, 450 - 46);
  EXPECT_TRUE(win.Inside(0.95, 0.82));
  EXPECT_FALSE(win.Inside(0.951, 0.5));
}

TEST_F(SchemeView, AutomaticFitPutsASingleNodeTwentyPixelsIn) {
  network::NetNode* n = db.AddNode(7);
  n->Lat = 55.4530;
  n->Lon = 37.3700;
  n->Marker = 0;
  const auto win = ComputeWindow(db, g, 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(win.latScale, kMinute);
  EXPECT_DOUBLE_EQ(win.lonScale, kMinute);
  const auto p = Project(g, win, network::DmsToRad(n->Lat), network::DmsToRad(n->Lon));
  EXPECT_EQ(p.x, 89);
  EXPECT_EQ(p.y, g.H - 20);
  DrawField(db, g, win, 0, animated);
  EXPECT_EQ(Px(89 + 18, g.H - 20), 12);
  EXPECT_EQ(Px(89 + 10, g.H - 20 + 10), 7);

  // With MC or MD zero the window fits all nodes with the same margin.
  network::NetNode* m = db.AddNode(8);
  m->Lat = 59.5700;
  m->Lon = 30.1900;
  const auto both = ComputeWindow(db, g, 10, 10, 5, 0);
  const auto pm = Project(g, both, network::DmsToRad(m->Lat), network::DmsToRad(m->Lon));
  const auto pn = Project(g, both, network::DmsToRad(n->Lat), network::DmsToRad(n->Lon));
  EXPECT_EQ(pm.x, 89);
  EXPECT_EQ(pm.y, 20);
  EXPECT_EQ(pn.x, 69 + g.W - 20);
  EXPECT_EQ(pn.y, g.H - 20);

  // An empty database: a window of one minute per pixel around the origin.
  network::NetDatabase empty;
  const auto none = ComputeWindow(empty, g, 0, 0, 0, 0);
  EXPECT_DOUBLE_EQ(none.latMin, -20 * kMinute);
  EXPECT_DOUBLE_EQ(none.lonMax, 20 * kMinute);
}

TEST_F(SchemeView, MarkersAreOutlinedInLightRedAndFilledLightGrey) {
  NodeAt(1, 150, 200, 0);  // circle
  NodeAt(2, 300, 200, 4);  // square
  NodeAt(3, 450, 200, 3);  // triangle
  DrawField(db, g, w, 0, animated);

  // Circle: outline radius 18, inner outline 16, grey inside.
  EXPECT_EQ(Px(150 + 18, 200), 12);
  EXPECT_EQ(Px(150, 200 - 18), 12);
  EXPECT_EQ(Px(150 + 17, 200), 0);
  EXPECT_EQ(Px(150 + 16, 200), 7);
  EXPECT_EQ(Px(150 + 8, 200 + 8), 7);
  EXPECT_EQ(Px(150 + 19, 200), 0);

  // Square: corners at +-10, a grey bar of +-8.
  for (auto [dx, dy] : {std::pair{-10, -10}, {10, -10}, {10, 10}, {-10, 10}, {0, -10}, {10, 0}})
    EXPECT_EQ(Px(300 + dx, 200 + dy), 12) << dx << "," << dy;
  EXPECT_EQ(Px(300 + 9, 200), 0);
  EXPECT_EQ(Px(300 + 8, 200 + 8), 7);
  EXPECT_EQ(Px(300 + 5, 200 + 6), 7);

  // Triangle: (x, y-18), (x+16, y+9), (x-16, y+9); inner (x, y-15), (x+13, y+7), (x-13, y+7).
  EXPECT_EQ(Px(450, 200 - 18), 12);
  EXPECT_EQ(Px(450 + 16, 200 + 9), 12);
  EXPECT_EQ(Px(450 - 16, 200 + 9), 12);
  EXPECT_EQ(Px(450, 200 + 9), 12);
  EXPECT_EQ(Px(450, 200 + 8), 0);
  EXPECT_EQ(Px(450, 200 + 7), 7);
  EXPECT_EQ(Px(450 + 6, 200 + 5), 7);
  EXPECT_EQ(Px(450, 200 - 10), 7);
  EXPECT_EQ(Px(450, 200 - 16), 0);

  // The numbers in white at (x - 15, y - 3); inside the circle over the grey.
  const int xs[] = {150, 300, 450};
  for (int k = 0; k < 3; ++k) {
    const uint8_t* glyph = graph::AsciiGlyph(static_cast<unsigned char>('1' + k));
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8; ++c) {
        const bool set = glyph[r] & (0x80 >> c);
        const int px = Px(xs[k] - 15 + c, 200 - 3 + r);
        if (set)
          ASSERT_EQ(px, 15) << k << " " << r << " " << c;
        else if (k == 0)
          ASSERT_EQ(px, 7) << r << " " << c;
        else
          ASSERT_NE(px, 15) << k << " " << r << " " << c;
      }
  }
}

TEST_F(SchemeView, NodeWithoutAMarkerGetsNeitherOutlineNorFill) {
  NodeAt(12, 300, 200, -1);
  NodeAt(13, 400, 300, 5);
  DrawField(db, g, w, 0, animated);
  int grey = 0, red = 0;
  for (uint8_t p : graph::Screen().Pixels()) {
    grey += p == 7;
    red += p == 12;
  }
  EXPECT_EQ(red, 0);
  EXPECT_EQ(grey, 0) << "the field is not flooded";
  int white = 0;
  for (int y = 197; y < 205; ++y)
    for (int x = 285; x < 301; ++x) white += Px(x, y) == 15;
  EXPECT_GT(white, 10) << "the number is still written";
}

TEST_F(SchemeView, NothingStaysOutsideTheFrame) {
  // A node next to the left edge and one next to the lower edge stick out of the
  // field; a line runs from a node in the field to one left of the window.
  NodeAt(1, 75, 100, 0);
  NodeAt(2, 300, g.H - 4, 4);
  network::NetNode* a = NodeAt(3, 200, 300, 3);
  network::NetNode* out = NodeAt(4, 40, 380, 0);
  db.AddLine(a, out);
  DrawField(db, g, w, 0, animated);
  for (int y = 0; y < graph::kHeight; ++y)
    for (int x = 0; x < 69; ++x) ASSERT_EQ(Px(x, y), 0) << x << "," << y;
  for (int y = g.H + 1; y < graph::kHeight; ++y)
    for (int x = 0; x < graph::kWidth; ++x) ASSERT_EQ(Px(x, y), 0) << x << "," << y;
  // Inside, the marker and the line towards the outside point are there.
  EXPECT_EQ(Px(75 + 18, 100), 12);
  EXPECT_EQ(Px(300, g.H - 4 - 6), 7);
  // The line (200,300)-(40,380) reaches the frame at y 365.
  EXPECT_TRUE(Px(70, 365) == 14 || Px(70, 364) == 14);
}

TEST_F(SchemeView, LinesAreDrawnWhenOneEndIsInsideTheWindow) {
  // Both ends outside, crossing the field: not drawn.
  network::NetNode* l = NodeAt(1, 40, 400, 0);
  network::NetNode* r = NodeAt(2, 69 + g.W + 30, 400, 0);
  db.AddLine(l, r);
  // One end outside above the window: drawn up to the screen edge.
  network::NetNode* in = NodeAt(3, 400, 300, 4);
  network::NetNode* up = NodeAt(4, 400, -100, 4);
  db.AddLine(in, up);
  DrawField(db, g, w, 0, animated);
  for (int x = 70; x < 639; ++x) ASSERT_NE(Px(x, 400), 14) << x;
  EXPECT_EQ(Px(400, 1), 14);
  EXPECT_EQ(Px(400, 200), 14);
}

TEST_F(SchemeView, FarEndsStillPointTheRightWay) {
  // A node 70 degrees away at one minute per pixel projects some 4000 pixels off
  // the screen; the visible part of the line keeps its direction.
  network::NetNode* in = NodeAt(1, 169, 350, 0);
  db.AddLine(in, NodeIn(db, 2, 169 + 4200, 350 + 4200));  // 4200 pixels below, 4200 to the right
  DrawField(db, g, w, 0, animated);
  EXPECT_EQ(Px(169 + 50, 350 + 50), 14);
  EXPECT_EQ(Px(169 + 90, 350 + 90), 14);
}

TEST_F(SchemeView, StaticModeDrawsFlaggedLinesPlainYellow) {
  network::NetNode* a = NodeAt(1, 150, 100, 0);
  network::NetNode* b = NodeAt(2, 450, 100, 0);
  db.AddLine(a, b)->Display = 1;
  network::NetNode* c = NodeAt(3, 150, 300, 0);
  network::NetNode* d = NodeAt(4, 450, 300, 0);
  db.AddLine(c, d)->Display = -1;
  DrawField(db, g, w, 0, animated);
  for (int x = 170; x <= 430; x += 20) {
    EXPECT_EQ(Px(x, 100), 14) << x;
    EXPECT_EQ(Px(x, 300), 14) << x;
  }
  EXPECT_TRUE(animated.Empty());
}

TEST_F(SchemeView, DynamicModeAnimatesFlaggedLinesInTheDirectionOfTheFlow) {
  network::NetNode* a = NodeAt(1, 150, 100, 0);
  network::NetNode* b = NodeAt(2, 450, 100, 0);
  db.AddLine(a, b)->Display = 1;  // from Start (a) to End (b)
  network::NetNode* c = NodeAt(3, 150, 300, 0);
  network::NetNode* d = NodeAt(4, 450, 300, 0);
  db.AddLine(c, d)->Display = -1;  // from End (d) to Start (c)
  network::NetNode* e = NodeAt(5, 250, 400, 4);
  network::NetNode* f = NodeAt(6, 410, 130, 3);
  db.AddLine(e, f);  // static: a plain line
  network::NetNode* same = NodeAt(7, 150, 100, 0);
  db.AddLine(a, same)->Display = 1;  // no length: left out

  animated.Push(1, 1, 2, 2);  // the previous display's list is freed first
  DrawField(db, g, w, 1, animated);
  ASSERT_EQ(animated.Count(), 2);
  // The line list is head first (c-d, then a-b); each goes to the head again.
  const netgraphics::AnimatedLine* ab = animated.Head();
  const netgraphics::AnimatedLine* dc = ab->Next;
  EXPECT_EQ((std::array{ab->x1, ab->y1, ab->x2, ab->y2}), (std::array{168, 100, 432, 100}));
  EXPECT_EQ((std::array{dc->x1, dc->y1, dc->x2, dc->y2}), (std::array{432, 300, 168, 300}));
  EXPECT_EQ(Px(300, 100), 0) << "animated lines are not drawn yellow";
  EXPECT_EQ(Px(330, 265), 14) << "the static line is";

  // 18 pixels off each end along a slanting line, truncated towards zero.
  network::NetDatabase slant;
  network::NetNode* p = NodeIn(slant, 1, 100, 100);
  slant.AddLine(p, NodeIn(slant, 2, 130, 140))->Display = 1;  // dx 30, dy 40, length 50
  netgraphics::AnimatedLines list;
  DrawField(slant, g, w, 1, list);
  ASSERT_EQ(list.Count(), 1);
  const auto* s = list.Head();
  EXPECT_EQ((std::array{s->x1, s->y1, s->x2, s->y2}), (std::array{110, 114, 120, 126}));
}

TEST_F(SchemeView, DashesRunTowardsTheNodeTheFlowGoesTo) {
  // Lines of 292 pixels between centres, 256 between the dash ends.
  const struct {
    const char* name;
    int display;
    int shift;  // pixels per frame along x
  } cases[] = {{"from Start to End", 1, 5}, {"from End to Start", -1, -5}};
  for (const auto& c : cases) {
    graph::InitGraph(" ");
    network::NetDatabase net;
    network::NetNode* start = NodeIn(net, 1, 150, 300);
    net.AddLine(start, NodeIn(net, 2, 442, 300))->Display = static_cast<int16_t>(c.display);
    netgraphics::AnimatedLines list;
    DrawField(net, g, w, 1, list);
    ASSERT_EQ(list.Count(), 1) << c.name;
    std::string prev;
    for (int frame = 0; frame < 7; ++frame) {
      netgraphics::AnimationFrame(*list.Head());
      std::string now;
      for (int x = 168; x <= 424; ++x) now += static_cast<char>('a' + Px(x, 300));
      ASSERT_EQ(now.find_first_not_of(std::string{'a' + 10, 'a' + 4}), std::string::npos) << c.name;
      if (!prev.empty()) {
        for (int i = 10; i <= 246; ++i)
          ASSERT_EQ(now[i], prev[i - c.shift]) << c.name << " frame " << frame << " at " << 168 + i;
      }
      prev = now;
    }
  }
}

TEST_F(SchemeView, LabelsAndBottomLine) {
  netgraphics::DrawLabels(g, w);
  netgraphics::DrawBottomLine(g);
  // Each label against the same text drawn alone.
  auto expectText = [&](int x, int y, const std::string& text, int colour) {
    graph::Framebuffer ref;
    ref.SetColor(colour);
    ref.OutTextXY(x, y, text);
    for (int r = 0; r < 8; ++r)
      for (int c = 0; c < 8 * static_cast<int>(text.size()); ++c)
        ASSERT_EQ(Px(x + c, y + r), ref.GetPixel(x + c, y + r)) << text << " " << c << "," << r;
  };
  expectText(0, 0, "  7.3000", 7);        // latMax: 450 minutes
  expectText(0, g.H - 8, "  0.0000", 7);  // latMin
  expectText(0, g.H - 75 - 4, "  1.1500", 7);
  expectText(0, g.H - 375 - 4, "  6.1500", 7);
  expectText(639 - 72, g.H + 5, "   9.3000", 7);  // lonMax: 570 minutes
  expectText(10, g.H + 5, "   0.0000", 7);
  expectText(95 + 10, g.H + 5, "   1.3500", 7);
  expectText(475 + 10, g.H + 5, "   7.5500", 7);
  // The Cyrillic part, then the ASCII tail right after its 33 characters.
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) ASSERT_EQ(Px(c, g.H + 16 + r), (netgraphics::CyrFont8x8[5][r] & (0x80 >> c)) ? 14 : 0);
  expectText(33 * 8, g.H + 16, ".\"Enter\".", 14);
}

}  // namespace
