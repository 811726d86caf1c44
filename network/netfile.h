// The database text file: the node count, the node lines, an empty line, the line
// count and the line blocks (a header line, then the channel groups five pairs to a
// row). Reading goes by whitespace-separated numbers with a skip to the end of the
// line after the counts, after the last node, after each header and after each
// channel row, as the file has always been read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "network/netdb.h"

namespace network {

struct ParseResult {
  bool ok = false;
  std::string error;  // a Russian message naming the line, when not ok
};

// Reads the file's text into `out`, which must be empty; nodes, lines and groups go
// to the heads of their lists, the counts are those of the file and the extent is
// computed. A text that does not follow the format (a number that cannot be read,
// fewer numbers than announced, a negative count, a line naming a node that is not
// in the node section) is refused; `out` then holds whatever was read and should be
// thrown away.
ParseResult ParseDatabase(std::string_view text, NetDatabase& out);

// The lines of the file (without line ends) for the database as it stands: nodes,
// lines and groups in list order.
std::vector<std::string> FormatDatabase(const NetDatabase& db);

// A value right-aligned in a field; a value that fills its field or more gets one
// blank before it so it cannot run into the value before it.
std::string Field(std::string text, size_t width);

}  // namespace network
