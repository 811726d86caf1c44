// Great-circle distances and the list of the nodes nearest to a node.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "network/netalgo.h"

namespace network {

NodePlace PlaceOf(double lat, double lon) {
  const double f = DmsToRad(lat);
  return {f, DmsToRad(lon), std::cos(f), std::sin(f)};
}

double PlaceDistance(const NodePlace& a, const NodePlace& b) {
  double x = a.CosLat * b.CosLat * std::cos(b.Lon - a.Lon) + a.SinLat * b.SinLat;
  // The arc cosine of x, which rounding may carry just outside -1..1. (An arctangent
  // of sqrt(1 - x*x) / x would divide by zero a quarter circle apart and give 0 for
  // antipodal points.)
  if (x > 1) x = 1;
  if (x < -1) x = -1;
  return std::acos(x) * kEarthRadius;
}

double NodeDistance(double lat1, double lon1, double lat2, double lon2) {
  return PlaceDistance(PlaceOf(lat1, lon1), PlaceOf(lat2, lon2));
}

std::vector<NearEntry> NearestNodes(const NetDatabase& db, const NetNode* ref, int q) {
  std::vector<NearEntry> list;
  if (q < 1) return list;
  // Every other node's distance, in node-list order, from coordinates converted once.
  const NodePlace from = PlaceOf(ref->Lat, ref->Lon);
  size_t count = 0;
  for (const NetNode* n = db.Nodes; n; n = n->Next) ++count;
  std::vector<NearEntry> all;
  all.reserve(count);
  for (const NetNode* n = db.Nodes; n; n = n->Next)
    if (n != ref) all.push_back(NearEntry{n->Number, PlaceDistance(from, PlaceOf(n->Lat, n->Lon))});
  // The q smallest, nearest first; an equal distance keeps the node met earlier, and
  // at the cut-off an equal distance met later is dropped: the order of a stable sort,
  // here by (distance, position in the list). (Coordinates are finite, so no
  // distance is NaN.)
  struct Candidate {
    double Distance;
    uint32_t At;
  };
  std::vector<Candidate> order(all.size());
  for (size_t i = 0; i < all.size(); ++i) order[i] = {all[i].Distance, uint32_t(i)};
  auto nearer = [](const Candidate& a, const Candidate& b) {
    return a.Distance < b.Distance || (a.Distance == b.Distance && a.At < b.At);
  };
  const size_t keep = std::min(all.size(), size_t(q));
  if (keep < order.size()) std::nth_element(order.begin(), order.begin() + long(keep), order.end(), nearer);
  std::sort(order.begin(), order.begin() + long(keep), nearer);
  list.reserve(keep);
  for (size_t i = 0; i < keep; ++i) list.push_back(all[order[i].At]);
  return list;
}

}  // namespace network
