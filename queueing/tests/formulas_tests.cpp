// The characteristics of the five system types: the worked numbers, the load
// refusals, and every type against the birth-death balance equations and
// Little's law.
#include <gtest/gtest.h>

#include <cmath>

#include "queueing/formulas.h"
#include "queueing/tests/reference.h"

namespace queueing {
namespace {

using testref::Make;

struct Known {
  const char* name;
  QueueParams q;
  double Ls, Lq, Ws, Wq, P0, PK;  // NAN: not checked
};

TEST(Characteristics, WorkedNumbers) {
  const double n = NAN;
  const Known cases[] = {
      {"single_unlimited", Make(1, 2, 5, 1, -1), 2.0 / 3, 0.4 * 0.4 / 0.6, 1.0 / 3, 0.4 / 3, n, n},
      {"single_loss_ro_one_K4", Make(2, 3, 3, 1, 4), 2, 1.2, 2 / (0.8 * 3), 1.2 / (0.8 * 3), 0.2, 0.2},
      {"single_pure_loss", Make(2, 1.5, 2, 1, 1), 0.75 / 1.75, 0, 0.5, 0, 1 / 1.75, 0.75 / 1.75},
      {"multi_unlimited", Make(3, 3, 2, 2, -1), 3.428571428571, 1.928571428571, 1.142857142857, 0.642857142857, 1.0 / 7,
       n},
      // K = c: the Erlang loss system, PK = E P0 = B(3, 2) = (8/6) / (1 + 2 + 2 + 8/6).
      {"multi_loss_K_equals_c", Make(4, 4, 2, 3, 3), n, 0, 0.5, 0, 1 / (1 + 2 + 2 + 8.0 / 6),
       (8.0 / 6) / (1 + 2 + 2 + 8.0 / 6)},
      // RO = c = 3, six waiting places: P0 = 1 / (7 E + S) with E = 4.5, S = 8.5;
      // Lq = (P0 / 2) E m (m + 1); PK = E P0 (RO / c)^m.
      {"multi_loss_ro_equals_c", Make(4, 6, 2, 3, 9), n, 0.0125 * 4.5 * 42, n, 0.0125 * 4.5 * 42 / (0.8875 * 6), 0.025,
       0.1125},
      // N = c: nobody waits.
      {"closed_N_equals_c", Make(5, 0.5, 2, 3, 3), n, 0, 0.5, 0, n, n},
      // The closed system with two sources and one channel, LA = MU = 1: p = 0.2,
      // 0.4, 0.4; admitted rate 1 (2 - 1.2) = 0.8, so Ws = 1.2 / 0.8.
      {"closed_two_sources", Make(5, 1, 1, 1, 2), 1.2, 0.4, 1.5, 0.5, 0.2, 0.4},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Characteristics ch;
    ASSERT_EQ(EvaluateCharacteristics(k.q, ch), Outcome::kOk);
    for (auto [got, want] :
         {std::pair{ch.Ls, k.Ls}, {ch.Lq, k.Lq}, {ch.Ws, k.Ws}, {ch.Wq, k.Wq}, {ch.P0, k.P0}, {ch.PK, k.PK}})
      if (!std::isnan(want)) {
        EXPECT_NEAR(got, want, 1e-9 * std::max(1.0, std::fabs(want)));
      }
  }
}

TEST(Characteristics, ErlangSumsOfTheMultichannelTypes) {
  Characteristics ch;
  ASSERT_EQ(EvaluateCharacteristics(Make(3, 3, 2, 2, -1), ch), Outcome::kOk);
  EXPECT_DOUBLE_EQ(ch.S, 2.5);
  EXPECT_DOUBLE_EQ(ch.E, 1.125);
  ASSERT_EQ(EvaluateCharacteristics(Make(4, 6, 2, 3, 7), ch), Outcome::kOk);
  EXPECT_DOUBLE_EQ(ch.S, 1 + 3 + 4.5);
  EXPECT_DOUBLE_EQ(ch.E, 4.5);
}

TEST(Characteristics, LoadRefusalOfTheUnlimitedTypes) {
  struct Case {
    const char* name;
    QueueParams q;
    Outcome want;
  } cases[] = {
      {"single_just_above_limit", Make(1, 0.99995, 1, 1, -1), Outcome::kLoadTooHigh},
      {"single_at_one", Make(1, 2, 2, 1, -1), Outcome::kLoadTooHigh},
      {"single_above_one", Make(1, 3, 2, 1, -1), Outcome::kLoadTooHigh},
      {"single_just_below_limit", Make(1, 0.9998, 1, 1, -1), Outcome::kOk},
      {"multi_just_above_limit", Make(3, 1.99995, 1, 2, -1), Outcome::kLoadTooHigh},
      {"multi_at_c", Make(3, 4, 2, 2, -1), Outcome::kLoadTooHigh},
      {"multi_just_below_limit", Make(3, 1.9998, 1, 2, -1), Outcome::kOk},
      // A load beyond the range of reals is above the limit too.
      {"single_load_beyond_reals", Make(1, 1e38, 1e-300, 1, -1), Outcome::kLoadTooHigh},
      {"multi_load_beyond_reals", Make(3, 1e38, 1e-300, 5, -1), Outcome::kLoadTooHigh},
      {"many_channels_just_above_limit", Make(3, 32766.99995, 1, 32767, -1), Outcome::kLoadTooHigh},
      {"many_channels_just_below_limit", Make(3, 32766.9998, 1, 32767, -1), Outcome::kOk},
      // The finite systems have no load limit.
      {"loss_heavy", Make(2, 50, 1, 1, 10), Outcome::kOk},
      {"multi_loss_heavy", Make(4, 50, 1, 3, 10), Outcome::kOk},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Characteristics ch;
    EXPECT_EQ(EvaluateCharacteristics(k.q, ch), k.want);
  }
}

// Only what the results file cannot show, or a load that is not a real, is
// refused; big systems are evaluated (large_systems_tests.cpp).
TEST(Characteristics, ResultsOutsideTheRangeOfTheResultsFileAreRefused) {
  const testref::System cases[] = {
      {"load_underflows", Make(5, 5e-324, 1e38, 3, 30)},
      {"finite_load_beyond_reals", Make(4, 1e38, 1e-300, 3, 10)},
      {"single_times_beyond_the_file", Make(1, 5e-101, 1e-100, 1, -1)},
      {"loss_times_beyond_the_file", Make(2, 2e-99, 1e-99, 1, 50)},
      {"multi_loss_times_beyond_the_file", Make(4, 3e-99, 1e-99, 2, 300)},
      {"closed_times_beyond_the_file", Make(5, 1e-99, 1e-99, 1, 100)},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    Characteristics ch;
    EXPECT_EQ(EvaluateCharacteristics(k.q, ch), Outcome::kOverflow);
  }
  // Just inside: a mean sojourn time of 2E+99.
  Characteristics ch;
  EXPECT_EQ(EvaluateCharacteristics(Make(1, 5e-100, 1e-99, 1, -1), ch), Outcome::kOk);
  EXPECT_NEAR(ch.Ws, 2e99, 1e88);
}

// A catalogue of systems covering each type's branches (RO = 1 and RO = c
// exactly, K = c, K = 1, one channel in the multichannel types, heavy loads).
const testref::System kCatalogue[] = {
    {"t1_light", Make(1, 2, 5, 1, -1)},
    {"t1_heavy", Make(1, 0.95, 1, 1, -1)},
    {"t2_light", Make(2, 1, 4, 1, 6)},
    {"t2_ro_one", Make(2, 2, 2, 1, 5)},
    {"t2_heavy", Make(2, 7, 2, 1, 12)},
    {"t2_pure_loss", Make(2, 3, 1, 1, 1)},
    {"t3_light", Make(3, 1, 1, 4, -1)},
    {"t3_worked", Make(3, 3, 2, 2, -1)},
    {"t3_ro_c_minus_one", Make(3, 2, 1, 3, -1)},
    {"t3_one_channel", Make(3, 0.5, 1, 1, -1)},
    {"t4_ro_c", Make(4, 6, 2, 3, 9)},
    {"t4_light", Make(4, 1, 2, 3, 8)},
    {"t4_heavy", Make(4, 12, 1, 10, 60)},
    {"t4_K_equals_c", Make(4, 5, 1, 4, 4)},
    {"t4_one_channel", Make(4, 1.5, 1, 1, 6)},
    {"t5_one_channel", Make(5, 0.3, 1, 1, 6)},
    {"t5_multi", Make(5, 0.2, 1, 3, 12)},
    {"t5_N_equals_c", Make(5, 1, 1, 4, 4)},
    {"t5_busy", Make(5, 2, 1, 2, 9)},
};

TEST(Characteristics, AgreeWithTheBalanceEquationsAndLittlesLaw) {
  for (const auto& s : kCatalogue) {
    SCOPED_TRACE(s.name);
    Characteristics ch;
    ASSERT_EQ(EvaluateCharacteristics(s.q, ch), Outcome::kOk);
    const auto ref = testref::BirthDeath(s.q);
    const double tol = 1e-9;
    EXPECT_NEAR(ch.Ls, ref.Ls, tol * std::max(1.0, ref.Ls));
    EXPECT_NEAR(ch.Lq, ref.Lq, tol * std::max(1.0, ref.Lq));
    EXPECT_NEAR(ch.Ws, ref.Ws, tol * std::max(1.0, ref.Ws));
    EXPECT_NEAR(ch.Wq, ref.Wq, tol * std::max(1.0, ref.Wq));
    // Little's law with the admitted rate, and the service time in the mean.
    EXPECT_NEAR(ch.Ls, ref.admittedRate * ch.Ws, tol * std::max(1.0, ch.Ls));
    EXPECT_NEAR(ch.Ws - ch.Wq, 1 / s.q.MU, tol * std::max(1.0, ch.Ws));
    if (s.q.type >= 2) {
      EXPECT_NEAR(ch.P0, ref.p.front(), tol);
    }
    if (s.q.type == 2 || s.q.type == 4 || s.q.type == 5) {
      EXPECT_NEAR(ch.PK, ref.p.back(), tol);
    }
  }
}

// Loads where the closed forms subtract nearly equal numbers: RO / c within a
// hair of 1 in the loss systems, and very light single-channel loads (where Lq and
// Wq are differences of almost equal terms). Every value to ten significant digits.
TEST(Characteristics, LoadsWhereTheClosedFormsCancelKeepTheirDigits) {
  const testref::System cases[] = {
      {"t2_just_below_one", Make(2, 0.99999999, 1, 1, 10)},
      {"t2_just_above_one", Make(2, 1.00000001, 1, 1, 100)},
      {"t2_near_one_one_place", Make(2, 0.99999999999, 1, 1, 1)},
      {"t2_very_light", Make(2, 1e-9, 1, 1, 5)},
      {"t2_light", Make(2, 0.005, 2, 1, 4)},
      {"t4_just_below_c", Make(4, 1.99999999, 1, 2, 10)},
      {"t4_just_above_c", Make(4, 2.0000001, 1, 2, 50)},
      {"t4_K_equals_c_near_c", Make(4, 2.999999999, 1, 3, 3)},
  };
  for (const auto& s : cases) {
    SCOPED_TRACE(s.name);
    Characteristics ch;
    ASSERT_EQ(EvaluateCharacteristics(s.q, ch), Outcome::kOk);
    const auto ref = testref::BirthDeath(s.q);
    for (auto [got, want] : {std::pair{ch.Ls, ref.Ls},
                             {ch.Lq, ref.Lq},
                             {ch.Ws, ref.Ws},
                             {ch.Wq, ref.Wq},
                             {ch.P0, ref.p.front()},
                             {ch.PK, ref.p.back()}})
      EXPECT_NEAR(got, want, 1e-10 * std::fabs(want));
  }
}

TEST(Characteristics, TypeNamesAndAdmissibleParameters) {
  EXPECT_EQ(TypeName(1), "одноканальная с ожиданием обслуживания");
  EXPECT_EQ(TypeName(5), "замкнутая с ограниченным входным потоком");
  EXPECT_EQ(TypeName(6), "");
  EXPECT_TRUE(ParamsAdmissible(Make(1, 2, 5, 1, -1)));
  EXPECT_TRUE(ParamsAdmissible(Make(3, 2, 5, 4, -1)));
  EXPECT_TRUE(ParamsAdmissible(Make(5, 2, 5, 3, 3)));
  EXPECT_FALSE(ParamsAdmissible(Make(0, 2, 5, 1, -1)));
  EXPECT_FALSE(ParamsAdmissible(Make(6, 2, 5, 1, -1)));
  EXPECT_FALSE(ParamsAdmissible(Make(1, 0, 5, 1, -1)));
  EXPECT_FALSE(ParamsAdmissible(Make(1, 2, -5, 1, -1)));
  EXPECT_FALSE(ParamsAdmissible(Make(3, 2, 5, 0, -1)));
  EXPECT_FALSE(ParamsAdmissible(Make(5, 2, 5, 3, 2)));
  EXPECT_FALSE(ParamsAdmissible(Make(2, 2, 5, 1, 0)));
  // A channel count or a limit the type does not have.
  EXPECT_FALSE(ParamsAdmissible(Make(2, 2, 5, 3, 5)));
  EXPECT_FALSE(ParamsAdmissible(Make(1, 2, 5, 2, -1)));
  EXPECT_FALSE(ParamsAdmissible(Make(1, 2, 5, 1, 4)));
  EXPECT_FALSE(ParamsAdmissible(Make(3, 2, 5, 2, 6)));
}

}  // namespace
}  // namespace queueing
