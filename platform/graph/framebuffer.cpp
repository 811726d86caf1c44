// The drawing operations on the 640 x 480 framebuffer.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "platform/graph/graph.h"

namespace graph {
namespace {

// Bit patterns of the predefined line styles, the most significant bit first.
uint16_t StylePattern(int style, uint16_t user) {
  // A set bit is a drawn pixel: 0xCCCC is 1100 repeated, two pixels on and two off. SolidLn takes
  // the default, with all sixteen bits set.
  switch (style) {
    case DottedLn:
      return 0xCCCC;
    case CenterLn:
      return 0xFC78;
    case DashedLn:
      return 0xF8F8;
    case UserBitLn:
      return user;
    default:
      return 0xFFFF;
  }
}

// Beyond this many pixels off the screen a line is cut to the screen's
// neighbourhood before it is stepped, so far-away end points cost nothing.
constexpr long kFar = 4096;

}  // namespace

// Points on the segment are start + t * (dx, dy) with t from 0 to 1, and each edge narrows the
// range t0..t1. With lo = -16 and hiX = 655, the segment (0,0)-(10000,0) gets t1 = 0.0655 and so
// ends at x = 655. The arguments are changed only when the result is true.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double lo, double hiX, double hiY) {
  double t0 = 0, t1 = 1;
  const double dx = x2 - x1, dy = y2 - y1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - lo, hiX - x1, y1 - lo, hiY - y1};
  for (int i = 0; i < 4; ++i) {
    // The segment is parallel to this edge: dividing would be by zero, and q alone tells whether
    // it lies on the outer side.
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    // A negative p means the segment enters across this edge, which can only raise t0; a positive
    // one means it leaves, which can only lower t1. Once the two would cross, nothing is inside.
    if (p[i] < 0) {
      if (t > t1) return false;
      t0 = std::max(t0, t);
    } else {
      if (t < t0) return false;
      t1 = std::min(t1, t);
    }
  }
  // Both new ends are measured from the old start, which the next lines overwrite.
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

Framebuffer::Framebuffer() : px_(kWidth * kHeight, 0) {}

void Framebuffer::Clear(int colour) {
  std::fill(px_.begin(), px_.end(), static_cast<uint8_t>(colour & 15));
  ++version_;
}

void Framebuffer::SetLineStyle(int style, uint16_t pattern, int thickness) {
  // An unknown style falls back to solid, and a thickness other than ThickWidth to NormWidth.
  lineStyle_ = (style >= SolidLn && style <= UserBitLn) ? style : SolidLn;
  userPattern_ = pattern;
  thickness_ = thickness == ThickWidth ? ThickWidth : NormWidth;
}

void Framebuffer::SetFillStyle(int pattern, int colour) {
  // Kept as given: Bar and FloodFill only compare it with EmptyFill, so every other value paints
  // solid.
  fillPattern_ = pattern;
  fillColour_ = colour & 15;
}

void Framebuffer::SetTextStyle(int /*font*/, int /*direction*/, int size) { textSize_ = std::clamp(size, 1, 10); }

void Framebuffer::Plot(int x, int y, int c) {
  // The one bounds check behind the shapes and the text, which may therefore pass points off the
  // screen. Plot neither masks the colour nor bumps the version; its callers see to both.
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return;
  px_[static_cast<size_t>(y) * kWidth + x] = static_cast<uint8_t>(c);
}

void Framebuffer::PutPixel(int x, int y, int c) {
  Plot(x, y, c & 15);
  ++version_;
}

int Framebuffer::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= kWidth || y >= kHeight) return -1;
  return px_[static_cast<size_t>(y) * kWidth + x];
}

