// The network database exported to the exchange formats of map and graph tools and
// imported from a graph, run from the command line.
#pragma once
#include <string>

#include "kit/batch.h"

namespace network {

enum class ExchangeFormat { GeoJson, GraphML };

// Directive 1's reading of the database file `database` (its checks, its words),
// then the database written to `database`.geojson or `database`.graphml, replacing
// an older export; one line "Записан файл NAME" on batch's output. Refused
// (kRefused, the message on batch's error stream, nothing written): a file that is
// not there or does not follow the format, a node whose coordinates lie outside
// -90..90 degrees of latitude or -180..180 of longitude (no place on the earth).
int ExportNetworkBatch(kit::Batch& batch, const std::string& database, ExchangeFormat format);

// The GraphML file `graph` read into a database (netexchange.h says how), written
// to the database file `database` as directive 4 writes it. An existing `database`
// is replaced only when `replace` says so. Output: "Записан файл NAME", then a line
// for everything the reading supplied or changed (numbers given in order, markers
// not given, coordinates rounded to whole seconds, a directed graph read as lines,
// lines without channels). Refused (kRefused, nothing written): the file missing,
// malformed or holding what the database cannot hold, an existing database without
// `replace`.
int ImportNetworkBatch(kit::Batch& batch, const std::string& graph, const std::string& database, bool replace);

}  // namespace network
