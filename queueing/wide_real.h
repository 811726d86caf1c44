// A real with a binary exponent of its own, value = m * 2^e, for the sums and
// products of the queueing formulas: RO^c / c! and the state weights of a few
// thousand channels, places or sources run far past the range of reals, while the
// characteristics are ratios of them and ordinary numbers.
//
// The mantissa is moved back into [2^-400, 2^400) only when it leaves that
// band, and only by powers of two, which round nothing. So as long as the plain
// computation stays among the normal reals, every operation here rounds exactly as
// the plain one and the results are the same bit for bit; where the plain one would
// overflow, the exponent takes the excess.
#pragma once
#include <cmath>

namespace queueing {

class WideReal {
 public:
  WideReal(double x = 0) : m_(x) { Normalise(); }  // NOLINT: a real is a wide real

  // The value as a plain real: HUGE_VAL beyond the range, 0 below it.
  double ToDouble() const { return std::ldexp(m_, static_cast<int>(Clamp(e_))); }
  // ln of the value (of a positive one).
  double Log() const { return std::log(m_) + static_cast<double>(e_) * std::log(2.0); }

  friend WideReal operator*(WideReal a, const WideReal& b) {
    a.m_ *= b.m_;
    a.e_ += b.e_;
    a.Normalise();
    return a;
  }
  friend WideReal operator/(WideReal a, const WideReal& b) {
    a.m_ /= b.m_;
    a.e_ -= b.e_;
    a.Normalise();
    return a;
  }
  friend WideReal operator+(WideReal a, const WideReal& b) {
    if (b.m_ == 0) return a;
    if (a.m_ == 0) return b;
    // Aligned on the larger exponent: the smaller term, shifted, can only lose what
    // the sum could not hold either.
    if (a.e_ >= b.e_) {
      a.m_ += std::ldexp(b.m_, static_cast<int>(Clamp(b.e_ - a.e_)));
    } else {
      a.m_ = std::ldexp(a.m_, static_cast<int>(Clamp(a.e_ - b.e_))) + b.m_;
      a.e_ = b.e_;
    }
    a.Normalise();
    return a;
  }
  friend WideReal operator-(const WideReal& a, const WideReal& b) { return a + WideReal(-b.m_, b.e_); }
  WideReal& operator+=(const WideReal& b) { return *this = *this + b; }

  // x^n for a positive x and a whole n >= 0, as exp(n ln x) while that is a normal
  // real (the form the formulas have always used), else by repeated squaring.
  static WideReal Power(double x, double n) {
    const double plain = std::exp(n * std::log(x));
    if (std::isnormal(plain)) return plain;
    WideReal result = 1, square = x;
    for (double k = n; k >= 1; k = std::floor(k / 2)) {
      if (std::fmod(k, 2) == 1) result = result * square;
      square = square * square;
    }
    return result;
  }

 private:
  WideReal(double m, long e) : m_(m), e_(e) {}
  static long Clamp(long e) { return e < -4000 ? -4000 : (e > 4000 ? 4000 : e); }
  void Normalise() {
    if (m_ == 0 || !std::isfinite(m_)) {
      if (m_ == 0) e_ = 0;
      return;
    }
    const double a = std::fabs(m_);
    if (a >= 0x1p400 || a < 0x1p-400) {
      int k;
      m_ = std::frexp(m_, &k);
      e_ += k;
    }
  }

  double m_ = 0;
  long e_ = 0;
};

}  // namespace queueing
