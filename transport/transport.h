// The transport program VOZILKA: plans of least cost, of least delivery time, and
// of least time at least cost for carrying one resource from M sources to N
// consumers.
#pragma once
#include <string>
#include <string_view>

#include "kit/batch.h"

namespace transport {

// The program's top routine: title screen, then the directive menu until the user
// leaves; the screen is left cleared light grey on black.
void RunTransport();

// The solve of directive 3 from the command line, on <base>.isx by `criterion`
// (1 least time, 2 least cost, 3 least time at least cost), the chains not shown:
// the results file the directive writes, its outcome lines on batch's output, the
// checks' refusals on its error stream. Returns a kit::BatchStatus (a
// files::FileError, a malformed file among them, is left to the caller).
int SolveTransportBatch(kit::Batch& batch, const std::string& base, int criterion);

// sorvata2 export transport: <base>.isx, read and checked as the solve reads it
// (the sizes within M_max and N_max; for "lp" the task balanced), written as
// <base>.csv (`format` "csv", the layout of exchange.h) or as the cost problem in
// CPLEX LP, <base>.lp (`format` "lp"). Prints "Записан файл <name>". Returns a
// kit::BatchStatus (a files::FileError is left to the caller).
int ExportTransportBatch(kit::Batch& batch, const std::string& base, std::string_view format);

// sorvata2 import transport: the CSV table `file` read back into <base>.isx, which
// is replaced only when `replace` is set. Returns a kit::BatchStatus.
int ImportTransportBatch(kit::Batch& batch, const std::string& file, const std::string& base, bool replace);

}  // namespace transport
