// The linear-programming program: PLANIKA1 of the suite and the standalone
// edition PLANIKA (equation-only problems, capacity 70, a print directive).
#pragma once
#include <string>

#include "kit/batch.h"

namespace lp {

// The suite's LP program: title screen, then the directive menu until 0 or Esc.
void RunLP();

// The standalone edition's top routine (its main program).
void RunPlanika();

// The solve of directive 3 from the command line, on <base>.isx in the current
// directory: the files the directive writes, its outcome lines on batch's output.
// Returns a kit::BatchStatus (a files::FileError is left to the caller).
int SolveLPBatch(kit::Batch& batch, const std::string& base);
int SolvePlanikaBatch(kit::Batch& batch, const std::string& base);

}  // namespace lp
