// The LP program: its working variables and its directives. One object lives for
// one call of the top routine; tests run single directives on it.
#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "kit/kit.h"
#include "lp/lp_solve.h"

namespace lp {

// The texts of a solve's outcome, shared by the screen and the batch run.
// Why the cuts stopped short of an integral solution (nullptr when they did not).
const char* CutStopText(CutStop stop);
// A solve without a solution: the lead and the reason.
std::pair<const char*, const char*> NoSolutionText(int16_t status);
// Why the problem in `fileName` (the source file of `base`) cannot be solved
// here: a work file in the way, too many rows or columns; "" when it can.
// files::FileError when the file cannot be read or its counts are malformed.
std::string SolveRefusal(const std::string& fileName, const std::string& base, Edition ed);

class LPProgram {
 public:
  explicit LPProgram(Edition ed);

  void Run();               // title screen and the menu (RunLP)
  void PrimaryInputLP();    // directive 1
  void CorrectLP();         // directive 2
  void SolveDirectiveLP();  // directive 3
  void PrintDirective();    // directive 5 of the standalone edition

  kit::Kit k;
  Edition ed;
  // The problem counts of the last source-data file read or written.
  int16_t Mm = 0, Mb = 0, N = 0, NI = 0, M = 0;
  // Solve results for the screen.
  int KI = 0, maxRows = 0;
  // The cut loop's bounds (tests make them small).
  int maxSolves = kMaxSolves, stallSolves = kStallSolves;
  long pivotLimit = 0;

  bool Suite() const { return ed == Edition::Suite; }

 private:
  // The end of the program when a cut cannot be added (the solver is full).
  void ShowCapacityEnd();
};

}  // namespace lp
