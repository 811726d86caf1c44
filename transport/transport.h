// The transport program VOZILKA: plans of least cost, of least delivery time, and
// of least time at least cost for carrying one resource from M sources to N
// consumers.
#pragma once
#include <string>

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

}  // namespace transport
