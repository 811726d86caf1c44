// The program's files: the five-line source data and the 37-line results.
#pragma once
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "queueing/laws.h"

namespace queueing {

// Reads type, LA, MU, CC and CZ, one a line. Parameters the input directive could
// not have written (a type outside 1..5, LA or MU not above 0, CC below 1, CZ below
// CC in the finite types) are a files::FormatError too.
QueueParams ReadSource(files::TextReader& in);

// The five lines of a source-data file.
std::vector<std::string> SourceLines(const QueueParams& q);

// The results file of an evaluated system, line by line.
std::vector<std::string> ResultLines(const QueueParams& q, const Evaluation& ev);

}  // namespace queueing
