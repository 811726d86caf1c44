// Shared pieces of the scheme tests: a headless graphics screen, a field window
// of one minute of arc per pixel, and nodes placed by pixel.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "network/graphics/scheme_view.h"
#include "network/netdb.h"
#include "platform/console/console.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"

namespace schemetest {

constexpr double kMinute = 3.14159265359 / 10800;

// Degree notation of a whole number of minutes of arc (negative allowed).
inline double Dms(int minutes) {
  const int a = minutes < 0 ? -minutes : minutes;
  const double v = a / 60 + (a % 60) / 100.0;
  return minutes < 0 ? -v : v;
}

class HeadlessScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::Reset();
    kbd::ClearPushed();
    graph::SetDisplay(graph::Display::Headless);
    graph::InitGraph(" ");
    ASSERT_EQ(graph::GraphResult(), graph::grOk);
    g = netgraphics::ComputeGeometry(graph::GetMaxX(), graph::GetMaxY());
    // latMin = lonMin = 0, one minute of arc per pixel.
    w.latScale = w.lonScale = kMinute;
    w.latMax = g.H * kMinute;
    w.lonMax = g.W * kMinute;
  }
  void TearDown() override {
    if (graph::GraphActive()) graph::CloseGraph();
    graph::SetDisplay(graph::Display::Window);
    kbd::ClearPushed();
  }

  // A node of `net` drawn at pixel (x, y) of the test window, its marker not entered.
  network::NetNode* NodeIn(network::NetDatabase& net, int number, int x, int y) const {
    network::NetNode* n = net.AddNode(static_cast<int16_t>(number));
    n->Lat = Dms(g.H - y);
    n->Lon = Dms(x - 69);
    return n;
  }
  // A node of db at pixel (x, y) with the marker given.
  network::NetNode* NodeAt(int number, int x, int y, int marker) {
    network::NetNode* n = NodeIn(db, number, x, y);
    n->Marker = static_cast<int16_t>(marker);
    return n;
  }
  int Px(int x, int y) const { return graph::GetPixel(x, y); }

  network::NetDatabase db;
  netgraphics::SchemeGeometry g;
  netgraphics::SchemeWindow w;
  netgraphics::AnimatedLines animated;
};

}  // namespace schemetest
