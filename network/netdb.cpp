// The network database lists, the degree notation and the extent.
#include "network/netdb.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace network {

namespace {

// Deletes a singly linked list, each entry after `inner` has freed what it holds.
template <class T, class Inner = void (*)(T*)>
void FreeList(
    T* p, Inner inner = [](T*) {}) {
  while (p) {
    T* next = p->Next;
    inner(p);
    delete p;
    p = next;
  }
}

void FreeGroups(ChannelGroup* g) { FreeList(g); }

// Removes from a node's Links the first entry whose Neighbour is `neighbour` (and,
// when `line` is given, whose line is that line too, so a second line between the
// same two nodes keeps its own entries).
void UnlinkFirst(NetNode* node, const NetNode* neighbour, const NetLine* line) {
  for (NodeLink** p = &node->Links; *p; p = &(*p)->Next) {
    if ((*p)->Neighbour == neighbour && (!line || (*p)->Line == line)) {
      NodeLink* dead = *p;
      *p = dead->Next;
      delete dead;
      return;
    }
  }
}

void UnlinkLine(NetLine** head, const NetLine* line) {
  for (NetLine** p = head; *p; p = &(*p)->Next) {
    if (*p == line) {
      *p = line->Next;
      return;
    }
  }
}

}  // namespace

NetDatabase::~NetDatabase() { Clear(); }

NetDatabase::NetDatabase(NetDatabase&& other) noexcept { Swap(other); }

NetDatabase& NetDatabase::operator=(NetDatabase&& other) noexcept {
  if (this != &other) {
    Clear();
    Swap(other);
  }
  return *this;
}

void NetDatabase::Swap(NetDatabase& other) noexcept {
  std::swap(Nodes, other.Nodes);
  std::swap(Lines, other.Lines);
  std::swap(NodeCount, other.NodeCount);
  std::swap(LineCount, other.LineCount);
  std::swap(MinLat, other.MinLat);
  std::swap(MinLon, other.MinLon);
  std::swap(LatSpan, other.LatSpan);
  std::swap(LonSpan, other.LonSpan);
  std::swap(SchemeState, other.SchemeState);
}

void NetDatabase::Clear() {
  FreeList(Nodes, [](NetNode* n) { FreeList(n->Links); });
  Nodes = nullptr;
  FreeList(Lines, [](NetLine* l) { FreeGroups(l->Channels); });
  Lines = nullptr;
}

NetNode* NetDatabase::AddNode(int16_t number) {
  auto* n = new NetNode;
  n->Number = number;
  n->Next = Nodes;
  Nodes = n;
  return n;
}

NetNode* NetDatabase::FindNumber(int number) const {
  for (NetNode* n = Nodes; n; n = n->Next)
    if (n->Number == number) return n;
  return nullptr;
}

NetLine* NetDatabase::AddLine(NetNode* start, NetNode* end) {
  auto* line = new NetLine;
  line->Start = start;
  line->End = end;
  start->Links = new NodeLink{end, line, start->Links};
  end->Links = new NodeLink{start, line, end->Links};
  line->Next = Lines;
  Lines = line;
  return line;
}

NetLine* NetDatabase::FindLine(int a, int b) const {
  for (NetLine* l = Lines; l; l = l->Next) {
    if ((l->Start->Number == a && l->End->Number == b) || (l->Start->Number == b && l->End->Number == a)) return l;
  }
  return nullptr;
}

ChannelGroup* NetDatabase::AddGroup(NetLine* line, int16_t kind, int16_t count) {
  auto* g = new ChannelGroup{kind, count, line->Channels};
  line->Channels = g;
  return g;
}

ChannelGroup* NetDatabase::FindGroup(const NetLine* line, int16_t kind) {
  for (ChannelGroup* g = line->Channels; g; g = g->Next)
    if (g->Kind == kind) return g;
  return nullptr;
}

void NetDatabase::RemoveGroup(NetLine* line, ChannelGroup* group) {
  for (ChannelGroup** p = &line->Channels; *p; p = &(*p)->Next) {
    if (*p == group) {
      *p = group->Next;
      delete group;
      return;
    }
  }
}

void NetDatabase::RemoveLine(NetLine* line) {
  UnlinkLine(&Lines, line);
  UnlinkFirst(line->Start, line->End, line);
  UnlinkFirst(line->End, line->Start, line);
  FreeGroups(line->Channels);
  delete line;
}

void NetDatabase::RemoveNode(NetNode* node) {
  for (NetNode** p = &Nodes; *p; p = &(*p)->Next) {
    if (*p == node) {
      *p = node->Next;
      break;
    }
  }
  NodeLink* link = node->Links;
  node->Links = nullptr;
  while (link) {
    NodeLink* next = link->Next;
    NetLine* line = link->Line;
    if (link->Neighbour != node) UnlinkFirst(link->Neighbour, node, line);
    if (line) {
      // A line from the node to itself has two links on the node; the second one
      // must not free the line again.
      for (NodeLink* rest = next; rest; rest = rest->Next)
        if (rest->Line == line) rest->Line = nullptr;
      UnlinkLine(&Lines, line);
      FreeGroups(line->Channels);
      delete line;
    }
    delete link;
    link = next;
  }
  delete node;
}

