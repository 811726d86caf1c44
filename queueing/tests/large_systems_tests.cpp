// Systems at the edges of the 16-bit counts: thousands of channels, places or
// sources, loads at the limit. Their means against the balance equations summed in
// logarithms (reference.h), against Little's law, and their laws: within [0, 1],
// never decreasing, and meeting the table's levels.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "queueing/laws.h"
#include "queueing/tests/reference.h"

namespace queueing {
namespace {

using testref::Make;

const testref::System kLarge[] = {
    {"t1_at_the_limit", Make(1, 0.9999, 1, 1, -1)},
    {"t2_many_places_heavy", Make(2, 2, 1, 1, 32000)},
    {"t2_most_places_heavy", Make(2, 1.05, 1, 1, 32767)},
    {"t2_most_places_ro_one", Make(2, 1, 1, 1, 32767)},
    {"t2_most_places_just_above_one", Make(2, 1.00001, 1, 1, 32767)},
    {"t3_thousand_channels", Make(3, 990, 1, 1000, -1)},
    {"t3_thousand_channels_light", Make(3, 10, 1, 1000, -1)},
    {"t3_eight_hundred_channels", Make(3, 790, 1, 800, -1)},
    {"t3_most_channels", Make(3, 30000, 1, 32767, -1)},
    {"t3_most_channels_near_limit", Make(3, 32766.9998, 1, 32767, -1)},
    {"t3_one_channel_near_limit", Make(3, 0.9998, 1, 1, -1)},
    {"t4_thousand_channels_under", Make(4, 900, 1, 1000, 30000)},
    {"t4_thousand_channels_at_c", Make(4, 1000, 1, 1000, 30000)},
    {"t4_thousand_channels_over", Make(4, 1100, 1, 1000, 30000)},
    {"t4_most_places", Make(4, 210, 1, 200, 32767)},
    {"t4_most_places_many_channels", Make(4, 40, 1, 20, 32000)},
    {"t4_most_channels_pure_loss", Make(4, 32766, 1, 32767, 32767)},
    {"t4_most_channels_overloaded", Make(4, 40000, 1, 32767, 32767)},
    {"t4_one_channel_most_places", Make(4, 3, 1, 1, 32767)},
    {"t5_thousand_sources", Make(5, 1, 1, 1, 1000)},
    {"t5_most_sources_one_channel", Make(5, 1, 1, 1, 32767)},
    {"t5_most_sources_most_channels", Make(5, 0.5, 1, 32767, 32767)},
    {"t5_most_sources_light", Make(5, 0.001, 1, 100, 32767)},
    {"t5_most_sources_half_channels", Make(5, 1, 1, 16000, 32767)},
};

bool Finite(const QueueParams& q) { return q.type == 2 || q.type == 4 || q.type == 5; }

TEST(LargeSystems, MeansAgreeWithTheBalanceEquationsInLogarithms) {
  for (const auto& s : kLarge) {
    SCOPED_TRACE(s.name);
    Characteristics ch;
    ASSERT_EQ(EvaluateCharacteristics(s.q, ch), Outcome::kOk);
    const auto ref = testref::LogBirthDeath(s.q);
    // Near the load limit too: c - RO is taken from LA and MU, not from RO.
    const double tol = 1e-9;
    for (auto [got, want] : {std::pair{ch.Ls, ref.Ls}, {ch.Lq, ref.Lq}, {ch.Ws, ref.Ws}, {ch.Wq, ref.Wq}}) {
      EXPECT_NEAR(got, static_cast<double>(want), tol * std::max(1e-30L, std::fabs(want)));
    }
    // The empty system's probability, where it is still a real.
    if (s.q.type >= 2 && ref.lnP0 > -700) {
      EXPECT_NEAR(std::log(ch.P0), static_cast<double>(ref.lnP0), 1e-9 * std::max(1.0L, -ref.lnP0));
    }
    if (Finite(s.q)) {
      EXPECT_NEAR(ch.PK, static_cast<double>(ref.PK), 1e-10);
    }
    if (s.q.type == 3) {
      EXPECT_NEAR(ch.D, static_cast<double>(ref.wait), tol / 10);
    }
  }
}

TEST(LargeSystems, MeansKeepLittlesLaw) {
  for (const auto& s : kLarge) {
    SCOPED_TRACE(s.name);
    Characteristics ch;
    ASSERT_EQ(EvaluateCharacteristics(s.q, ch), Outcome::kOk);
    // Admitted requests: all of them in the unlimited types, those that do not find
    // K in the loss types, LA for each source not in the closed system.
    double rate = s.q.LA;
    if (s.q.type == 2 || s.q.type == 4) rate = s.q.LA * ch.PA;
    if (s.q.type == 5) rate = s.q.LA * (s.q.CZ - ch.Ls);
    const double tol = 1e-9;
    EXPECT_NEAR(ch.Ls, rate * ch.Ws, tol * std::max(1.0, ch.Ls));
    EXPECT_NEAR(ch.Lq, rate * ch.Wq, tol * std::max(1.0, ch.Lq));
    EXPECT_NEAR(ch.Ws - ch.Wq, 1 / s.q.MU, tol * ch.Ws);
    EXPECT_GE(ch.Lq, 0);
    EXPECT_LE(ch.Lq, ch.Ls);
    if (Finite(s.q)) {
      EXPECT_LE(ch.Ls, s.q.CZ);
      EXPECT_GE(ch.PK, 0);
      EXPECT_LE(ch.PK, 1);
    }
  }
}

TEST(LargeSystems, LawsStayWithinZeroAndOneAndNeverDecrease) {
  for (const auto& s : kLarge) {
    SCOPED_TRACE(s.name);
    const Evaluation ev = EvaluateSystem(s.q);
    ASSERT_EQ(ev.outcome, Outcome::kOk);
    const QueueLaws laws(s.q, ev.ch);
    const int fs = 2 * s.q.type - 1, fq = 2 * s.q.type;
    const auto ref = testref::LogBirthDeath(s.q);
    if (Finite(s.q)) {
      // The states an admitted request meets are weighed by probabilities.
      const auto& a = laws.ArrivalWeights();
      EXPECT_NEAR(std::accumulate(a.begin(), a.end(), 0.0), 1, 1e-12);
      for (double w : a) EXPECT_TRUE(w >= 0 && w <= 1) << w;
    }
    EXPECT_NEAR(laws.QueueLaw(fq, 0), static_cast<double>(1 - ref.wait), 1e-9);
    double prevS = 0, prevQ = 0;
    for (double t = 0; t <= 8 * ev.ch.Ws; t += ev.ch.Ws / 50) {
      const double S = laws.QueueLaw(fs, t), Q = laws.QueueLaw(fq, t);
      ASSERT_TRUE(S >= 0 && S <= 1 && Q >= 0 && Q <= 1) << "t=" << t << " Fs=" << S << " Fq=" << Q;
      EXPECT_GE(S, prevS - 1e-12) << "t=" << t;
      EXPECT_GE(Q, prevQ - 1e-12) << "t=" << t;
      EXPECT_GE(Q, S - 1e-12) << "waiting is part of the sojourn, t=" << t;
      prevS = S;
      prevQ = Q;
    }
    const auto& tb = ev.table;
    for (int i = 1; i < kTableRows; ++i) {
      EXPECT_GT(tb.T[i], tb.T[i - 1]) << "row " << i;
      EXPECT_NEAR(laws.QueueLaw(fs, tb.T[i]), kLevels[i], kTolerances[i]) << "row " << i;
      EXPECT_GE(tb.Fq[i], tb.Fq[i - 1]) << "row " << i;
      EXPECT_LE(tb.Fq[i], 1);
    }
  }
}

}  // namespace
}  // namespace queueing