void Framebuffer::ThinLine(int x1, int y1, int x2, int y2, uint16_t pattern) {
  // Bresenham from the first end, the pattern restarting at it.
  const int dx = std::abs(x2 - x1), dy = -std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
  int err = dx + dy;
  int x = x1, y = y1;
  for (int n = 0;; ++n) {
    // The pattern repeats every sixteen steps: 0xCCCC draws steps 0, 1, 4, 5 and so on.
    if (pattern & (0x8000 >> (n & 15))) Plot(x, y, colour_);
    // Tested after plotting, so the last point is included and a line with equal ends is one
    // pixel.
    if (x == x2 && y == y2) break;
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
}

void Framebuffer::Line(int x1, int y1, int x2, int y2) {
  ++version_;
  const long far = kFar;
  if (std::labs(x1) > far || std::labs(x2) > far || std::labs(y1) > far || std::labs(y2) > far) {
    double a = x1, b = y1, c = x2, d = y2;
    // The cut is made 16 pixels outside the screen, so the new ends, and the side lines of a thick
    // line, stay out of sight.
    if (!ClipSegment(a, b, c, d, -16.0, kWidth + 15.0, kHeight + 15.0)) return;
    x1 = static_cast<int>(std::lround(a));
    y1 = static_cast<int>(std::lround(b));
    x2 = static_cast<int>(std::lround(c));
    y2 = static_cast<int>(std::lround(d));
  }
  const uint16_t pattern = StylePattern(lineStyle_, userPattern_);
  if (thickness_ == NormWidth) {
    ThinLine(x1, y1, x2, y2, pattern);
    return;
  }
  // A thick line is three thin ones side by side across its major axis.
  const bool steep = std::abs(y2 - y1) > std::abs(x2 - x1);
  // A horizontal thick line at y = 10 covers rows 9 to 11; a steep one is widened in x instead.
  for (int k = -1; k <= 1; ++k) {
    if (steep)
      ThinLine(x1 + k, y1, x2 + k, y2, pattern);
    else
      ThinLine(x1, y1 + k, x2, y2 + k, pattern);
  }
}

void Framebuffer::Circle(int xc, int yc, int r) {
  ++version_;
  if (r < 0) return;
  // Midpoint circle: an 8-connected outline, so a 4-connected flood fill inside
  // it never leaks out.
  int x = r, y = 0, err = 1 - r;
  // One eighth of the circle is stepped and mirrored into the other seven. For r = 3, err starts
  // at -2 and the steps are (3,0), (3,1) and (2,2), after which x < y ends the loop. A radius of 0
  // gives the centre pixel alone.
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& p : pts) Plot(xc + p[0], yc + p[1], colour_);
    ++y;
    if (err < 0) {
      err += 2 * y + 1;
    } else {
      --x;
      err += 2 * (y - x) + 1;
    }
  }
}

void Framebuffer::Bar(int x1, int y1, int x2, int y2) {
  ++version_;
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  // Needs the corners already in order. A bar wholly off the screen becomes an empty range: x from
  // 700 to 800 turns into 700 to 639, and the loops paint nothing.
  x1 = std::max(x1, 0);
  y1 = std::max(y1, 0);
  x2 = std::min(x2, kWidth - 1);
  y2 = std::min(y2, kHeight - 1);
  // Empty fill writes colour 0, which is shown in the background colour.
  const int c = fillPattern_ == EmptyFill ? 0 : fillColour_;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) Plot(x, y, c);
}

void Framebuffer::FloodFill(int x, int y, int border) {
  ++version_;
  border &= 15;
  if (GetPixel(x, y) < 0 || GetPixel(x, y) == border) return;
  const uint8_t c = static_cast<uint8_t>(fillPattern_ == EmptyFill ? 0 : fillColour_);
  // Scanline fill. The region may already hold the fill colour, so visited cells
  // are tracked apart from their colour.
  std::vector<uint8_t> seen(px_.size(), 0);
  // Makes no bounds check, so the callers below keep px and py on the screen.
  auto open = [&](int px, int py) {
    const size_t i = static_cast<size_t>(py) * kWidth + px;
    return !seen[i] && px_[i] != border;
  };
  std::vector<std::pair<int, int>> stack{{x, y}};
  while (!stack.empty()) {
    auto [sx, sy] = stack.back();
    stack.pop_back();
    // A cell may have been filled by another run since it was pushed.
    if (!open(sx, sy)) continue;
    int l = sx, r = sx;
    while (l > 0 && open(l - 1, sy)) --l;
    while (r < kWidth - 1 && open(r + 1, sy)) ++r;
    for (int i = l; i <= r; ++i) {
      const size_t k = static_cast<size_t>(sy) * kWidth + i;
      // Without this mark, a region that already has the fill colour would look open for ever and
      // the loop would not end.
      seen[k] = 1;
      px_[k] = c;
    }
    for (int ny : {sy - 1, sy + 1}) {
      if (ny < 0 || ny >= kHeight) continue;
      bool inRun = false;
      for (int i = l; i <= r; ++i) {
        const bool o = open(i, ny);
        // One seed per run of open cells is enough, since a popped seed widens to its whole run:
        // for open, open, closed, open, the first and fourth cells are pushed.
        if (o && !inRun) stack.emplace_back(i, ny);
        inRun = o;
      }
    }
  }
}

void Framebuffer::OutTextXY(int x, int y, std::string_view text) {
  ++version_;
  const int s = textSize_;
  for (unsigned char ch : text) {
    const uint8_t* g = AsciiGlyph(ch);
    for (int r = 0; r < 8; ++r)
      for (int col = 0; col < 8; ++col)
        if (g[r] & (0x80 >> col))
          for (int dy = 0; dy < s; ++dy)
            for (int dx = 0; dx < s; ++dx) Plot(x + col * s + dx, y + r * s + dy, colour_);
    // The pen moves on by a whole cell, 16 pixels at size 2, where each glyph bit is a 2 x 2
    // block.
    x += 8 * s;
  }
}

uint32_t PaletteRgb(int colour) {
  static constexpr uint32_t kEga[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                        0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};
  return kEga[colour & 15];
}

}  // namespace graph
