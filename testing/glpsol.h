// glpsol (Debian's glpk-utils) as an independent judge of an optimum.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

// glpsol run on a problem file with `args` ("--lp", "task.lp", ...), its report
// written to glpsol.txt in the current directory: the value of its "Objective:"
// line. A failed run or a report without one is a test failure and gives NAN.
double GlpsolOptimum(const std::vector<std::string>& args);

}  // namespace testsupport
