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
// Returns a kit::BatchStatus (a files::FileError is left to the caller). Beside
// the directive's work, on request: the sensitivity ranges of the final basis in
// <base>.ranges.csv, and the exact optimum found by GLPK with whether the
// program's answer agrees. Neither changes the results file or the status.
struct SolveExtras {
  bool ranges = false;
  bool exact = false;
};
int SolveLPBatch(kit::Batch& batch, const std::string& base, SolveExtras extras = {});
int SolvePlanikaBatch(kit::Batch& batch, const std::string& base, SolveExtras extras = {});

// The standard formats a problem is exported to and imported from: free MPS, CPLEX LP.
enum class ExchangeFormat { Mps, Lp };

// The problem of <base>.isx written as <base>.mps or <base>.lp (GLPK writes it),
// read with the solve's own checks. MPS has no objective direction: there the
// objective is -L, to be minimised, and a line says so.
int ExportLPBatch(kit::Batch& batch, const std::string& base, ExchangeFormat format);
int ExportPlanikaBatch(kit::Batch& batch, const std::string& base, ExchangeFormat format);

// The problem of `file` (CPLEX LP when its name ends ".lp", else free MPS, then
// fixed MPS) turned into the program's form and written as <base>.isx, which is
// replaced only when `replace` says so. The changes made are printed as a table.
int ImportLPBatch(kit::Batch& batch, const std::string& file, const std::string& base, bool replace);
int ImportPlanikaBatch(kit::Batch& batch, const std::string& file, const std::string& base, bool replace);

}  // namespace lp
