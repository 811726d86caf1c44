// The columns of a simplex file held in memory for the passes of one solve, and
// the pricing of all of them against a row of the basis inverse.
//
// The file stays the truth: it is parsed once when a solve starts (nothing writes
// it while the solve runs), and every column the image gives back is, bit for bit,
// what SimplexReader::ReadColumn gives (negative zeros included). A reduced cost
// is the same sum as the plain dot product over the dense column, taken in the
// same order of rows: only terms that are exactly zero are left out, which changes
// no sum that is not zero itself. Where a value is not finite (inf * 0 is not 0),
// in the price row or among the columns, the plain dot product prices.
//
// Layouts: a dense problem is held row by row (one array of NT reals per row), so
// that a pass runs down each row once and the sums of all columns go forward
// together; a sparse one by rows and by columns, with its non-zero entries only.
// Big problems are priced by a pool of threads started once per solve, each over
// its own stretch of columns; every sum is the same whichever thread takes it.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "lp/simplex/problem.h"
#include "lp/simplex/simplex.h"

namespace simplex::pricing {

using Layout = PricingLayout;

class ColumnImage {
 public:
  // Takes columns 1..NT of the problem. Layout::Auto takes the dense layout when
  // at least a quarter of the entries are non-zero.
  void Load(const SimplexProblem& problem, Layout layout, std::vector<double>& work);

  int M() const { return m_; }
  int NT() const { return nt_; }
  // Entries held in the pricing rows (the cost of one pass, in products).
  size_t PassSize() const;
  // The largest |entry| of the objective row and of the phase-1 row.
  double ObjectiveMax() const { return cmax_; }
  double PhaseOneMax() const { return p1max_; }

  // vec[1..M+2] := column j (1..NT), exactly as ReadColumn fills it.
  void Column(int j, double* vec) const;
  // d[j - 1] := sum over h = 1..R of p[h] * a[h][j], for columns j in [from, to).
  void Price(const double* p, int R, double* d, int from, int to) const;

 private:
  void PricePlain(const double* p, int R, double* d, int from, int to) const;
  int m_ = 0, nt_ = 0;
  Layout layout_ = Layout::Dense;
  double cmax_ = 0, p1max_ = 0;
  bool finite_ = true;  // every entry of the columns is finite
  // Dense: rows 1..M+2, NT reals each, row h at (h-1)*NT.
  std::vector<double> dense_;
  // Sparse: by columns (for Column) and by rows (for Price).
  std::vector<int> colStart_, colRow_;
  std::vector<double> colVal_;
  std::vector<int> rowStart_, rowCol_;
  std::vector<double> rowVal_;
};

// Threads started once per solve and given one job after another (a pricing pass
// each); the caller takes a share of every job itself. Between jobs a thread
// spins a little (a pass follows the last one within microseconds), then sleeps.
// Starts as many threads as it can get (none at worst: the caller does all).
class Pool {
 public:
  explicit Pool(unsigned threads);
  ~Pool();
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;
  // Shares of a job: the threads started plus the caller.
  unsigned Shares() const { return static_cast<unsigned>(threads_.size()) + 1; }
  // Runs job(k) for k = 0..Shares()-1, k = 0 on the calling thread; returns when
  // all are done. The job must not throw.
  void Run(const std::function<void(unsigned)>& job);

 private:
  void Work(unsigned share);
  std::atomic<uint64_t> generation_{0};  // the number of the last job; kStop asks to stop
  std::atomic<unsigned> pending_{0};
  const std::function<void(unsigned)>* job_ = nullptr;
  std::vector<std::thread> threads_;
};

inline constexpr unsigned kMaxThreads = 8;

}  // namespace simplex::pricing
