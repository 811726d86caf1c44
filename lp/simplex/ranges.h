// Sensitivity ranges of an optimal basis: how far each objective coefficient and
// each right-hand side may move, one at a time, before the basis stops being
// optimal (the coefficients) or feasible (the right-hand sides).
//
// The ranges are those of the problem in its variables: the original rows and, for
// an integer problem, each cut rewritten over x (the slack and surplus columns it
// was written with substituted out), so that every row's dual value and right-hand
// side range speak of the relaxation as a problem in x with the cuts fixed. They are
// computed from the final basis inverted afresh in extended precision, not from the
// solver's running inverse.
//
// Typical use, after an optimal SimplexSolve of "SIMPL.ISX" with M rows and NT
// columns, before the file is removed:
//   auto rows = simplex::ProblemRows("SIMPL.ISX", run.M, run.NT);
//   simplex::Sensitivity s;
//   if (simplex::ComputeSensitivity(run, *rows, s)) ... s.columns[j], s.rows[k] ...
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "lp/simplex/simplex.h"

namespace simplex {

// The problem's own rows as the simplex file holds them now. files::FileError when
// the file is not a problem of M rows and NT columns.
std::shared_ptr<CutState> ProblemRows(const std::string& file, int M, int NT);

// One variable or one row at the optimum. For a column: its value, its reduced
// cost c_j - y a_j (the change of L per unit of the variable), its objective
// coefficient c_j and the range of c_j. For a row: its activity a x over the columns
// of the range table's first `structural` columns, its dual value y_k (the change of
// L per unit of the right-hand side), the right-hand side b_k and its range. An
// unbounded end is an infinity.
struct RangeLine {
  double activity = 0, marginal = 0, coefficient = 0, lower = 0, upper = 0;
};

struct Sensitivity {
  std::vector<RangeLine> columns;  // [1..NT]; index 0 unused
  std::vector<RangeLine> rows;     // [1..M]; index 0 unused
  // The basis the ranges are of, [1..M]: the column basic in each row. It is the
  // solve's final basis with every artificial variable that could be pivoted out
  // replaced by a column of the problem (see ComputeSensitivity); one left (a
  // redundant row) keeps its number NT + h.
  std::vector<int> basis;
  // The rows the ranges are of, [1..M][0..NT] (0: the right-hand side): the original
  // rows as they are, a cut as g x - s = f0 over the columns 1..structural and its
  // own surplus s.
  std::vector<std::vector<double>> problemRows;
};

// The ranges of the final basis of `run`, an optimal solve of the problem whose own
// rows are `own` (own.M == run.M, own.NT == run.NT), its cuts first rewritten over
// the columns 1..structural (the problem's variables, not the slack columns). A
// row's activity counts those columns. False, and `out` left empty, when the basis
// is not optimal or cannot be inverted, or a cut cannot be rewritten.
//
// Coefficient of column j: non-basic, c_j may fall without end and rise to c_j - d_j
// (d_j its reduced cost); basic in row r, c_j + t keeps every reduced cost d_k - t
// alpha_rk of a non-basic column k at or below zero. Right-hand side of row k:
// b_k + t keeps every basic value x_B + t (B^-1 e_k) at or above zero (an
// artificial variable left basic at zero must stay at zero). Entries whose size is
// at the level of the rounding of their sums count as zero.
bool ComputeSensitivity(const SimplexRun& run, const CutState& own, int structural, Sensitivity& out);

}  // namespace simplex
