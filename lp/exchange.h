// The LP problem in and out in the standard formats (free MPS, CPLEX LP), on text:
// the source-data file read whole and written back, a problem turned into GLPK's
// text, and GLPK's text turned into the program's form (a maximisation of L over
// non-negative variables with the edition's kinds of rows) with every change listed.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lp/lp.h"
#include "lp/lp_solve.h"
#include "platform/glpk/glpk_bridge.h"

namespace lp {

// A whole source-data file: the counts and the integer list, and the elements by
// (column J, row I), an element given twice holding its last value.
struct SourceProblem {
  SourceCounts counts;
  std::map<std::pair<int, int>, double> elements;
};

// Reads a source-data file with the solve's checks: files::FormatError naming the
// line of a malformed count or element.
SourceProblem ReadSourceProblem(files::TextReader& in, Edition ed);

// The lines of the source-data file, as primary input writes them: the counts and
// the SI numbers one a line, then the elements column by column (rows ascending).
std::vector<std::string> SourceLines(const SourceProblem& p, Edition ed);

// The problem as a GLPK problem: variables x1.. (non-negative; those of SI integer),
// rows r1.. of the edition's kinds, L's constant as the objective's constant; L
// made largest, or with `minimise` -L made least. std::invalid_argument (a Russian
// reason, no full stop) when an index lies outside the counts, an element is not
// finite or the counts are empty: GLPK would end the process on such data;
// glpk::Fault should GLPK fail inside all the same.
glpk::Problem BuildGlpkProblem(const SourceProblem& p, Edition ed, bool minimise);

// The problem as GLPK writes it: variables x1.., rows r1.., the integer variables
// marked. In CPLEX LP the objective is "maximize L"; in MPS "minimize -L".
// `name` names the problem when it is a plain word.
struct ExportResult {
  std::string text;
  // L's constant term is only a comment in CPLEX LP (GLPK's reader takes none there).
  bool constantAsComment = false;
  // Some number was rounded: MPS holds at most 12 characters a number, fewer than
  // the source data's 11 digits in the exponent form.
  bool rounded = false;
};
ExportResult ExportText(const SourceProblem& p, Edition ed, ExchangeFormat format, const std::string& name);

// The format a file is read in: CPLEX LP for a name ending ".lp" (any case), else MPS.
bool NamesLpFile(std::string_view fileName);

// A problem of a file turned into the program's form.
struct ImportResult {
  std::string refusal;  // why it cannot be taken, naming the place; "" when it was
  SourceProblem problem;
  // The table of what was changed, line by line, for the user to read the results
  // back in the file's own terms.
  std::vector<std::string> report;
  bool minimised = false;       // L is minus the file's objective
  double constant = 0;          // L's constant term (of the file and of the shifts)
  bool constantStored = false;  // it is in the source-data file (a negative one cannot be)
};

// `text` read as GLPK reads `fileName` (CPLEX LP or MPS by its name; free MPS and
// then fixed MPS) and converted for the edition.
ImportResult ImportText(std::string_view text, std::string_view fileName, Edition ed);

}  // namespace lp
