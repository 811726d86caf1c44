// The transport task in the standard formats: a CSV table that a spreadsheet shows
// as the transport table and a program reads back, and the cost problem as a
// linear program for GLPK. No screen and no file access here: the writers return
// text, the reader takes it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/glpk/glpk_bridge.h"
#include "transport/solve_state.h"

namespace transport {

// A task as its source-data file holds it: CT in row order, CT[(i-1)*N + j-1].
struct TransportTask {
  int M = 0, N = 0;
  std::vector<int16_t> A, B;
  std::vector<double> CT;
  double Ct(int i, int j) const { return CT[static_cast<size_t>((i - 1) * N + (j - 1))]; }
};

TransportTask TaskOf(const SolveState& s);

// The lines of the source-data file of a task, as the program writes them.
std::vector<std::string> TaskFileLines(const TransportTask& t);

// The CSV form of a task. One header record, then one record per source, then the
// record of the demands, every record with N + 2 fields:
//   "CT[i,j]",1,2,...,N,A[i]      the header: consumer numbers 1..N over the columns
//   i,CT[i,1],...,CT[i,N],A[i]    source i (1..M): its row of the matrix, then its supply
//   B[j],B[1],...,B[N],           the demands under their columns; the last field empty
// CT is the one matrix of the task (unit costs for the cost criterion, delivery
// times for the time criterion). Reals are the shortest decimals with a '.' point
// that read back as the values the source-data file holds; LF line ends, RFC 4180
// quoting (the header's first field holds a comma, so it is quoted).
std::string TaskCsv(const TransportTask& t);

// Reads that layout back with the checks of primary input: 1 <= M, N <= 20 (the
// solver's limits), A[i] > 0 and B[j] > 0 integers of the file's 16-bit range,
// CT[i,j] >= 0 a real of the data files' range. False with `error` naming the line
// and column (1-based, as a spreadsheet counts them) of what is refused.
bool ParseTaskCsv(std::string_view text, TransportTask& t, std::string& error);

// The cost problem of a balanced task as the cost criterion solves it: minimise
// the sum of CT[i,j] X_i_j, every X_i_j a non-negative integer, the rows A_i
// (sum over j of X_i_j = A[i]) and B_j (sum over i of X_i_j = B[j]). glpk::Fault
// when GLPK fails inside (a task it does not take, no memory left).
glpk::Problem TaskCostLp(const TransportTask& t, std::string_view name);

}  // namespace transport
