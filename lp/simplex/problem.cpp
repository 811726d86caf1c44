// The parsed problem of a simplex file. See problem.h.
#include "lp/simplex/problem.h"

#include <algorithm>
#include <cmath>

namespace simplex {

// Keeps negative zeros too, so that Column gives back the sign bit.
void SimplexProblem::Add(int h, double v) {
  if (v != 0 || std::signbit(v)) {
    row_.push_back(h);
    val_.push_back(v);
  }
}

// Closes a column: its entries run from start_[j] up to start_[j + 1], which are equal when
// nothing was added.
void SimplexProblem::EndColumn() { start_.push_back(static_cast<int>(row_.size())); }

SimplexProblem SimplexProblem::Read(SimplexReader& f) {
  SimplexProblem p;
  p.m_ = f.M();
  p.nt_ = f.NT();
  const int rows = p.m_ + 2;
  std::vector<double> v(static_cast<size_t>(rows) + 1, 0.0);
  p.start_.reserve(static_cast<size_t>(p.nt_) + 2);
  p.start_.push_back(0);
  for (int j = 0; j <= p.nt_; ++j) {
    // When the reader stands at another column, it is left there and the test is made again for
    // the next j.
    if (j == 0 || f.NextColumn() == j) {
      f.ReadColumn(j, p.m_, v);
    } else {
      // A column without elements: what ReadColumn gives it.
      std::fill(v.begin() + 1, v.end(), 0.0);
      // The sign bit makes Add store this, so even an empty column has one entry.
      v[rows] = -0.0;
    }
    for (int h = 1; h <= rows; ++h) p.Add(h, v[h]);
    p.EndColumn();
  }
  return p;
}

SimplexProblem SimplexProblem::FromColumns(int M, int NT, const std::function<void(int, double*)>& fill) {
  SimplexProblem p;
  p.m_ = M;
  p.nt_ = NT;
  p.start_.reserve(static_cast<size_t>(NT) + 2);
  p.start_.push_back(0);
  std::vector<double> col(static_cast<size_t>(M) + 3, 0.0);
  for (int j = 0; j <= NT; ++j) {
    // Clears what the last column left, so fill need write only the non-zero entries.
    std::fill(col.begin(), col.end(), 0.0);
    fill(j, col.data());
    double s = 0;
    for (int h = 1; h <= M; ++h) s += col[h];
    // Entries 2, -1 and 3 give -4. The objective entry is not summed, and anything fill put in
    // this place is overwritten.
    col[M + 2] = -s;
    for (int h = 1; h <= M + 2; ++h) p.Add(h, col[h]);
    p.EndColumn();
  }
  return p;
}

// Needs room for M + 3 doubles; vec[0] is left alone.
void SimplexProblem::Column(int j, double* vec) const {
  std::fill(vec + 1, vec + m_ + 3, 0.0);
  for (int k = start_[j]; k < start_[j + 1]; ++k) vec[row_[k]] = val_[k];
}

// Searches the column's entries one by one, so reading a whole column goes faster through Column
// or ColumnEntries.
double SimplexProblem::At(int h, int j) const {
  for (int k = start_[j]; k < start_[j + 1]; ++k)
    if (row_[k] == h) return val_[k];
  return 0.0;
}

}  // namespace simplex
