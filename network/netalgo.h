// The network computations on the database: the maximum connected flow under a
// relay limit, the minimum-hop routes, great-circle distances and the nearest
// nodes. Pure functions on NetDatabase; the dialogues around them live in the
// directives.
#pragma once
#include <cstdint>
#include <vector>

#include "network/netdb.h"

namespace network {

// The channel kinds chosen for a flow, newest first, no kind twice.
using FlowKinds = std::vector<int16_t>;

bool HasKind(const FlowKinds& kinds, int16_t kind);

// The line's capacity for the chosen kinds: the sum of Count over its groups whose
// Kind is chosen.
int64_t LineCapacity(const NetLine* line, const FlowKinds& kinds);

// Every channel kind of 1 or more that some line of the database has, each once, in
// the order met (lines in list order, groups in list order).
FlowKinds KindsOf(const NetDatabase& db);

// The maximum connected flow from source to sink over routes of at most relays + 1
// lines, using only the chosen kinds. Leaves Flow and Display set on every line and
// the scratch fields of the nodes as the last search left them. Returns the channels
// leaving or entering the source (the sum of |Flow| over its links).
int64_t MaxConnectedFlow(NetDatabase& db, NetNode* source, NetNode* sink, int relays, const FlowKinds& kinds);

// Marks every line of every minimum-hop route between the nodes numbered source and
// sink: Display 1 or -1 on those lines (-1 when the end nearer the sink has the
// smaller number), 0 on all others. Flow is not touched. Returns the number of lines
// on a shortest route, 0 when the sink cannot be reached (or is not in the list).
// The nodes on the routes are left with Layer = minus their distance from the
// source.
int ShortestRoutes(NetDatabase& db, int source, int sink);

// Mean earth radius used for distances, km.
constexpr double kEarthRadius = 6371.116;

// A point converted for the distances once: latitude and longitude in radians
// (DmsToRad), and the latitude's cosine and sine.
struct NodePlace {
  double Lat, Lon, CosLat, SinLat;
};

// The point at a latitude and longitude in degree notation.
NodePlace PlaceOf(double lat, double lon);

// Great-circle distance in km between two converted points.
double PlaceDistance(const NodePlace& a, const NodePlace& b);

// Great-circle distance in km between two points given in degree notation; the
// same value as PlaceDistance of their PlaceOf.
double NodeDistance(double lat1, double lon1, double lat2, double lon2);

struct NearEntry {
  int16_t Number;
  double Distance;
};

// The q nodes nearest to `ref` (ref itself excluded), nearest first; among equal
// distances the node met earlier in the node list comes first, and at the cut-off
// an equal distance met later is dropped.
std::vector<NearEntry> NearestNodes(const NetDatabase& db, const NetNode* ref, int q);

}  // namespace network
