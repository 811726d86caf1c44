// The database lists, the degree notation and the extent.
#include "network/netdb.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <sstream>
#include <vector>

#include "network/tests/former_distances.h"

namespace network {
namespace {

std::vector<int> NodeNumbers(const NetDatabase& db) {
  std::vector<int> v;
  for (NetNode* n = db.Nodes; n; n = n->Next) v.push_back(n->Number);
  return v;
}

std::vector<int> Neighbours(const NetNode* n) {
  std::vector<int> v;
  for (NodeLink* k = n->Links; k; k = k->Next) v.push_back(k->Neighbour->Number);
  return v;
}

double Deg(double d, double m, double s) { return (d + m / 60 + s / 3600) / 180 * kPi; }

TEST(DmsToRad, DigitGroupsAsWritten) {
  struct Case {
    double x, d, m, s;
  } cases[] = {
      {55.4530, 55, 45, 30},   {37.3700, 37, 37, 0}, {55.45305, 55, 45, 30.5}, {55.4550, 55, 45, 50},
      {-33.5100, -33, -51, 0}, {0.0001, 0, 0, 1},    {90, 90, 0, 0},           {30.1900, 30, 19, 0},
  };
  for (const auto& c : cases) EXPECT_NEAR(DmsToRad(c.x), Deg(c.d, c.m, c.s), 1e-12) << c.x;
}

// The conversion without text gives, to the bit, what reading the digits back from
// "%.8f" gives: on every coordinate a file or the keyboard can hold with 4 decimals,
// on more decimals, on the values that lie just either side of a rounding point of
// the 8th decimal, on those exactly halfway (odd multiples of 1/512, which "%.8f"
// rounds to even), and on any finite double (far beyond the coordinates the text path
// takes over again).
TEST(DmsToRad, SameBitsAsReadingTheDigitsBack) {
  long checked = 0, differ = 0;
  std::ostringstream first;
  auto check = [&](double x) {
    ++checked;
    const double now = DmsToRad(x), before = former::DmsToRad(x);
    if (std::bit_cast<uint64_t>(now) == std::bit_cast<uint64_t>(before)) return;
    if (differ++ < 5) first.precision(17), first << x << " -> " << now << " not " << before << "; ";
  };
  for (long k = -1800000; k <= 1800000; ++k) check(double(k) / 1e4);  // as strtod reads "dd.dddd"
  for (double x : {100.0, 200.0, -100.0, -200.0, 0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                   std::numeric_limits<double>::min(), 2147483648.0, std::nextafter(2147483648.0, 0.0),
                   std::nextafter(2147483648.0, 1e10), 21474836.47999999, 99999999.999999995,
                   std::numeric_limits<double>::max(), -std::numeric_limits<double>::infinity()})
    check(x);
  for (long j = 1; j < 2 * 512 * 400; j += 2) check(double(j) / 512), check(-double(j) / 512);
  std::mt19937_64 rng(9);
  for (int i = 0; i < 200000; ++i) {
    // A value with 5 to 8 decimals and its neighbours, and the points halfway between
    // two 8-decimal values with theirs.
    const double scale[] = {1e5, 1e6, 1e7, 1e8};
    const double v = double(int64_t(rng() % 36000000000ull) - 18000000000ll) / scale[i % 4];
    const double half = (std::floor(std::fabs(v) * 1e8) + 0.5) / 1e8;
    for (double x : {v, half})
      for (double y = std::nextafter(std::nextafter(x, -1e300), -1e300), n = 0; n < 5;
           ++n, y = std::nextafter(y, 1e300))
        check(y);
  }
  for (int i = 0; i < 200000; ++i) {
    const double a = std::ldexp(double(rng() >> 11), -int(rng() % 90));  // 53 random bits, up to 2^53
    if (std::isfinite(a)) check(i % 2 ? a : -a);
    const double b = std::bit_cast<double>(rng());  // any bit pattern: huge, tiny, NaN
    if (!std::isnan(b)) check(b);
  }
  EXPECT_EQ(differ, 0) << "of " << checked << ": " << first.str();
}

TEST(RadToDms, RoundTripsAndCarries) {
  for (double x : {55.4550, 37.3700, 59.5700, -12.3456, 0.0, 179.5959, -89.0001})
    EXPECT_NEAR(RadToDms(DmsToRad(x)), x, 1e-9) << x;
  // 10 deg 59' 59.6" rounds to the next minute, which carries into the degrees.
  EXPECT_NEAR(RadToDms(Deg(10, 59, 59.6)), 11.0, 1e-12);
  EXPECT_NEAR(RadToDms(Deg(10, 20, 59.6)), 10.21, 1e-12);
  EXPECT_NEAR(RadToDms(-Deg(10, 59, 59.6)), -11.0, 1e-12);
  EXPECT_NEAR(RadToDms(Deg(10, 20, 59.4)), 10.2059, 1e-12);
}

// Node 7 joined to 3 and 9; node 3 joined to 9 too.
struct Triangle : ::testing::Test {
  void SetUp() override {
    n3 = db.AddNode(3);
    n7 = db.AddNode(7);
    n9 = db.AddNode(9);
    l37 = db.AddLine(n7, n3);
    l79 = db.AddLine(n7, n9);
    l39 = db.AddLine(n3, n9);
    NetDatabase::AddGroup(l37, 5, 10);
  }
  NetDatabase db;
  NetNode *n3, *n7, *n9;
  NetLine *l37, *l79, *l39;
};

TEST_F(Triangle, NewElementsGoToTheHead) {
  EXPECT_EQ(NodeNumbers(db), (std::vector<int>{9, 7, 3}));
  EXPECT_EQ(db.Lines, l39);
  EXPECT_EQ(Neighbours(n7), (std::vector<int>{9, 3}));
  EXPECT_EQ(Neighbours(n3), (std::vector<int>{9, 7}));
  EXPECT_EQ(n7->Marker, -1);
  EXPECT_EQ(n7->Lat, 100.0);
  EXPECT_EQ(n7->Lon, 200.0);
}

TEST_F(Triangle, FindLineEitherWay) {
  EXPECT_EQ(db.FindLine(3, 7), l37);
  EXPECT_EQ(db.FindLine(7, 3), l37);
  EXPECT_EQ(db.FindLine(9, 3), l39);
  EXPECT_EQ(db.FindLine(1, 3), nullptr);
}

TEST_F(Triangle, RemoveNodeTakesItsLinesAndLinks) {
  db.RemoveNode(n7);
  EXPECT_EQ(NodeNumbers(db), (std::vector<int>{9, 3}));
  EXPECT_EQ(db.CountLines(), 1);
  EXPECT_EQ(db.Lines, l39);
  EXPECT_EQ(Neighbours(n3), (std::vector<int>{9}));
  EXPECT_EQ(Neighbours(n9), (std::vector<int>{3}));
}

TEST_F(Triangle, RemoveLineTakesBothLinks) {
  db.RemoveLine(l79);
  EXPECT_EQ(db.CountLines(), 2);
  EXPECT_EQ(Neighbours(n7), (std::vector<int>{3}));
  EXPECT_EQ(Neighbours(n9), (std::vector<int>{3}));
}

TEST(NetDatabase, LineFromANodeToItself) {
  NetDatabase db;
  NetNode* a = db.AddNode(1);
  NetNode* b = db.AddNode(2);
  db.AddLine(a, a);
  db.AddLine(a, b);
  EXPECT_EQ(Neighbours(a), (std::vector<int>{2, 1, 1}));
  db.RemoveNode(a);
  EXPECT_EQ(db.Lines, nullptr);
  EXPECT_EQ(b->Links, nullptr);

  NetNode* c = db.AddNode(3);
  NetLine* loop = db.AddLine(c, c);
  db.RemoveLine(loop);
  EXPECT_EQ(c->Links, nullptr);
}

TEST(NetDatabase, GroupsAddFindRemove) {
  NetDatabase db;
  NetLine* l = db.AddLine(db.AddNode(1), db.AddNode(2));
  NetDatabase::AddGroup(l, 7, 3);
  ChannelGroup* g5 = NetDatabase::AddGroup(l, 5, 12);
  EXPECT_EQ(l->Channels, g5);
  EXPECT_EQ(NetDatabase::FindGroup(l, 7)->Count, 3);
  NetDatabase::RemoveGroup(l, NetDatabase::FindGroup(l, 7));
  EXPECT_EQ(NetDatabase::FindGroup(l, 7), nullptr);
  EXPECT_EQ(l->Channels, g5);
  EXPECT_EQ(g5->Next, nullptr);
}

TEST(Extent, FromNodesWithMaximaStartingAtZero) {
  NetDatabase db;
  db.RecomputeExtent();
  EXPECT_EQ(db.MinLat, 100.0);
  EXPECT_EQ(db.MinLon, 200.0);

  NetNode* a = db.AddNode(1);
  a->Lat = 55.4530, a->Lon = 37.3700;
  NetNode* b = db.AddNode(2);
  b->Lat = 59.5700, b->Lon = 30.1900;
  db.RecomputeExtent();
  EXPECT_EQ(db.MinLat, 55.4530);
  EXPECT_EQ(db.MinLon, 30.1900);
  EXPECT_NEAR(db.LatSpan, 4.1130, 1e-9);
  EXPECT_NEAR(db.LonSpan, 7.1800, 1e-9);

  // Wholly negative latitudes: the maximum stays 0.
  a->Lat = -10, b->Lat = -20;
  db.RecomputeExtent();
  EXPECT_EQ(db.MinLat, -20);
  EXPECT_NEAR(db.LatSpan, 20.0, 1e-9);
}

TEST(NetDatabase, MoveAndSwapKeepOwnership) {
  NetDatabase a;
  a.AddLine(a.AddNode(1), a.AddNode(2));
  a.NodeCount = 2;
  NetDatabase b = std::move(a);
  EXPECT_EQ(a.Nodes, nullptr);
  EXPECT_EQ(b.CountNodes(), 2);
  EXPECT_EQ(b.NodeCount, 2);
  NetDatabase c;
  c.AddNode(5);
  c = std::move(b);
  EXPECT_EQ(c.CountNodes(), 2);
}

}  // namespace
}  // namespace network