int NetDatabase::CountNodes() const {
  int k = 0;
  for (NetNode* n = Nodes; n; n = n->Next) ++k;
  return k;
}

int NetDatabase::CountLines() const {
  int k = 0;
  for (NetLine* l = Lines; l; l = l->Next) ++k;
  return k;
}

void NetDatabase::RecomputeExtent() {
  double minLat = 100.0, minLon = 200.0, maxLat = 0, maxLon = 0;
  for (NetNode* n = Nodes; n; n = n->Next) {
    if (n->Lat < minLat) minLat = n->Lat;
    if (n->Lon < minLon) minLon = n->Lon;
    if (n->Lat > maxLat) maxLat = n->Lat;
    if (n->Lon > maxLon) maxLon = n->Lon;
  }
  MinLat = minLat;
  MinLon = minLon;
  LatSpan = RadToDms(DmsToRad(maxLat) - DmsToRad(minLat));
  LonSpan = RadToDms(DmsToRad(maxLon) - DmsToRad(minLon));
}

namespace {

// The digit groups of a >= 0 written with 8 decimals: the whole degrees, the minutes
// (the first two decimals) and the seconds SS.ssss (the next six).
struct DmsDigits {
  double Degrees, Minutes, Seconds;
};

// Through the text, for any value. (The buffer keeps the 63 characters the program
// has always read; a number of more digits than that is no coordinate.)
DmsDigits DigitsByText(double a) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.8f", a);
  std::string s(buf);
  const size_t point = s.find('.');
  const double d = std::strtod(s.substr(0, point).c_str(), nullptr);
  std::string frac = point == std::string::npos ? std::string() : s.substr(point + 1);
  frac.resize(8, '0');
  const double mm = std::strtod(frac.substr(0, 2).c_str(), nullptr);
  const double ss = std::strtod((frac.substr(2, 2) + "." + frac.substr(4)).c_str(), nullptr);
  return {d, mm, ss};
}

}  // namespace

double DmsToRad(double x) {
  const bool negative = x < 0;
  // The digit groups are read from the decimal notation, rounded to 8 decimals, so
  // that 37.3700 stored as 37.36999... still has 37 minutes and 0 seconds.
  const double a = std::fabs(x);
  DmsDigits g;
#ifdef __SIZEOF_INT128__
  if (a < 2147483648.0) {
    // The same digits without the text, for speed (the nearest-node list converts
    // every node): "%.8f" writes the exact binary value rounded to 8 decimals, ties to
    // even (the default rounding, never changed here), so n = a * 10^8 rounded that
    // way, computed exactly (a = m * 2^-s, m < 2^53, s >= 22 below 2^31), holds every
    // digit written. The groups are then exact whole numbers, and the seconds
    // k / 10^4 come out as strtod rounds "SS.ssss": one division of exact values.
    __extension__ typedef unsigned __int128 Wide;
    const uint64_t bits = std::bit_cast<uint64_t>(a);
    const int biased = int(bits >> 52);  // a = m * 2^-s
    const uint64_t m = (bits & ((uint64_t(1) << 52) - 1)) | (biased ? uint64_t(1) << 52 : 0);
    const int s = biased ? 1075 - biased : 1074;
    uint64_t n = 0;
    if (s < 120) {
      const Wide p = Wide(m) * 100000000u;
      const Wide q = p >> s, r = p - (q << s), half = Wide(1) << (s - 1);
      n = uint64_t(q) + ((r > half || (r == half && (q & 1))) ? 1 : 0);
    }
    const uint64_t fraction = n % 100000000u;
    g = {double(n / 100000000u), double(fraction / 1000000u), double(fraction % 1000000u) / 10000.0};
  } else {
    g = DigitsByText(a);
  }
#else
  g = DigitsByText(a);
#endif
  double deg = g.Degrees + g.Minutes / 60.0 + g.Seconds / 3600.0;
  if (negative) deg = -deg;
  return deg / 180.0 * kPi;
}

double RadToDms(double r) {
  const double deg = r / kPi * 180.0;
  double g = std::trunc(deg);
  const double minf = (deg - g) * 60.0;
  double h = std::trunc(minf);
  const double secf = (minf - h) * 60.0;
  double s = secf >= 0 ? std::trunc(secf + 0.5) : std::trunc(secf - 0.5);
  if (h == 60) g += 1, h = 0;
  if (h == -60) g -= 1, h = 0;
  if (s == 60) h += 1, s = 0;
  if (s == -60) h -= 1, s = 0;
  if (h == 60) g += 1, h = 0;
  if (h == -60) g -= 1, h = 0;
  return g + (h + s / 100.0) / 100.0;
}

}  // namespace network
