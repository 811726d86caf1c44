// The picture of the network scheme on the graphics screen: the field geometry
// from the screen size, the window of latitudes and longitudes, the projection,
// and the drawing of the grid, lines, node markers, frame and labels.
#pragma once
#include "network/graphics/animation.h"
#include "network/netdb.h"

namespace netgraphics {

struct SchemeGeometry {
  int maxX = 0, maxY = 0;  // the largest pixel coordinates
  int colStep = 0, rowStep = 0;
  int H = 0;  // field rows 0..H
  int W = 0;  // field columns 69..69 + W
};
SchemeGeometry ComputeGeometry(int maxX, int maxY);

// The window in radians and the radians per pixel.
struct SchemeWindow {
  double latMin = 0, latMax = 0, lonMin = 0, lonMax = 0;
  double latScale = 0, lonScale = 0;
  bool Inside(double lat, double lon) const { return latMin <= lat && lat <= latMax && lonMin <= lon && lon <= lonMax; }
};
// SC, SD, MC and MD in radians. MC and MD both non-zero give the window they name;
// otherwise the window fits every node with a margin of 20 pixels.
SchemeWindow ComputeWindow(const network::NetDatabase& db, const SchemeGeometry& g, double SC, double SD, double MC,
                           double MD);

// A projected point. The exact values may lie far off the screen; drawing cuts
// such lines before they reach the pixel grid.
struct FieldPoint {
  double x = 0, y = 0;
};
FieldPoint Project(const SchemeGeometry& g, const SchemeWindow& w, double lat, double lon);

// Grid, lines (or, in mode 1, the animated lines put into `animated`), node
// markers and numbers, the frame and the clearing outside it.
void DrawField(const network::NetDatabase& db, const SchemeGeometry& g, const SchemeWindow& w, int mode,
               AnimatedLines& animated);
// The latitude and longitude labels along the left and lower edges.
void DrawLabels(const SchemeGeometry& g, const SchemeWindow& w);
// "Для продолжения работы нажмите кл."Enter"." below the field.
void DrawBottomLine(const SchemeGeometry& g);

}  // namespace netgraphics
