// Great-circle distances and the list of the nodes nearest to a node.
#include <cmath>

#include "network/netalgo.h"

namespace network {

double NodeDistance(double lat1, double lon1, double lat2, double lon2) {
  const double f1 = DmsToRad(lat1), l1 = DmsToRad(lon1);
  const double f2 = DmsToRad(lat2), l2 = DmsToRad(lon2);
  double x = std::cos(f1) * std::cos(f2) * std::cos(l2 - l1) + std::sin(f1) * std::sin(f2);
  // The arc cosine of x, which rounding may carry just outside -1..1. (An arctangent
  // of sqrt(1 - x*x) / x would divide by zero a quarter circle apart and give 0 for
  // antipodal points.)
  if (x > 1) x = 1;
  if (x < -1) x = -1;
  return std::acos(x) * kEarthRadius;
}

std::vector<NearEntry> NearestNodes(const NetDatabase& db, const NetNode* ref, int q) {
  std::vector<NearEntry> list;
  if (q < 1) return list;
  list.reserve(size_t(q) + 1);
  for (const NetNode* n = db.Nodes; n; n = n->Next) {
    if (n == ref) continue;
    const double d = NodeDistance(ref->Lat, ref->Lon, n->Lat, n->Lon);
    size_t at = 0;
    while (at < list.size() && list[at].Distance <= d) ++at;
    if (at < list.size()) {
      list.insert(list.begin() + long(at), NearEntry{n->Number, d});
    } else if (int(list.size()) < q) {
      list.push_back(NearEntry{n->Number, d});
    }
    if (int(list.size()) > q) list.pop_back();
  }
  return list;
}

}  // namespace network
