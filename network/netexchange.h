// The network database in the exchange formats of map and graph tools: GeoJSON
// (a Point per node, a LineString per line) and GraphML (an undirected graph whose
// nodes and edges carry everything the database file holds), and a GraphML graph
// read back into a database. Texts in, texts out: nothing here opens a file.
//
// Order: the database file lists nodes, lines and each line's channel groups in
// the order opposite to the lists in memory (every element read goes to the head of
// its list). The exchange files list them in the order of the database file, and a
// graph read back is built so that the program's writer gives them in the graph's
// order again; so a database written out and read back is the same file, byte for
// byte.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "network/netdb.h"

namespace network {

// A coordinate in the database's degree notation <deg>.<min><sec>, as the database
// file stores it (4 decimals: whole seconds), in decimal degrees, exactly: the sign
// of the whole number, degrees + minutes/60 + seconds/3600.
double StoredDegrees(double dms);
// Decimal degrees to the degree notation, rounded to the nearest whole second (the
// finest the database file holds), 60 seconds and 60 minutes carried.
double DegreesToStored(double degrees);

// The whole database as a GeoJSON FeatureCollection (LF line ends, UTF-8).
std::string GeoJsonText(const NetDatabase& db);
// The whole database as a GraphML document (LF line ends, UTF-8). The channel
// groups of an edge are written "kind:count;kind:count" (no groups: empty).
std::string GraphMLText(const NetDatabase& db);

struct GraphRead {
  bool ok = false;
  std::string error;               // when not ok: the reason, with the line and the element
  std::vector<std::string> notes;  // what the reading supplied or changed, one line each
};

// A GraphML document into `out`, which must be empty. Keys are found by their
// attr.name, letter case aside: latitude ("latitude", "lat") and longitude
// ("longitude", "lon", "lng") in decimal degrees, required of every node; "number"
// (without it the nodes are numbered 1, 2, ... in the document's order) and
// "marker" (without it a node gets the marker of a node not yet drawn); on edges
// "channels" and "display". Anything the database cannot hold is refused, and `out`
// is then left empty.
GraphRead ReadGraphML(std::string_view text, NetDatabase& out);

}  // namespace network
