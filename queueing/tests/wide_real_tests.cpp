// The reals with an exponent of their own: the plain reals' rounding where those
// suffice, exact ratios where they would overflow.
#include <gtest/gtest.h>

#include <cmath>

#include "queueing/wide_real.h"

namespace queueing {
namespace {

TEST(WideReal, RoundsAsPlainRealsWithinTheirRange) {
  // Chains of the formulas' kind, some of them past 2^400 where the exponent takes
  // over, all within the plain reals: the same bits.
  const double values[] = {1.0 / 3, 7.25, 1e-5, 3e100, 2.5e150, 1e-150, 0.9999};
  for (double a : values)
    for (double b : values) {
      SCOPED_TRACE(testing::Message() << a << " " << b);
      const WideReal A = a, B = b;
      EXPECT_EQ((A * B).ToDouble(), a * b);
      EXPECT_EQ((A / B).ToDouble(), a / b);
      EXPECT_EQ((A + B).ToDouble(), a + b);
      EXPECT_EQ((A - B).ToDouble(), a - b);
      EXPECT_EQ((1 / (A * B + A)).ToDouble(), 1 / (a * b + a));
    }
  double plain = 1;
  WideReal wide = 1;
  for (int k = 1; k < 150; ++k) {
    plain = plain * 140.5 / k;
    wide = wide * 140.5 / k;
  }
  EXPECT_EQ(wide.ToDouble(), plain);
  EXPECT_EQ(WideReal::Power(1.05, 300).ToDouble(), std::exp(300 * std::log(1.05)));
}

TEST(WideReal, RatiosOfValuesBeyondTheRealsAreExact) {
  const WideReal huge = WideReal::Power(2, 5000), tiny = WideReal::Power(0.5, 5000);
  EXPECT_EQ(huge.ToDouble(), HUGE_VAL);
  EXPECT_EQ(tiny.ToDouble(), 0);
  EXPECT_EQ((huge * 3 / huge).ToDouble(), 3);
  EXPECT_EQ((huge * tiny).ToDouble(), 1);
  EXPECT_EQ(((huge + 1) / huge).ToDouble(), 1);  // 1 is lost beside 2^5000
  EXPECT_EQ(((huge + huge) / huge).ToDouble(), 2);
  EXPECT_DOUBLE_EQ(((1 - huge * 3) / huge).ToDouble(), -3);
  EXPECT_NEAR(WideReal::Power(1.05, 32767).Log(), 32767 * std::log(1.05), 1e-9);
  EXPECT_NEAR((WideReal::Power(990, 1000) / WideReal::Power(989, 1000)).ToDouble(), std::pow(990.0 / 989, 1000), 1e-12);
}

}  // namespace
}  // namespace queueing
