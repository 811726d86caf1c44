// glpsol (Debian's glpk-utils) as an independent judge of an optimum.
#pragma once
#include <cmath>
#include <string>
#include <vector>

namespace testsupport {

// glpsol run on a problem file with `args` ("--lp", "task.lp", ...), its report
// written to glpsol.txt in the current directory: the value of its "Objective:"
// line. A failed run or a report without one is a test failure and gives NAN.
double GlpsolOptimum(const std::vector<std::string>& args);

// glpsol's verdict on a problem file (`args` as above; "--exact" makes the
// continuous simplex exact, so that scaling cannot fool it), read from its
// terminal messages, with the objective's value when it found an optimum. A
// failed run is a test failure and gives kOther.
struct GlpsolVerdict {
  enum Kind { kOptimal, kInfeasible, kUnbounded, kOther } kind = kOther;
  double objective = NAN;
  std::string out;  // what glpsol printed
};
GlpsolVerdict GlpsolSolve(const std::vector<std::string>& args);

}  // namespace testsupport
