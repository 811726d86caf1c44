// The revised simplex on a file-resident problem, and Gomory's mixed-integer cut.
// See simplex.h for the file format and the method.
#include "lp/simplex/simplex.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>

#include "lp/simplex/pricing.h"
#include "lp/simplex/simplex_io.h"
#include "platform/files/files.h"

namespace simplex {

// ---------------------------------------------------------------------------------
// CapacityError and SimplexRun

CapacityError::CapacityError(int rows, int cap)
    : std::runtime_error("Количество ограничений (" + std::to_string(rows) + ") превышает допустимое (" +
                         std::to_string(MaxRows(cap)) + ")"),
      rows(rows),
      capacity(cap) {}

SimplexRun::SimplexRun(int cap)
    : capacity(cap),
      Basis(cap + 1, 0),
      value(cap + 1, 0.0),
      read(cap + 1, 0.0),
      entering(cap + 1, 0.0),
      alpha(cap + 1, 0.0) {}

int SimplexRun::BasicRow(int j) const {
  for (int h = 1; h <= M; ++h)
    if (Basis[h] == j) return h;
  return 0;
}

double SimplexRun::ColumnValue(int j) const {
  int h = BasicRow(j);
  return h ? value[h] : 0.0;
}

void SimplexRun::Release() {
  inverse.clear();
  inverse.shrink_to_fit();
}

// ---------------------------------------------------------------------------------
// SimplexReader

SimplexReader::SimplexReader(const std::string& fileName) : name_(fileName), fromFile_(true) {
  Load();
  ParseHeader();
}

SimplexReader SimplexReader::FromText(std::string text, std::string name) {
  SimplexReader r;
  r.name_ = std::move(name);
  r.text_ = std::move(text);
  r.fromFile_ = false;
  r.ParseHeader();
  return r;
}

void SimplexReader::Load() { io::ReadWholeFile(name_, text_); }

void SimplexReader::Malformed(const char* what) const { throw files::FormatError(name_, line_, what); }

namespace {

inline bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1a'; }

// Skips blanks and line ends, counting lines.
inline void SkipBlanks(const char*& p, const char* end, int& line) {
  while (p < end && IsBlank(*p)) {
    if (*p == '\n') ++line;
    ++p;
  }
}

inline void SkipLine(const char*& p, const char* end, int& line) {
  const void* nl = std::memchr(p, '\n', static_cast<size_t>(end - p));
  if (nl) {
    p = static_cast<const char*>(nl) + 1;
    ++line;
  } else {
    p = end;
  }
}

inline bool ParseInt(const char*& p, const char* end, long& out) {
  const char* q = p;
  bool neg = false;
  if (q < end && (*q == '-' || *q == '+')) neg = (*q++ == '-');
  if (q >= end || *q < '0' || *q > '9') return false;
  long v = 0;
  while (q < end && *q >= '0' && *q <= '9') {
    v = v * 10 + (*q++ - '0');
    if (v > 1000000000L) return false;
  }
  if (q < end && !IsBlank(*q)) return false;
  out = neg ? -v : v;
  p = q;
  return true;
}

constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// mant x 10^k for an integer mant below 2^53 and |k| <= 22: both factors exact,
// so the one rounding gives what strtod gives for the decimal.
inline double Scale(uint64_t mant, int k) {
  const double m = static_cast<double>(mant);
  return k >= 0 ? m * kPow10[k] : m / kPow10[-k];
}

inline bool IsDigit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

// Eight ASCII digits (little-endian load) as a number, or -1 when they are not
// all digits.
inline int64_t EightDigits(const char* q) {
  uint64_t x;
  std::memcpy(&x, q, 8);
  if ((x & 0xF0F0F0F0F0F0F0F0ULL) != 0x3030303030303030ULL ||
      ((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) != 0x3030303030303030ULL)
    return -1;
  x -= 0x3030303030303030ULL;
  x = (x * 10) + (x >> 8);
  x = (((x & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
       (((x >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
      32;
  return static_cast<int64_t>(x);
}

// Eight digit characters (the first the most significant) as a number, unchecked.
inline uint64_t DigitsValue(uint64_t x) {
  x -= 0x3030303030303030ULL;
  x = (x * 10) + (x >> 8);
  return (((x & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
          (((x >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
         32;
}

// The 17-character form "[-]d.ddddddddddE[+-]dd" in which every writer of the
// simplex file puts its values: one exact integer times or divided by an exact
// power of ten, which rounds as strtod does. False for anything else.
inline bool ParseExpForm(const char*& p, const char* end, double& out) {
  const char* q = p;
  const bool neg = q < end && *q == '-';
  if (neg) ++q;
  if (end - q < 16) return false;
  if (!IsDigit(q[0]) || q[1] != '.' || q[12] != 'E' || (q[13] != '+' && q[13] != '-') || !IsDigit(q[14]) ||
      !IsDigit(q[15]) || !IsDigit(q[10]) || !IsDigit(q[11]))
    return false;
  if (q + 16 < end && !IsBlank(q[16])) return false;
  const int64_t mid = EightDigits(q + 2);
  if (mid < 0) return false;
  int e = (q[14] - '0') * 10 + (q[15] - '0');
  if (q[13] == '-') e = -e;
  const uint64_t mant = ((static_cast<uint64_t>(q[0] - '0') * 100000000ULL + static_cast<uint64_t>(mid)) * 100) +
                        static_cast<uint64_t>((q[10] - '0') * 10 + (q[11] - '0'));
  const int k = e - 10;
  if (k < -22 || k > 22) return false;
  const double v = Scale(mant, k);
  out = neg ? -v : v;
  p = q + 16;
  return true;
}

// Up to five digits followed by a blank; q must have six readable bytes.
inline bool SmallInt(const char*& q, long& out) {
  unsigned v = static_cast<unsigned char>(q[0]) - '0';
  if (v > 9) return false;
  int n = 1;
  unsigned c = static_cast<unsigned char>(q[1]) - '0';
  if (c <= 9) {
    v = v * 10 + c;
    n = 2;
    c = static_cast<unsigned char>(q[2]) - '0';
    if (c <= 9) {
      v = v * 10 + c;
      n = 3;
      c = static_cast<unsigned char>(q[3]) - '0';
      if (c <= 9) {
        v = v * 10 + c;
        n = 4;
        c = static_cast<unsigned char>(q[4]) - '0';
        if (c <= 9) {
          v = v * 10 + c;
          n = 5;
        }
      }
    }
  }
  if (q[n] != ' ') return false;
  out = v;
  q += n + 1;
  return true;
}

// The whole common element line "I J  d.ddddddddddE+dd" CR LF (or with "-d."),
// as every writer of the simplex file puts it, in one go: the sixteen characters
// of the value are checked and converted with two 8-byte loads. The value is one
// exact integer times or divided by an exact power of ten, which rounds as strtod
// does. False (nothing consumed) for any other line.
inline bool FastElement(const char*& p, const char* end, long& i, long& j, double& a) {
  if (end - p < 40) return false;  // room for every load below
  const char* q = p;
  if (!SmallInt(q, i) || !SmallInt(q, j)) return false;
  bool neg;
  if (q[0] == ' ') {
    neg = false;
  } else if (q[0] == '-') {
    neg = true;
  } else {
    return false;
  }
  ++q;
  uint64_t lo, hi;  // "d.dddddd" and "ddddE+dd"
  std::memcpy(&lo, q, 8);
  std::memcpy(&hi, q + 8, 8);
  if (((lo >> 8) & 0xFF) != '.' || ((hi >> 32) & 0xFF) != 'E' || q[16] != '\r' || q[17] != '\n') return false;
  const uint64_t sign = (hi >> 40) & 0xFF;
  if (sign != '+' && sign != '-') return false;
  // Every other byte must be a digit: put '0' where the point, E and sign are.
  const uint64_t dl = (lo & ~0xFF00ULL) | 0x3000ULL;
  const uint64_t dh = (hi & ~0xFFFF00000000ULL) | 0x303000000000ULL;
  auto digits = [](uint64_t x) {
    return (x & 0xF0F0F0F0F0F0F0F0ULL) == 0x3030303030303030ULL &&
           ((x + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL) == 0x3030303030303030ULL;
  };
  if (!digits(dl) || !digits(dh)) return false;
  // The first eight digits (d, then six after the point, then one more) and three more.
  const uint64_t first8 = (lo & 0xFF) | ((lo >> 8) & 0x00FFFFFFFFFFFF00ULL) | (hi << 56);
  const uint64_t mant = DigitsValue(first8) * 1000 + ((hi >> 8) & 0xFF) * 100 + ((hi >> 16) & 0xFF) * 10 +
                        ((hi >> 24) & 0xFF) - ('0' * 111);
  int e = static_cast<int>(((hi >> 48) & 0xFF) - '0') * 10 + static_cast<int>((hi >> 56) - '0');
  if (sign == '-') e = -e;
  const int k = e - 10;
  if (k < -22 || k > 22) return false;
  const double v = Scale(mant, k);
  a = neg ? -v : v;
  p = q + 18;
  return true;
}

// A real as Pascal's Read takes it. The common case (at most 15 significant
// digits and a small decimal exponent) is one exact integer times or divided by
// an exact power of ten, which rounds the same as strtod; the rest goes to strtod.
inline bool ParseReal(const char*& p, const char* end, double& out) {
  if (ParseExpForm(p, end, out)) return true;
  const char* q = p;
  bool neg = false;
  if (q < end && (*q == '-' || *q == '+')) neg = (*q++ == '-');
  uint64_t mant = 0;
  int digits = 0, exp10 = 0;
  bool any = false;
  while (q < end && *q >= '0' && *q <= '9') {
    any = true;
    if (mant || *q != '0') {
      if (digits < 19) {
        mant = mant * 10 + static_cast<uint64_t>(*q - '0');
        ++digits;
      } else {
        ++exp10;
      }
    }
    ++q;
  }
  if (q < end && *q == '.') {
    ++q;
    while (q < end && *q >= '0' && *q <= '9') {
      any = true;
      if (mant || *q != '0') {
        if (digits < 19) {
          mant = mant * 10 + static_cast<uint64_t>(*q - '0');
          ++digits;
          --exp10;
        }
      } else {
        --exp10;
      }
      ++q;
    }
  }
  if (!any) return false;
  if (q < end && (*q == 'E' || *q == 'e')) {
    ++q;
    bool eneg = false;
    if (q < end && (*q == '-' || *q == '+')) eneg = (*q++ == '-');
    if (q >= end || *q < '0' || *q > '9') return false;
    int e = 0;
    while (q < end && *q >= '0' && *q <= '9') {
      if (e < 10000) e = e * 10 + (*q - '0');
      ++q;
    }
    exp10 += eneg ? -e : e;
  }
  if (q < end && !IsBlank(*q)) return false;
  double v;
  if (mant == 0) {
    v = 0.0;
  } else if (digits <= 15 && exp10 >= -22 && exp10 <= 22) {
    v = static_cast<double>(mant);
    v = exp10 >= 0 ? v * kPow10[exp10] : v / kPow10[-exp10];
  } else {
    std::string tok(p, q);
    v = std::strtod(tok.c_str(), nullptr);
    p = q;
    out = v;  // strtod has the sign
    return true;
  }
  out = neg ? -v : v;
  p = q;
  return true;
}

}  // namespace

void SimplexReader::ParseHeader() {
  p_ = text_.data();
  end_ = p_ + text_.size();
  line_ = 1;
  long v;
  SkipBlanks(p_, end_, line_);
  if (!ParseInt(p_, end_, v) || v < 1) Malformed("число строк");
  m_ = static_cast<int>(v);
  SkipLine(p_, end_, line_);
  SkipBlanks(p_, end_, line_);
  if (!ParseInt(p_, end_, v) || v < 0 || v > 32767) Malformed("число столбцов");
  nt_ = static_cast<int>(v);
  SkipLine(p_, end_, line_);
  bodyStart_ = static_cast<size_t>(p_ - text_.data());
  laCol_ = 0;  // so that the first element may have any column
  NextElement();
}

void SimplexReader::NextElement() {
  {
    long i, j;
    double a;
    const char* q = p_;
    if (FastElement(q, end_, i, j, a) && i >= 1 && i <= m_ + 1 && j >= laCol_ && j <= nt_) {
      laRow_ = static_cast<int>(i);
      laCol_ = static_cast<int>(j);
      laVal_ = a;
      p_ = q;
      ++line_;
      return;
    }
  }
  SkipBlanks(p_, end_, line_);
  if (p_ >= end_) {
    laCol_ = -1;
    return;
  }
  long i, j;
  double a;
  if (!ParseInt(p_, end_, i)) Malformed("номер строки");
  SkipBlanks(p_, end_, line_);
  if (!ParseInt(p_, end_, j)) Malformed("номер столбца");
  SkipBlanks(p_, end_, line_);
  if (!ParseReal(p_, end_, a)) Malformed("значение элемента");
  if (i < 1 || i > m_ + 1) Malformed("номер строки вне пределов");
  if (j < 0 || j > nt_) Malformed("номер столбца вне пределов");
  if (j < laCol_) Malformed("столбцы не упорядочены");
  laRow_ = static_cast<int>(i);
  laCol_ = static_cast<int>(j);
  laVal_ = a;
  if (end_ - p_ >= 2 && p_[0] == '\r' && p_[1] == '\n') {  // the usual line end, right after the value
    p_ += 2;
    ++line_;
  } else {
    SkipLine(p_, end_, line_);
  }
}

void SimplexReader::ReadColumn(int col, int M, std::vector<double>& vec) {
  double* v = vec.data();
  std::fill(v + 1, v + M + 3, 0.0);
  while (laCol_ == col) {
    if (laRow_ > M + 1) Malformed("номер строки вне пределов");
    v[laRow_] = laVal_;
    NextElement();
  }
  double s = 0;
  for (int h = 1; h <= M; ++h) s += v[h];
  v[M + 2] = -s;
}

void SimplexReader::Rewind(bool reread) {
  if (reread && fromFile_) {
    Load();
    ParseHeader();
    return;
  }
  p_ = text_.data() + bodyStart_;
  end_ = text_.data() + text_.size();
  line_ = 3;
  laCol_ = 0;
  NextElement();
}

// ---------------------------------------------------------------------------------
// SimplexSolve

int16_t SimplexSolve(SimplexRun& run, const std::string& fileName, double eps) {
  auto reader = std::make_unique<SimplexReader>(fileName);
  SimplexReader& f = *reader;
  const int M = f.M(), NT = f.NT();
  if (M + 2 > run.capacity) throw CapacityError(M, run.capacity);
  run.M = M;
  run.NT = NT;
  run.status = kNotStarted;
  run.iterations = run.pricingPasses = run.antiCyclingPivots = run.pooledPasses = 0;
  run.enteringColumn = 0;
  std::fill(run.Basis.begin(), run.Basis.end(), 0);
  std::fill(run.value.begin(), run.value.end(), 0.0);

  run.inverse.assign(static_cast<size_t>(M) + 3, {});
  for (int h = 1; h <= M + 2; ++h) {
    run.inverse[h].assign(static_cast<size_t>(run.capacity) + 1, 0.0);
    run.inverse[h][h] = 1.0;
    run.Basis[h] = NT + h;
  }
  auto& inv = run.inverse;
  auto& value = run.value;
  auto& Basis = run.Basis;
  double* enter = run.entering.data();
  double* alpha = run.alpha.data();

  int phase = 1;
  f.ReadColumn(0, M, run.value);

  // The columns, parsed once: nothing writes the file while the solve runs.
  pricing::ColumnImage image;
  image.Load(f, M, run.pricingLayout, run.read);
  reader.reset();  // the file's text is not needed any more
  // Reduced costs of a pass, d[j - 1] for column j; big problems are priced by a
  // pool of threads, each over its own stretch of columns.
  std::vector<double> reduced(static_cast<size_t>(NT) + 1, 0.0);
  std::unique_ptr<pricing::Pool> pool;
  if (run.parallelPricing && image.PassSize() >= run.poolFrom) {
    const unsigned hw = std::thread::hardware_concurrency();
    const unsigned threads = std::min(pricing::kMaxThreads, hw == 0 ? 1u : hw);
    if (threads > 1) pool = std::make_unique<pricing::Pool>(threads - 1);
    if (pool && pool->Shares() < 2) pool.reset();
  }

  // The scale of the numbers: the tests against eps become relative when the
  // objective, the phase-1 row or the right-hand sides hold huge numbers, whose
  // rounding noise alone would be far above eps (1E+30 carries noise of 1E+14).
  double bsum = 0;
  for (int h = 1; h <= M; ++h) bsum += std::fabs(value[h]);
  const double cmax = image.ObjectiveMax(), p1max = image.PhaseOneMax();
  constexpr double kRelative = 1e-11;
  const double priceTol2 = std::max(eps, kRelative * cmax);
  const double priceTol1 = std::max(eps, kRelative * p1max);
  const double phaseTol = std::max(eps, kRelative * bsum);
  // A test's own iteration limit stands in for the pivot limit.
  const long pivotLimit = run.pivotLimit > 0 ? run.pivotLimit : run.iterationLimit > 0 ? 0 : PivotLimit(M);
  run.interrupted = false;
  auto lastAsked = std::chrono::steady_clock::now();

  // Cycling guard: the bases met during the current run of degenerate pivots.
  std::set<std::vector<int>> seen;
  bool bland = false;
  std::vector<int> key(static_cast<size_t>(M));

  int16_t status = kNotStarted;
  do {
    ++run.pricingPasses;
    status = kIterating;
    int enteringCol = 0;
    if (phase == 1 && value[M + 2] >= -phaseTol) {
      phase = 2;
      seen.clear();
      bland = false;
    }
    double best = phase == 1 ? -priceTol1 : -priceTol2;
    const int R = phase == 2 ? M + 1 : M + 2;
    if (!bland && run.cyclingGuard) {
      std::copy(Basis.begin() + 1, Basis.begin() + M + 1, key.begin());
      if (!seen.insert(key).second) bland = true;  // back at a basis of this degenerate run
    }

    // Pricing (Dantzig's rule, or Bland's: the lowest column that improves). The
    // right-hand side column is not priced.
    const double* priceRow = inv[R].data();
    if (pool) {
      const unsigned shares = pool->Shares();
      pool->Run([&](unsigned k) noexcept {
        // Stretches of whole cache lines of reduced costs.
        auto edge = [&](unsigned i) { return 1 + static_cast<int>((static_cast<long>(NT) * i / shares) & ~7L); };
        const int from = edge(k), to = k + 1 == shares ? NT + 1 : edge(k + 1);
        if (from < to) image.Price(priceRow, R, reduced.data(), from, to);
      });
      ++run.pooledPasses;
    } else {
      image.Price(priceRow, R, reduced.data(), 1, NT + 1);
    }
    for (int j = 1; j <= NT; ++j) {
      if (reduced[j - 1] < best) {
        enteringCol = j;
        best = reduced[j - 1];
        if (bland) break;
      }
    }
    if (enteringCol) image.Column(enteringCol, enter);
    run.enteringColumn = enteringCol;
    if (enteringCol == 0) {
      status = phase == 1 ? kInfeasible : kOptimal;
      break;
    }

    for (int h = 1; h <= R; ++h) {
      const double* row = inv[h].data();
      double s = 0;
      for (int k = 1; k <= R; ++k) s += row[k] * enter[k];
      alpha[h] = s;
    }

    // Ratio test over the constraint rows; ties keep the lowest row.
    int leaving = 0;
    double theta = 0;
    for (int h = 1; h <= M; ++h) {
      double ratio;
      if (alpha[h] > eps) {
        ratio = value[h] / alpha[h];
      } else if (phase == 2 && Basis[h] > NT && alpha[h] < -eps) {
        ratio = 0;  // an artificial variable must not rise from zero
      } else {
        continue;
      }
      if (leaving == 0 || ratio < theta) {
        leaving = h;
        theta = ratio;
      }
    }
    if (leaving == 0) {
      status = kUnbounded;
      break;
    }
    if (bland) {
      // Among the rows tied at the smallest ratio, the lowest basic variable leaves.
      const double tol = 1e-11 * (1.0 + std::fabs(theta));
      for (int h = 1; h <= M; ++h) {
        if (h == leaving) continue;
        double ratio;
        if (alpha[h] > eps) {
          ratio = value[h] / alpha[h];
        } else if (phase == 2 && Basis[h] > NT && alpha[h] < -eps) {
          ratio = 0;
        } else {
          continue;
        }
        if (ratio <= theta + tol && Basis[h] < Basis[leaving]) leaving = h;
      }
      ++run.antiCyclingPivots;
    }

    // Pivot.
    Basis[leaving] = enteringCol;
    const double al = alpha[leaving];
    double* lrow = inv[leaving].data();
    for (int h = 1; h <= R; ++h) {
      if (h == leaving) continue;
      value[h] = value[h] - alpha[h] * theta;
      double* row = inv[h].data();
      const double ah = alpha[h];
      for (int k = 1; k <= M; ++k) row[k] = row[k] - ah * lrow[k] / al;
    }
    value[leaving] = theta;
    for (int k = 1; k <= M; ++k) lrow[k] = lrow[k] / al;
    ++run.iterations;
    if (run.iterationLimit > 0 && run.iterations >= run.iterationLimit) break;
    if ((pivotLimit > 0 && run.iterations >= pivotLimit) || !std::isfinite(value[M + 1]) ||
        !std::isfinite(value[M + 2]) || !std::isfinite(theta)) {
      status = kStalled;
      break;
    }
    if (run.interrupt) {
      const auto now = std::chrono::steady_clock::now();
      if (now - lastAsked >= std::chrono::milliseconds(run.interruptEveryMs)) {
        lastAsked = now;
        if (run.interrupt()) {
          run.interrupted = true;
          break;
        }
      }
    }

    if (theta > eps) {  // the pivot moved: a new degenerate run may start here
      seen.clear();
      bland = false;
    }
  } while (status == kIterating);

  run.status = status;
  return status;
}

}  // namespace simplex
