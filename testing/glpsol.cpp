#include "testing/glpsol.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "testing/file_helpers.h"
#include "testing/pty_session.h"

namespace testsupport {

namespace {

// The value of the "Objective:  name = value (MAXimum)" line of glpsol.txt, NAN
// when there is none.
double GlpsolObjective() {
  for (const std::string& line : SplitLines(ReadFile("glpsol.txt"))) {
    if (line.rfind("Objective:", 0) != 0) continue;
    const size_t at = line.find(" = ");
    if (at != std::string::npos) return std::strtod(line.c_str() + at + 3, nullptr);
  }
  return NAN;
}

}  // namespace

double GlpsolOptimum(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  all.insert(all.end(), {"-o", "glpsol.txt"});
  const CommandRun r = RunCommand("/usr/bin/glpsol", all);
  EXPECT_EQ(r.exit.status, 0) << r.out;
  const double v = GlpsolObjective();
  if (std::isnan(v)) ADD_FAILURE() << "glpsol gave no optimum:\n" << r.out;
  return v;
}

GlpsolVerdict GlpsolSolve(const std::vector<std::string>& args) {
  std::vector<std::string> all = args;
  all.insert(all.end(), {"-o", "glpsol.txt"});
  const CommandRun r = RunCommand("/usr/bin/glpsol", all);
  EXPECT_EQ(r.exit.status, 0) << r.out;
  GlpsolVerdict v;
  v.out = r.out;
  auto says = [&](const char* text) { return r.out.find(text) != std::string::npos; };
  // The simplex says "PROBLEM HAS NO PRIMAL FEASIBLE SOLUTION", the exact one
  // "PROBLEM HAS NO FEASIBLE SOLUTION", branch and bound "... NO INTEGER FEASIBLE
  // ..."; an unbounded problem "... UNBOUNDED ... SOLUTION" (branch and bound's
  // presolver: "LP RELAXATION HAS NO DUAL FEASIBLE SOLUTION").
  if (says("NO PRIMAL FEASIBLE SOLUTION") || says("HAS NO FEASIBLE SOLUTION") || says("NO INTEGER FEASIBLE SOLUTION")) {
    v.kind = GlpsolVerdict::kInfeasible;
  } else if (says("HAS UNBOUNDED PRIMAL SOLUTION") || says("HAS UNBOUNDED SOLUTION") ||
             says("RELAXATION HAS NO DUAL FEASIBLE SOLUTION")) {
    v.kind = GlpsolVerdict::kUnbounded;
  } else if (says("OPTIMAL SOLUTION FOUND")) {
    v.kind = GlpsolVerdict::kOptimal;
    v.objective = GlpsolObjective();
  }
  if (v.kind == GlpsolVerdict::kOther) ADD_FAILURE() << "glpsol gave no verdict:\n" << r.out;
  return v;
}

}  // namespace testsupport
