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

// A result in the 17-character exponent form. A magnitude too small for its two
// exponent digits (the means of a light load on many channels fall to 1E-200 and
// below) is written as 0, the nearest value the form can show.
std::string Result17(double x);

// The results file of an evaluated system, line by line.
std::vector<std::string> ResultLines(const QueueParams& q, const Evaluation& ev);

// The results of an evaluated system as CSV (LF line ends), the numbers as the
// results file shows them (T and the means in the exponent form without its
// leading blank, Fs and Fq with six decimals). One header record, then the 18 rows
// of the table, 8 fields each:
//   row,T,Fs(t<T),Fq(t<T),Ls,Lq,Ws,Wq
//   0,<T[0]>,<Fs[0]>,<Fq[0]>,<Ls>,<Lq>,<Ws>,<Wq>    the means in the first row only
//   1,<T[1]>,<Fs[1]>,<Fq[1]>,,,,
//   ... to row 17.
std::string ResultsCsv(const Evaluation& ev);

}  // namespace queueing
