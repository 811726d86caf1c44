// The distance computations as the program first made them, kept as references for
// the faster forms: the degree notation read back from its text with 8 decimals, four
// conversions per distance, and the nearest-node list built by insertion.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "network/netalgo.h"

namespace network::former {

inline double DmsToRad(double x) {
  const bool negative = x < 0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.8f", std::fabs(x));
  std::string s(buf);
  const size_t point = s.find('.');
  const double d = std::strtod(s.substr(0, point).c_str(), nullptr);
  std::string frac = point == std::string::npos ? std::string() : s.substr(point + 1);
  frac.resize(8, '0');
  const double mm = std::strtod(frac.substr(0, 2).c_str(), nullptr);
  const double ss = std::strtod((frac.substr(2, 2) + "." + frac.substr(4)).c_str(), nullptr);
  double deg = d + mm / 60.0 + ss / 3600.0;
  if (negative) deg = -deg;
  return deg / 180.0 * kPi;
}

inline double NodeDistance(double lat1, double lon1, double lat2, double lon2) {
  const double f1 = DmsToRad(lat1), l1 = DmsToRad(lon1);
  const double f2 = DmsToRad(lat2), l2 = DmsToRad(lon2);
  double x = std::cos(f1) * std::cos(f2) * std::cos(l2 - l1) + std::sin(f1) * std::sin(f2);
  if (x > 1) x = 1;
  if (x < -1) x = -1;
  return std::acos(x) * kEarthRadius;
}

inline std::vector<NearEntry> NearestNodes(const NetDatabase& db, const NetNode* ref, int q) {
  std::vector<NearEntry> list;
  if (q < 1) return list;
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

}  // namespace network::former
