// The cut's view of the problem in its own rows, and the extended-precision
// arithmetic on it: the final basis inverted again from those rows, the source row
// of a cut refined from that inverse, and the directed roundings of the values
// written. Internal to the cut (cut.cpp, cut_basis.cpp); both are compiled with
// -frounding-math, so that the compiler keeps the floating-point flags meaningful.
#pragma once
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "lp/simplex/simplex.h"

namespace simplex {

using LD = long double;

// The problem in its own rows, kept beside the simplex file from one cut pass to
// the next: the original rows and every cut exactly as it was written.
struct CutState {
  int M = 0, NT = 0;
  // rows[h][j], h = 1..M, j = 0..NT: the problem's own rows (j = 0: the right-hand side).
  std::vector<std::vector<double>> rows;
  // objective[j], j = 0..NT: the objective row as the simplex file holds it.
  std::vector<double> objective;
  // ownSurplus[h]: the surplus column of a cut row (the row reads sum g v - s = f0,
  // that is sum g v >= f0), 0 for the other rows.
  std::vector<int> ownSurplus;
  // P[h][k], h, k = 1..M: row h of the simplex file is sum_k P[h][k] rows[k]. Empty:
  // the identity (the file holds the problem's own rows).
  std::vector<std::vector<LD>> P;
};

namespace cutting {

// The unit roundoff of long double (64-bit mantissa).
constexpr LD kUnit = 0x1p-64L;
// A bound computed in extended precision is widened by this fraction, which covers
// the rounding of the bound's own computation.
constexpr LD kBoundWidening = 0x1p-50L;
// A few units of the extended precision: what the last sums of a value may round.
constexpr LD kExtendedUnits = 0x1p-60L;

// The tolerances of a cut pass, each relative to the size of what it compares.
// The basis inverted again in the problem's own rows is trusted while the residual
// of B Pinv - I stays within this (else: no cut, kPrecisionLost).
constexpr LD kResidualLimit = 1e-6L;
// A basic value computed in the problem's own rows must agree with the solver's
// within this, relative to 1 + the sizes of both.
constexpr LD kValueAgreement = 1e-6L;
// The fractional part of the cut's right-hand side, widened by its error bound, must
// lie inside (kFractionLow, kFractionHigh): a cut from a value this close to an
// integer could not be told apart from rounding.
constexpr LD kFractionLow = 1e-6L;
constexpr LD kFractionHigh = 1 - 1e-6L;
// A tableau entry of the rewritten file within this fraction of the sum of the
// absolute terms that make it (cancellation noise) is written as zero.
constexpr LD kCancellationNoise = 1e-14L;

// The problem's own rows as the simplex file holds them now (the first cut pass,
// and the certificate of an infeasible solve without one); FileError when the file
// is not the solved problem.
std::shared_ptr<CutState> LoadState(const std::string& file, int MT, int NT);

// The inverse of the final basis in the problem's own rows, with a bound on the
// norm of its residual B Pinv - I. False when the basis cannot be inverted.
struct BasisInverse {
  int n = 0;
  std::vector<LD> inv;   // [h][k], 0-based, row-major
  LD residual = 0;       // a bound on max_h sum_k |(B inv - I)[h][k]|
  std::vector<LD> absR;  // [h][k], 0-based: bounds on |(B inv - I)[h][k]|
  std::vector<LD> B;     // [h][k], 0-based: the basis itself
  LD At(int h, int k) const { return inv[static_cast<size_t>(h - 1) * n + (k - 1)]; }
};
bool InvertBasis(const SimplexRun& run, const CutState& st, BasisInverse& out);

// One value of the cut row: the coefficient of a column, or the right-hand side.
struct CutEntry {
  LD a = 0;    // the tableau entry
  LD rad = 0;  // a bound on its error
};

#if defined(__SIZEOF_FLOAT128__)
using Quad = __float128;
constexpr LD kQuadUnit = 0x1p-112L;
#else  // where long double is already the quadruple format (or all there is)
using Quad = long double;
constexpr LD kQuadUnit = kUnit;
#endif
inline Quad Abs(Quad x) { return x < 0 ? -x : x; }

// Row r of the basis inverse, from which the cut is made. When the extended
// computation of the inverse is exact (it is for small integral problems), the
// row is used as it is; otherwise it is refined in quadruple precision (residual
// e_r - y B, correction through the inverse, twice), so that the error bound of
// the cut is some 1E-30 instead of the extended precision's conditioning.
class SourceRow {
 public:
  SourceRow(const BasisInverse& bi, int r);
  // Row r applied to column j of the problem's rows (j = 0: the right-hand side).
  CutEntry Entry(const CutState& st, int j) const;

 private:
  int M_;
  bool exact_ = false;
  std::vector<LD> yl_;
  std::vector<Quad> y_;
  std::vector<LD> w_;
};

// The value of x rounded up, down or to the nearest double.
inline double RoundUp(LD x) {
  double d = static_cast<double>(x);
  if (static_cast<LD>(d) < x) d = std::nextafter(d, HUGE_VAL);
  return d;
}

inline double RoundDown(LD x) {
  double d = static_cast<double>(x);
  if (static_cast<LD>(d) > x) d = std::nextafter(d, -HUGE_VAL);
  return d;
}

inline double RoundNearest(LD x) { return static_cast<double>(x); }

}  // namespace cutting
}  // namespace simplex
