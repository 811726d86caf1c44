// The largest file of each kind the programs read, in bytes. A named file larger
// than its kind's bound is refused before any of it is read, so a wrong name (a
// disk image, a log of gigabytes) costs no memory. Each bound comes from the largest
// problem the program accepts, at 64 bytes a line where the programs write at most
// about 30 (a file made by hand may carry more blanks, or remarks after a value).
#pragma once
#include <cstddef>

namespace files {

inline constexpr size_t kLineAllowance = 64;

// LP source data (<name>.isx, both editions) and the solver's work files SIMPL.ISX
// and S.ISX: at most 73 constraint rows and 32767 columns with the slack and surplus
// ones, so at most 74 x 32768 element lines (rows 1..M+1, columns 0..N), besides up
// to 32767 integer-variable numbers and the counts: fewer than 75 x 32768 lines.
// 150 MiB.
inline constexpr size_t kLpSourceMax = 75ul * 32768 * kLineAllowance;
inline constexpr size_t kSimplexFileMax = kLpSourceMax;

// Payoff matrix (<name>.isx): M*N + 2 values one a line, where the solve takes at
// most 38 strategies of side B and M + N <= 32767. About 76 MiB.
inline constexpr size_t kGameSourceMax = (32767ul * 38 + 2) * kLineAllowance;

// Transport task (<name>.isx): M + N + M*N + 2 values one a line; the solver takes
// 20 x 20 (442 lines). 65536 lines leave room to correct a larger task typed at input
// down to a solvable one. 4 MiB.
inline constexpr size_t kTransportSourceMax = 65536ul * kLineAllowance;

// Queueing system (<name>.isx): five values one a line. 64 KiB.
inline constexpr size_t kQueueSourceMax = 1024ul * kLineAllowance;

// Network database: at most 32767 nodes and 32767 lines (the counts are 16-bit), a
// text line each, and the lines' channel rows of five groups. 64 MiB: the nodes and
// line headers take 4 MiB, the rest holds some six million channel groups.
inline constexpr size_t kNetworkDatabaseMax = 64ul * 1024 * 1024;

// Instruction file (<program>.hlp): the shipped ones are under 9 KB; 1 MiB is some
// 4000 lines of 255 characters.
inline constexpr size_t kInstructionFileMax = 1024ul * 1024;

// Any file the viewer pages through or the print directive prints: a source-data or
// results file of any program, so the largest of the kinds above (a results file is
// far smaller than its source: one line a variable or a row).
inline constexpr size_t kViewedFileMax = kLpSourceMax;

}  // namespace files
