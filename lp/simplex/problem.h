// The problem of a simplex file as a solve sees it, parsed once: every column as
// SimplexReader::ReadColumn gives it, the phase-1 entry included. A solve works
// from this image (the file entry of SimplexSolve parses the file into one), so a
// problem made in memory -- a scaled copy, a problem with some columns fixed --
// is solved without a file.
#pragma once
#include <functional>
#include <vector>

#include "lp/simplex/reader.h"

namespace simplex {

class SimplexProblem {
 public:
  // Columns 0..NT of the reader (standing at its first element).
  static SimplexProblem Read(SimplexReader& f);
  // A problem made column by column: fill(j, col) writes col[1..M+1] of column j
  // = 0..NT (given zeroed; row M + 1 is the objective row, -c_j, and c0 in column
  // 0; column 0 holds the right-hand sides, >= 0 on rows 1..M). The phase-1
  // entries are made as ReadColumn makes them.
  static SimplexProblem FromColumns(int M, int NT, const std::function<void(int j, double* col)>& fill);

  int M() const { return m_; }
  int NT() const { return nt_; }
  // vec[1..M+2] := column j (0..NT), bit for bit what ReadColumn gives.
  void Column(int j, double* vec) const;
  // Entry (h, j), h = 1..M+2.
  double At(int h, int j) const;
  // The non-zero (or negative-zero) entries of column j: rows and values.
  struct Entries {
    const int* row;
    const double* val;
    int size;
  };
  Entries ColumnEntries(int j) const {
    const int b = start_[j], e = start_[j + 1];
    return {row_.data() + b, val_.data() + b, e - b};
  }

 private:
  void Add(int h, double v);
  void EndColumn();
  int m_ = 0, nt_ = 0;
  std::vector<int> start_;  // NT + 2 offsets
  std::vector<int> row_;
  std::vector<double> val_;
};

}  // namespace simplex
