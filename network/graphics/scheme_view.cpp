// Drawing the scheme. The field lies right of a 69-pixel strip for the latitude
// labels and above the strip for the longitude labels and the bottom line.
#include "network/graphics/scheme_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "network/graphics/cyr_font.h"
#include "platform/files/files.h"
#include "platform/graph/graph.h"

namespace netgraphics {
namespace {

using network::DmsToRad;
using network::NetLine;
using network::NetNode;
using network::RadToDms;

constexpr double kArcMinute = 3.14159265359 / 10800;

// Projected ends beyond this many pixels are cut to the screen's neighbourhood
// first, so their pixel coordinates fit in an int and a dash pattern along them
// stays short; the visible part keeps its direction.
constexpr double kFar = 4000;

int RoundPixel(double v) { return static_cast<int>(std::round(v)); }

bool Far(const FieldPoint& p) { return std::fabs(p.x) > kFar || std::fabs(p.y) > kFar; }

// Cuts the segment a-b to the box around the screen (Liang-Barsky); false when
// nothing of it is near the screen.
bool CutToScreen(FieldPoint& a, FieldPoint& b, const SchemeGeometry& g) {
  return graph::ClipSegment(a.x, a.y, b.x, b.y, -64, g.maxX + 64, g.maxY + 64);
}

void Triangle(int x, int y, int top, int half, int base) {
  graph::Line(x, y - top, x + half, y + base);
  graph::Line(x + half, y + base, x - half, y + base);
  graph::Line(x - half, y + base, x, y - top);
}

void DrawNode(const NetNode& n, int x, int y) {
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::SetColor(12);
  bool outlined = true;
  switch (n.Marker) {
    case 0:
      graph::Circle(x, y, 18);
      break;
    case 4:
      graph::Line(x - 10, y - 10, x + 10, y - 10);
      graph::Line(x + 10, y - 10, x + 10, y + 10);
      graph::Line(x + 10, y + 10, x - 10, y + 10);
      graph::Line(x - 10, y + 10, x - 10, y - 10);
      break;
    case 3:
      Triangle(x, y, 18, 16, 9);
      break;
    default:
      outlined = false;
      break;
  }
  graph::SetColor(7);
  switch (n.Marker) {
    case 0:
      graph::Circle(x, y, 16);
      break;
    case 4:
      graph::Bar(x - 8, y - 8, x + 8, y + 8);
      break;
    case 3:
      Triangle(x, y, 15, 13, 7);
      break;
    default:
      break;
  }
  // A node with no marker has no outline to hold the fill: filling from it would
  // paint the whole field grey, so it is left as it is.
  if (outlined) graph::FloodFill(x, y, 7);
  graph::SetColor(15);
  graph::OutTextXY(x - 15, y - 3, std::to_string(n.Number));
}

}  // namespace

SchemeGeometry ComputeGeometry(int maxX, int maxY) {
  SchemeGeometry g;
  g.maxX = maxX;
  g.maxY = maxY;
  g.colStep = (maxX - 69) / 6;
  g.rowStep = (maxY - 25) / 6;
  g.H = 6 * g.rowStep;
  g.W = 6 * g.colStep;
  return g;
}

SchemeWindow ComputeWindow(const network::NetDatabase& db, const SchemeGeometry& g, double SC, double SD, double MC,
                           double MD) {
  SchemeWindow w;
  if (MC != 0 && MD != 0) {
    w.latScale = MC / g.H;
    w.latMin = SC;
    w.latMax = SC + MC;
    w.lonScale = MD / g.W;
    w.lonMin = SD;
    w.lonMax = SD + MD;
    return w;
  }
  if (db.Nodes) {
    w.latMin = 10;
    w.latMax = -10;
    w.lonMin = 10;
    w.lonMax = -10;
    for (const NetNode* n = db.Nodes; n; n = n->Next) {
      const double lat = DmsToRad(n->Lat), lon = DmsToRad(n->Lon);
      w.latMin = std::min(w.latMin, lat);
      w.latMax = std::max(w.latMax, lat);
      w.lonMin = std::min(w.lonMin, lon);
      w.lonMax = std::max(w.lonMax, lon);
    }
  }
  w.latScale = (w.latMax - w.latMin) / (g.H - 40);
  if (w.latScale == 0) w.latScale = kArcMinute;
  w.latMin -= 20 * w.latScale;
  w.latMax += 20 * w.latScale;
  w.lonScale = (w.lonMax - w.lonMin) / (g.W - 40);
  if (w.lonScale == 0) w.lonScale = kArcMinute;
  w.lonMin -= 20 * w.lonScale;
  w.lonMax += 20 * w.lonScale;
  return w;
}

FieldPoint Project(const SchemeGeometry& g, const SchemeWindow& w, double lat, double lon) {
  return {69 + std::round((lon - w.lonMin) / w.lonScale), g.H - std::round((lat - w.latMin) / w.latScale)};
}

void DrawField(const network::NetDatabase& db, const SchemeGeometry& g, const SchemeWindow& w, int mode,
               AnimatedLines& animated) {
  graph::SetBkColor(0);
  graph::SetColor(1);
  graph::SetLineStyle(graph::DashedLn, 0, graph::NormWidth);
  for (int i = 1; i <= 5; ++i) {
    graph::Line(69 + i * g.colStep, 0, 69 + i * g.colStep, g.H);
    graph::Line(69, i * g.rowStep, g.maxX, i * g.rowStep);
  }

  graph::SetColor(14);
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  if (mode == 1) animated.Clear();
  for (const NetLine* l = db.Lines; l; l = l->Next) {
    const double lat1 = DmsToRad(l->Start->Lat), lon1 = DmsToRad(l->Start->Lon);
    const double lat2 = DmsToRad(l->End->Lat), lon2 = DmsToRad(l->End->Lon);
    if (!w.Inside(lat1, lon1) && !w.Inside(lat2, lon2)) continue;
    FieldPoint a = Project(g, w, lat1, lon1), b = Project(g, w, lat2, lon2);
    if ((Far(a) || Far(b)) && !CutToScreen(a, b, g)) continue;
    int x1 = RoundPixel(a.x), y1 = RoundPixel(a.y), x2 = RoundPixel(b.x), y2 = RoundPixel(b.y);
    if (l->Display != 0 && mode == 1) {
      if (l->Display == -1) {
        std::swap(x1, x2);
        std::swap(y1, y2);
      }
      const int dx = x2 - x1, dy = y2 - y1;
      const double len = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
      if (len == 0) continue;  // both ends on one pixel: nothing to animate
      // The dashes stop 18 pixels short of each node's centre, at its marker.
      auto k = [len](int v) { return static_cast<int>(v * 18 / len); };
      animated.Push(x1 + k(dx), y1 + k(dy), x2 - k(dx), y2 - k(dy));
    } else {
      graph::SetColor(14);
      graph::Line(x1, y1, x2, y2);
    }
  }

  graph::SetFillStyle(graph::SolidFill, 7);
  graph::SetTextStyle(graph::DefaultFont, graph::HorizDir, 1);
  for (const NetNode* n = db.Nodes; n; n = n->Next) {
    const double lat = DmsToRad(n->Lat), lon = DmsToRad(n->Lon);
    if (!w.Inside(lat, lon)) continue;
    const FieldPoint p = Project(g, w, lat, lon);
    DrawNode(*n, RoundPixel(p.x), RoundPixel(p.y));
  }

  graph::SetColor(1);
  graph::SetLineStyle(graph::SolidLn, 0, graph::NormWidth);
  graph::Line(69, 0, g.maxX, 0);
  graph::Line(g.maxX, 0, g.maxX, g.H);
  graph::Line(g.maxX, g.H, 69, g.H);
  graph::Line(69, g.H, 69, 0);
  // Everything outside the frame (the strips left of it and below it) is
  // cleared, cutting off what lines and markers stuck out of the field.
  graph::SetFillStyle(graph::SolidFill, 0);
  graph::FloodFill(0, 0, 1);
}

void DrawLabels(const SchemeGeometry& g, const SchemeWindow& w) {
  graph::SetColor(7);
  auto lat = [](double r) { return files::Fixed(RadToDms(r), 8, 4); };
  auto lon = [](double r) { return files::Fixed(RadToDms(r), 9, 4); };
  graph::OutTextXY(0, 0, lat(w.latMax));
  graph::OutTextXY(0, g.H - 8, lat(w.latMin));
  for (int i = 1; i <= 5; ++i) graph::OutTextXY(0, g.H - i * g.rowStep - 4, lat(w.latMin + i * g.rowStep * w.latScale));
  graph::OutTextXY(g.maxX - 72, g.H + 5, lon(w.lonMax));
  for (int i = 0; i <= 5; ++i)
    graph::OutTextXY(i * g.colStep + 10, g.H + 5, lon(w.lonMin + i * g.colStep * w.lonScale));
}

void DrawBottomLine(const SchemeGeometry& g) {
  int x = 0;
  DrawCyrText(x, g.H + 16, "Для продолжения работы нажмите кл", 14, 1);
  graph::SetColor(14);
  graph::OutTextXY(x, g.H + 16, ".\"Enter\".");
}

}  // namespace netgraphics
