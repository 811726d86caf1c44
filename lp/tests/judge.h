// An independent judge of the LP program's answers. A problem is kept as a plain
// model; from it the judge writes the program's source-data file, finds the truth
// (GLPK on the same problem in CPLEX LP form, and a brute force over the integer
// points of small bounded problems), reads the results file and the iteration log
// back, and checks the reported point against the original rows. Nothing here
// looks inside the solver: only the files it leaves count.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace judge {

// maximise c x subject to rows 1..Mm "a x <= b" and rows Mm+1..M "a x >= b",
// x >= 0, the variables of SI integer.
struct Problem {
  std::string name;
  int Mm = 0, Mb = 0, N = 0;
  std::vector<std::vector<double>> A;  // M rows of N coefficients
  std::vector<double> b;               // M right-hand sides, >= 0
  std::vector<double> c;               // N objective coefficients
  std::vector<int> SI;                 // integer variables, 1-based, ascending

  int M() const { return Mm + Mb; }
  bool Integer(int j) const;  // j 1-based
};

// A problem of a table: N is the number of objective coefficients.
Problem Named(std::string name, int Mm, int Mb, std::vector<std::vector<double>> A, std::vector<double> b,
              std::vector<double> c, std::vector<int> SI = {});

// The source-data file "<name>.ISX": the four counts, the SI list, then the
// non-zero elements "I J A" column by column (A in the 17-character exponent
// format, the objective row with the opposite sign), lines ended by CR LF.
std::string SourceText(const Problem& p);

// The same problem in CPLEX LP form (variables x1..xN, rows r1..rM), to be read
// by GLPK or by glpsol --lp.
std::string CplexLpText(const Problem& p);

enum class Verdict { Optimal, Infeasible, Unbounded };
const char* VerdictName(Verdict v);

struct Truth {
  Verdict verdict = Verdict::Infeasible;
  double L = 0;           // the optimum when Optimal
  std::vector<double> x;  // x[1..N], an optimal point when Optimal
};

struct Judgement {
  Truth integer;     // the problem as stated
  Truth continuous;  // with the integer requirements dropped
};

// GLPK on the CPLEX LP text: simplex, refined in exact arithmetic, then branch
// and bound for the integer problem. A relaxation that is unbounded leaves the
// integer problem unbounded when it has an integer point (rational data), and
// infeasible otherwise.
Judgement SolveWithGlpk(const Problem& p);

// Every integer variable bounded by some "<=" row whose coefficients are all
// non-negative (so are the continuous ones): the integer points are enumerated
// and, for each, the continuous rest solved by enumerating its basic solutions.
// nullopt when a variable has no such bound or there are more than maxPoints.
std::optional<Truth> BruteForce(const Problem& p, long maxPoints = 2'000'000);

// The results file "<name>.REZ" read back. Throws std::runtime_error when it does
// not have the layout the program writes.
struct Results {
  int status = 0;            // 2, 3 or 4
  bool approximate = false;  // status 4 with "приближенное"
  double L = 0;
  bool LInteger = false;             // L written as an exact integer (snapped)
  std::vector<double> X;             // X[1..N+M]
  std::vector<bool> writtenInteger;  // X[i] written with no exponent (a rounded integer variable)
  std::vector<double> Y;             // Y[1..M]
};
Results ReadResults(const std::string& text, const Problem& p);

// Checks the reported point against the original rows: for "<=" rows
// a x + s = b, for ">=" rows a x - s = b (s = X[N+i]), x >= 0, s >= 0, and
// L = c x. Returns "" when it holds, else what fails. Tolerances follow what the
// file can say (see judge.cpp).
std::string CheckCertificate(const Problem& p, const Results& r);

// The verdict of the results file set against the truth: "" when it is true.
//  - 4 "оптимальное": the integer problem has an optimum, L equals it within 1e-6
//    relative (or 0.01 when L was written snapped to an integer), the point passes
//    the certificate;
//  - 4 "приближенное": the continuous problem is feasible, the point passes the
//    certificate (integer variables written rounded from where the loop stopped),
//    L is not above the continuous optimum;
//  - 2 only when the integer problem is infeasible, 3 only when it is unbounded.
std::string CheckVerdict(const Problem& p, const Results& r, const Judgement& truth);

// One record of the iteration log iterativ.txt.
struct LogRecord {
  int KI = 0, MT = 0, NT = 0;
  std::vector<std::pair<double, double>> rows;  // MT + 2 pairs (Basis[k], value[k])
};
// Reads the whole log. Throws std::runtime_error when a record is incomplete or
// malformed (a header, MT + 2 row lines in the 17-character format, an empty line).
std::vector<LogRecord> ReadIterationLog(const std::string& text);

// Random problems for the tables (fixed seeds give fixed problems).
// m rows "<=" of positive integer coefficients 1..9 over n integer variables,
// right-hand sides with a half, positive integer objective: bounded, x = 0 feasible.
Problem PositiveIntegerProblem(unsigned seed, int m, int n);
// 2-4 rows of both kinds, 2-4 variables, pure integer or mixed; some infeasible.
Problem SmallMixedProblem(unsigned seed);

}  // namespace judge
