// The in-memory columns of a solve and their pricing. See pricing.h.
#include "lp/simplex/pricing.h"

#include <algorithm>
#include <cmath>

namespace simplex::pricing {

// Gathers the entries column by column, then turns them into the form the chosen layout prices
// from. The work vector needs at least M + 3 elements, since the column is written to places
// 1..M+2.
void ColumnImage::Load(const SimplexProblem& problem, Layout layout, std::vector<double>& work) {
  const int M = problem.M();
  m_ = M;
  nt_ = problem.NT();
  cmax_ = p1max_ = 0;
  finite_ = true;
  const int rows = M + 2;
  colStart_.assign(static_cast<size_t>(nt_) + 2, 0);
  colRow_.clear();
  colVal_.clear();
  double* v = work.data();
  for (int j = 1; j <= nt_; ++j) {
    colStart_[j] = static_cast<int>(colRow_.size());
    problem.Column(j, v);
    cmax_ = std::max(cmax_, std::fabs(v[M + 1]));
    p1max_ = std::max(p1max_, std::fabs(v[M + 2]));
    for (int h = 1; h <= rows; ++h) {
      // A negative zero is kept so that Column can return the same bits. A NaN passes this test as
      // well, so it is stored and clears finite_.
      if (v[h] != 0 || std::signbit(v[h])) {
        colRow_.push_back(h);
        colVal_.push_back(v[h]);
        finite_ = finite_ && std::isfinite(v[h]);
      }
    }
  }
  colStart_[nt_ + 1] = static_cast<int>(colRow_.size());
  const size_t nnz = colRow_.size(), full = static_cast<size_t>(rows) * static_cast<size_t>(nt_);
  // With M = 2 and NT = 5 there are 20 places: 5 entries give 20 >= 20 and the dense layout, 4
  // entries give 16 and the sparse one.
  if (layout == Layout::Auto) layout = 4 * nnz >= full ? Layout::Dense : Layout::Sparse;
  layout_ = layout;
  dense_.clear();
  rowStart_.clear();
  rowCol_.clear();
  rowVal_.clear();
  if (layout_ == Layout::Sparse) {
    rowStart_.assign(static_cast<size_t>(rows) + 2, 0);
    // Counting sort by rows: the count of row h goes one place up, so that the running sums turn
    // rowStart_[h] into the start of row h. Rows 1 and 2 with 2 and 1 entries get the starts 0 and
    // 2, and row 3 begins at 3.
    for (int h : colRow_) ++rowStart_[h + 1];
    for (int h = 1; h <= rows + 1; ++h) rowStart_[h] += rowStart_[h - 1];
    rowCol_.resize(nnz);
    rowVal_.resize(nnz);
    std::vector<int> at(rowStart_.begin(), rowStart_.end());
    // Taking the columns in ascending order leaves every row sorted by column, which the binary
    // search and the early stop in Price rely on.
    for (int j = 1; j <= nt_; ++j)
      for (int k = colStart_[j]; k < colStart_[j + 1]; ++k) {
        const int pos = at[colRow_[k]]++;
        rowCol_[pos] = j;
        rowVal_[pos] = colVal_[k];
      }
    return;
  }
  // Dense and the plain dot product: rows of NT reals, zeros where the file has
  // no element (as ReadColumn leaves them); the columns by rows are not needed.
  dense_.assign(full, 0.0);
  for (int j = 1; j <= nt_; ++j)
    for (int k = colStart_[j]; k < colStart_[j + 1]; ++k)
      dense_[static_cast<size_t>(colRow_[k] - 1) * nt_ + (j - 1)] = colVal_[k];
  for (int j = 1; j <= nt_; ++j)  // the phase-1 entry of an empty column
    if (colStart_[j] == colStart_[j + 1]) dense_[static_cast<size_t>(rows - 1) * nt_ + (j - 1)] = -0.0;
  // Column reads from dense_ in this layout, so the column lists are given up; clearing alone
  // would keep their memory.
  colStart_.clear();
  colRow_.clear();
  colVal_.clear();
  colStart_.shrink_to_fit();
  colRow_.shrink_to_fit();
  colVal_.shrink_to_fit();
}

size_t ColumnImage::PassSize() const {
  return layout_ == Layout::Sparse ? rowCol_.size() : static_cast<size_t>(m_ + 2) * static_cast<size_t>(nt_);
}

void ColumnImage::Column(int j, double* vec) const {
  const int rows = m_ + 2;
  if (layout_ == Layout::Sparse) {
    std::fill(vec + 1, vec + rows + 1, 0.0);
    for (int k = colStart_[j]; k < colStart_[j + 1]; ++k) vec[colRow_[k]] = colVal_[k];
    return;
  }
  const double* a = dense_.data() + (j - 1);
  for (int h = 1; h <= rows; ++h) vec[h] = a[static_cast<size_t>(h - 1) * nt_];
}

// Multiplies every entry, zeros included, so that an infinite price times zero gives NaN as in the
// full dot product. The buffer is local, so several threads may price at once.
void ColumnImage::PricePlain(const double* p, int R, double* d, int from, int to) const {
  std::vector<double> col(static_cast<size_t>(m_) + 3, 0.0);
  for (int j = from; j < to; ++j) {
    Column(j, col.data());
    double s = 0;
    for (int h = 1; h <= R; ++h) s += p[h] * col[h];
    d[j - 1] = s;
  }
}

// Writes only d[from-1] to d[to-2], so threads given separate stretches can share one d array.
void ColumnImage::Price(const double* p, int R, double* d, int from, int to) const {
  if (layout_ == Layout::PerColumn || !finite_) {
    PricePlain(p, R, d, from, to);
    return;
  }
  for (int h = 1; h <= R; ++h) {
    if (!std::isfinite(p[h])) {  // inf * 0 is not 0: the plain sums
      PricePlain(p, R, d, from, to);
      return;
    }
  }
  std::fill(d + (from - 1), d + (to - 1), 0.0);
  if (layout_ == Layout::Sparse) {
    for (int h = 1; h <= R; ++h) {
      const double ph = p[h];
      // Leaving out a zero price is right only because the checks above have ruled out entries and
      // prices that are not finite.
      if (ph == 0) continue;
      const int* col = rowCol_.data();
      const double* val = rowVal_.data();
      int k = rowStart_[h], end = rowStart_[h + 1];
      // The row's entries are in column order: only those inside [from, to).
      if (from > 1) k = static_cast<int>(std::lower_bound(col + k, col + end, from) - col);
      // With from = 4 and to = 7, a row holding columns 2, 4, 6 and 9 starts at 4 and stops at 9.
      for (; k < end && col[k] < to; ++k) d[col[k] - 1] += ph * val[k];
    }
    return;
  }
  double* out = d + (from - 1);
  const int n = to - from;
  for (int h = 1; h <= R; ++h) {
    const double ph = p[h];
    if (ph == 0) continue;
    const double* a = dense_.data() + static_cast<size_t>(h - 1) * nt_ + (from - 1);
    for (int i = 0; i < n; ++i) out[i] += ph * a[i];
  }
}

// ---------------------------------------------------------------------------------
// Pool

namespace {

constexpr uint64_t kStop = ~uint64_t{0};

inline void Relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

// A failed start leaves threads_ as it was, so the share numbers stay 1..size without a gap and
// Shares() agrees with them.
Pool::Pool(unsigned threads) {
  threads_.reserve(threads);
  for (unsigned k = 0; k < threads; ++k) {
    try {
      threads_.emplace_back(&Pool::Work, this, k + 1);
    } catch (...) {
      break;  // no more threads to be had: the shares already started do
    }
  }
}

// Must not overlap a Run: the stop value replaces the job number, and a thread that had not yet
// seen that job would leave without doing it.
Pool::~Pool() {
  generation_.store(kStop, std::memory_order_release);
  generation_.notify_all();
  for (auto& t : threads_) t.join();
}

void Pool::Work(unsigned share) {
  // Equal to the initial generation_, so a thread that gets going only after the first Run has
  // begun still finds job 1 new.
  uint64_t seen = 0;
  for (;;) {
    uint64_t g = generation_.load(std::memory_order_acquire);
    for (int spin = 0; g == seen && spin < 20000; ++spin) {
      Relax();
      g = generation_.load(std::memory_order_acquire);
    }
    while (g == seen) {
      // Sleeps only while the value is still the one seen, so a job posted just before this call
      // is not missed.
      generation_.wait(seen, std::memory_order_acquire);
      g = generation_.load(std::memory_order_acquire);
    }
    if (g == kStop) return;
    seen = g;
    (*job_)(share);
    // Comes after the job, and its release pairs with the acquire load in Run, so the caller sees
    // all the share has written.
    pending_.fetch_sub(1, std::memory_order_acq_rel);
  }
}

// One call at a time, since job_ and pending_ are shared. Keeping only a pointer to the job works
// because Run does not return before every share is done.
void Pool::Run(const std::function<void(unsigned)>& job) {
  if (threads_.empty()) {
    job(0);
    return;
  }
  job_ = &job;
  // Set before the new generation is published: a quick thread could otherwise count down first
  // and have its decrement overwritten, leaving Run waiting forever. The release below makes job_
  // and this count visible together.
  pending_.store(static_cast<unsigned>(threads_.size()), std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  job(0);
  for (int spin = 0; pending_.load(std::memory_order_acquire) != 0; ++spin) {
    if (spin < 20000) {
      Relax();
    } else {
      std::this_thread::yield();  // a share's thread is not running: let it
    }
  }
}

}  // namespace simplex::pricing
