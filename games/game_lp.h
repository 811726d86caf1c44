// The arithmetic of the matrix-game program: the payoff-matrix file's values, the
// shift that makes every payoff non-negative, side A's linear program as the lines
// of its data file, the LP outcome as the lines of its results file, and the value
// of the game and both mixed strategies derived from the LP optimum. No screen and
// no file access here: readers take a TextReader, writers return lines.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "lp/simplex/simplex.h"
#include "platform/files/files.h"

namespace games {

// Row tables of the program's solver hold 40 entries (simplex::kGameCapacity):
// constraint rows + 2 <= 40, one row per strategy of side B.
constexpr int kMaxStrategiesB = simplex::MaxRows(simplex::kGameCapacity);
// The LP results snap a value within this distance of an integer to it: the
// solver's own tolerance.
constexpr double kSnapDistance = simplex::kEps;
// The shifted payoffs go into the LP unscaled while the largest lies in this range.
constexpr double kUnscaledFrom = 0.01, kUnscaledTo = 100;
// A value of the game or a probability within this fraction of its scale is
// rounding residue and is written as 0.
constexpr double kResidueFraction = 1e-12;

// A payoff-matrix file read as the directives read it: M from line 1, N from line
// 2, then the first number of every later line (blank lines are passed over, the
// rest of a line is ignored). values holds everything after N in file order: the
// elements C[1,1] ... C[M,N] and whatever follows them.
struct GameSource {
  int M = 0;
  int N = 0;
  std::vector<double> values;
};

// Throws files::FormatError when a line does not start with a number or the file
// ends before N.
GameSource ReadGameSource(files::TextReader& in);

// The payoff-matrix file as the program writes it: M and N in plain decimal, then
// every element C[i,j] of the row-order matrix C in the 17-character exponent form.
std::string CountLine(long n);
std::string PayoffLine(double c);
std::vector<std::string> GameSourceLines(int M, int N, const std::vector<double>& C);

// The shift d = |cmin|, cmin the smallest of the values (0 for none).
double GameShift(const std::vector<double>& values);

// The unit in which the shifted payoffs C + d go into the linear program: 1 while
// the largest of them lies between 0.01 and 100, otherwise the power of ten that
// brings it between 1 and 10. The solver's tolerance and the snapping of the LP
// results are absolute (0.000001) while the LP's values are about 1 / (V + d):
// payoffs of hundreds of thousands would have their probabilities snapped to 0,
// payoffs of millionths would look like zeros to the solver. A power of ten keeps
// the decimal digits that the LP data file holds, and the strategies do not
// depend on the unit.
double GameScale(int M, int N, const std::vector<double>& C, double d);

// Side A's linear program for the M x N matrix C (row order, C[(i-1)*N + j-1])
// shifted by d and measured in the given unit, in the single-kind LP source form:
// N rows (one per strategy of side B), M structural columns and N surplus
// columns, no integer variables.
std::vector<std::string> GameLpLines(int M, int N, const std::vector<double>& C, double d, double scale = 1);

// The final basis of one LP solve as the LP driver sees it.
struct LpBasis {
  int status = 0;                    // the solver's status, 4 = optimum
  int rows = 0;                      // m, constraint rows
  int columns = 0;                   // n, columns
  std::vector<int> basis;            // [h-1] the basic variable of row h (artificials > n)
  std::vector<double> value;         // [h-1] value of row h, h = 1 .. m + 1 (m + 1 is L)
  std::vector<double> objectiveRow;  // [h-1] entry (m + 1, h) of the basis inverse, h = 1 .. m
  std::vector<int> integerList;      // variables to be written rounded
};

// What the LP results file says: L, every column's value (non-basic ones exactly
// 0), every row's simplex multiplier. Basic values and L within 0.000001 of an
// integer are snapped to it.
struct LpOutcome {
  int status = 0;
  double L = 0;
  std::vector<bool> basic;         // [j-1], j = 1 .. n
  std::vector<bool> integer;       // [j-1]
  std::vector<double> value;       // [j-1]
  std::vector<double> multiplier;  // [h-1], h = 1 .. m
};

double Snap(double x);  // to the nearest integer (halves away from zero) when within 0.000001

// The shift d and the unit of the game whose LP is solved: with them the snaps keep
// the game's value and shares (a game shifted by 1E+6 has its L within 0.000001 of
// -1 while its value is 1, not 0).
struct GameUnits {
  double shift = 0, scale = 1;
};
// L snapped (Snap) only where the value of the game, -scale/L - d, moves by no more
// than kSnapDistance of its size (or rounding residue of scale + d).
double SnapL(double L, double d, double scale);
// A basic value snapped as L is (Snap) when L is an integer; otherwise only at the
// level of rounding residue, so that the share x / (-L) of a strategy played alone
// stays 1 when L keeps its digits.
double SnapShare(double x, bool withL);
// Without units the snaps are the plain Snap of every value.
LpOutcome OutcomeFromBasis(const LpBasis& b, const GameUnits* units = nullptr);

// The lines of the LP results file: nothing unless the optimum was found.
std::vector<std::string> LpResultLines(const LpOutcome& o);

// The value of the game and the strategies of both sides from the LP optimum of
// the game shifted by d (and measured in the unit `scale`): V = -scale/L - d,
// p = x / (-L), q = y / L. Values that differ from 0 only by rounding residue
// are 0.
struct GameSolution {
  double V = 0;
  std::vector<double> P;  // side A, M entries
  std::vector<double> Q;  // side B, N entries
};
GameSolution GameFromLp(const LpOutcome& o, int M, int N, double d, double scale = 1);

// V = -scale/L - d keeps only the digits of V that the shift d leaves: a game
// shifted by 1E+6 loses six of them. Where d is that much larger than V, the
// guarantees of the two strategies in the game's own payoffs C (row-major, M x N),
// min over B's columns of P.C <= V <= max over A's rows of C.Q, pin V without the
// shift; when they agree within the rounding residue of scale + d, V is taken
// from them. Any other game keeps V as it is.
void KeepValueDigits(GameSolution& s, int M, int N, const std::vector<double>& C, double d, double scale);
// The shift from which KeepValueDigits looks at the guarantees: d beyond this many
// times |V| costs V digits of its 11.
constexpr double kValueDigitsShift = 1e4;

// The lines of the game's results file.
std::vector<std::string> GameResultLines(const GameSolution& s);

}  // namespace games
