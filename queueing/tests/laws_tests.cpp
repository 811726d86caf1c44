// The sojourn-time and waiting-time laws, the quantile search and the table.
#include <gtest/gtest.h>

#include <cmath>

#include "queueing/laws.h"
#include "queueing/tests/reference.h"

namespace queueing {
namespace {

using testref::Make;

Evaluation Evaluated(const QueueParams& q) {
  Evaluation ev = EvaluateSystem(q);
  EXPECT_EQ(ev.outcome, Outcome::kOk);
  return ev;
}

// Integral of 1 - F over [0, inf) by Simpson's rule, on steps fine enough for
// the law's time scale: the mean of the law.
double MeanOf(const QueueLaws& laws, int law, double scale) {
  const double h = scale / 400;
  double sum = 0, t = 0;
  for (int i = 0; i < 400000; ++i, t += 2 * h) {
    const double a = 1 - laws.QueueLaw(law, t), b = 1 - laws.QueueLaw(law, t + h),
                 c = 1 - laws.QueueLaw(law, t + 2 * h);
    sum += h / 3 * (a + 4 * b + c);
    if (c < 1e-13 && t > scale) break;
  }
  return sum;
}

const testref::System kSystems[] = {
    {"t1_light", Make(1, 2, 5, 1, -1)},          {"t1_heavy", Make(1, 0.9, 1, 1, -1)},
    {"t2_light", Make(2, 1, 4, 1, 6)},           {"t2_ro_one", Make(2, 2, 2, 1, 5)},
    {"t2_heavy", Make(2, 7, 2, 1, 12)},          {"t2_pure_loss", Make(2, 3, 1, 1, 1)},
    {"t3_light", Make(3, 1, 1, 4, -1)},          {"t3_worked", Make(3, 3, 2, 2, -1)},
    {"t3_ro_c_minus_one", Make(3, 2, 1, 3, -1)}, {"t3_near_c_minus_one", Make(3, 2.0000001, 1, 3, -1)},
    {"t3_one_channel", Make(3, 0.5, 1, 1, -1)},  {"t4_ro_c", Make(4, 6, 2, 3, 9)},
    {"t4_light", Make(4, 1, 2, 3, 8)},           {"t4_heavy", Make(4, 12, 1, 10, 200)},
    {"t4_K_equals_c", Make(4, 5, 1, 4, 4)},      {"t4_one_channel", Make(4, 1.5, 1, 1, 6)},
    {"t5_one_channel", Make(5, 0.3, 1, 1, 6)},   {"t5_multi", Make(5, 0.2, 1, 3, 12)},
    {"t5_N_equals_c", Make(5, 1, 1, 4, 4)},      {"t5_busy", Make(5, 2, 1, 2, 9)},
};

TEST(Laws, StartAtTheirValueForNoTimeRiseAndReachOne) {
  for (const auto& s : kSystems) {
    SCOPED_TRACE(s.name);
    const Evaluation ev = Evaluated(s.q);
    const QueueLaws laws(s.q, ev.ch);
    const int fs = 2 * s.q.type - 1, fq = 2 * s.q.type;
    const auto ref = testref::BirthDeath(s.q);
    EXPECT_NEAR(laws.QueueLaw(fs, 0), 0, 1e-12);
    EXPECT_NEAR(laws.QueueLaw(fq, 0), ref.noWait, 1e-9);
    double prevS = -1, prevQ = -1;
    for (double t = 0; t < 60 * ev.ch.Ws; t += ev.ch.Ws / 20) {
      const double S = laws.QueueLaw(fs, t), Q = laws.QueueLaw(fq, t);
      EXPECT_GE(S, prevS - 1e-13) << "t=" << t;
      EXPECT_GE(Q, prevQ - 1e-13) << "t=" << t;
      EXPECT_GE(Q, S - 1e-12) << "waiting is part of the sojourn, t=" << t;
      prevS = S;
      prevQ = Q;
    }
    EXPECT_GT(laws.QueueLaw(fs, 60 * ev.ch.Ws), 1 - 1e-9);
    EXPECT_GT(laws.QueueLaw(fq, 60 * ev.ch.Ws), 1 - 1e-9);
  }
}

TEST(Laws, TheirMeansAreTheMeanTimes) {
  for (const auto& s : kSystems) {
    SCOPED_TRACE(s.name);
    const Evaluation ev = Evaluated(s.q);
    const QueueLaws laws(s.q, ev.ch);
    const auto ref = testref::BirthDeath(s.q);
    EXPECT_NEAR(MeanOf(laws, 2 * s.q.type - 1, ev.ch.Ws), ref.Ws, 1e-7 * ref.Ws);
    EXPECT_NEAR(MeanOf(laws, 2 * s.q.type, ev.ch.Ws), ref.Wq, 1e-7 * ref.Ws);
  }
}

// The Erlang-tail sums of the multichannel loss system written out term by term
// (no cancellation at this light load), against the mixture evaluation.
TEST(Laws, MultichannelLossLawsMatchTheErlangTailSums) {
  const auto q = Make(4, 2, 1, 3, 10);
  const Evaluation ev = Evaluated(q);
  const QueueLaws laws(q, ev.ch);
  const auto ref = testref::BirthDeath(q);
  const int c = 3, K = 10;
  const double mu = 1;
  for (double t : {0.05, 0.3, 1.0, 2.5, 6.0}) {
    double surv = 0, wait = 0;
    for (int n = 0; n < K; ++n) {
      const double a = ref.p[n] / (1 - ref.p[K]);
      if (n < c) {
        surv += a * std::exp(-mu * t);
        continue;
      }
      const int k = n - c + 1;
      // P(Erlang(k, c mu) > t) and P(Erlang(k, c mu) + Exp(mu) > t).
      double tailW = 0, term = std::exp(-c * mu * t);
      for (int j = 0; j < k; ++j, term *= c * mu * t / j) tailW += term;
      double lower = 0;  // P(Erlang(k, (c - 1) mu) <= t)
      term = std::exp(-(c - 1) * mu * t);
      double upper = 0;
      for (int j = 0; j < k; ++j, term *= (c - 1) * mu * t / j) upper += term;
      lower = 1 - upper;
      wait += a * tailW;
      surv += a * (tailW + std::exp(-mu * t) * std::pow(c / (c - 1.0), k) * lower);
    }
    EXPECT_NEAR(laws.QueueLaw(7, t), 1 - surv, 1e-12) << "t=" << t;
    EXPECT_NEAR(laws.QueueLaw(8, t), 1 - wait, 1e-12) << "t=" << t;
  }
}

TEST(Laws, ClosedFormsOfTheSimpleCases) {
  {  // One channel, unlimited queue: a = -3.
    const auto q = Make(1, 2, 5, 1, -1);
    const QueueLaws laws(q, Evaluated(q).ch);
    EXPECT_NEAR(laws.QueueLaw(1, 0.4), 1 - std::exp(-1.2), 1e-14);
    EXPECT_NEAR(laws.QueueLaw(2, 0.4), 1 - 0.4 * std::exp(-1.2), 1e-14);
  }
  {  // One place, several channels with K = c, the closed system with N = c: the
     // service alone.
    for (auto q : {Make(2, 3, 2, 1, 1), Make(4, 5, 2, 4, 4), Make(5, 1, 2, 4, 4)}) {
      SCOPED_TRACE(q.type);
      const QueueLaws laws(q, Evaluated(q).ch);
      for (double t : {0.1, 1.0, 3.0}) {
        EXPECT_NEAR(laws.QueueLaw(2 * q.type - 1, t), 1 - std::exp(-2 * t), 1e-13);
        EXPECT_EQ(laws.QueueLaw(2 * q.type, t), 1);
      }
    }
  }
  {  // Several channels, unlimited queue, RO = c - 1 exactly: the limit form, and
     // the laws on either side of it close to it.
    const auto q = Make(3, 2, 2, 2, -1);
    const Evaluation ev = Evaluated(q);
    const QueueLaws laws(q, ev.ch);
    const double D = (2 * ev.ch.E / (2 - 1.0)) * ev.ch.P0;
    EXPECT_DOUBLE_EQ(ev.ch.D, D);
    for (double t : {0.1, 0.7, 2.0}) {
      EXPECT_NEAR(laws.QueueLaw(5, t), 1 - std::exp(-2 * t) * (1 + D * 2 * t), 1e-13);
      for (double LA : {2 - 1e-9, 2 + 1e-9}) {
        const auto near = Make(3, LA, 2, 2, -1);
        const QueueLaws nearLaws(near, Evaluated(near).ch);
        EXPECT_NEAR(nearLaws.QueueLaw(5, t), laws.QueueLaw(5, t), 1e-8);
      }
    }
  }
}

TEST(Laws, OneChannelInTheMultichannelLossTypeIsTheSingleChannelSystem) {
  const auto q4 = Make(4, 1.7, 1.1, 1, 7), q2 = Make(2, 1.7, 1.1, 1, 7);
  const QueueLaws l4(q4, Evaluated(q4).ch), l2(q2, Evaluated(q2).ch);
  for (double t : {0.0, 0.3, 2.0, 9.0}) {
    EXPECT_NEAR(l4.QueueLaw(7, t), l2.QueueLaw(3, t), 1e-13);
    EXPECT_NEAR(l4.QueueLaw(8, t), l2.QueueLaw(4, t), 1e-13);
  }
}

TEST(Laws, HeavyLoadsKeepTheTermsThatMatter) {
  // 10 channels, 200 places, RO = 12: the queue is almost always long, and the
  // sojourn time is about (200 - 10) / (10 MU) = 19 on average.
  const auto q = Make(4, 12, 1, 10, 200);
  const Evaluation ev = Evaluated(q);
  const QueueLaws laws(q, ev.ch);
  // Cutting the terms under exp(-88) would put the 0.001 level at about 19.6,
  // where the law is already past one half.
  EXPECT_NEAR(laws.QueueLaw(7, 19.6), 0.55, 0.05);
  EXPECT_LT(ev.table.T[1], 16);
  EXPECT_GT(ev.table.T[17], 19.6);
  // The closed system with many sources and channels.
  const auto q5 = Make(5, 0.04, 1, 50, 1000);
  const Evaluation ev5 = Evaluated(q5);
  EXPECT_NEAR(MeanOf(QueueLaws(q5, ev5.ch), 9, ev5.ch.Ws), ev5.ch.Ws, 1e-6 * ev5.ch.Ws);
}

TEST(Laws, ArrivalWeightsOfTheClosedSystemFollowTheFreeSources) {
  const auto q = Make(5, 1, 1, 1, 2);
  const QueueLaws laws(q, Evaluated(q).ch);
  // p = 0.2, 0.4, 0.4: arrivals meet 0 with 2 * 0.2 and 1 with 1 * 0.4.
  ASSERT_EQ(laws.ArrivalWeights().size(), 2u);
  EXPECT_NEAR(laws.ArrivalWeights()[0], 0.5, 1e-15);
  EXPECT_NEAR(laws.ArrivalWeights()[1], 0.5, 1e-15);
}

TEST(PoissonMixture, GeometricSequencesHaveClosedForms) {
  // sum Poisson(m; x) q^m = exp(-(1 - q) x), for event counts small and large.
  for (double x : {0.3, 7.0, 99.5, 100.5, 3e3, 1e6, 1e10}) {
    SCOPED_TRACE(x);
    PoissonMixture mix{{1.0}, 1 - 2 / x};
    if (x < 2) mix.tailRatio = 0.5;
    EXPECT_NEAR(mix.Value(x), std::exp(-(1 - mix.tailRatio) * x), 1e-9 * std::exp(-(1 - mix.tailRatio) * x));
    // The same sequence tabulated for its first values, then the tail.
    PoissonMixture longer{{1.0, mix.tailRatio, mix.tailRatio * mix.tailRatio}, mix.tailRatio};
    EXPECT_NEAR(longer.Value(x), mix.Value(x), 1e-12);
  }
  // A step: the probability of fewer than three events.
  const PoissonMixture step{{1.0, 1.0, 1.0}, 0};
  EXPECT_NEAR(step.Value(2.0), std::exp(-2.0) * (1 + 2 + 2), 1e-15);
  EXPECT_EQ(step.Value(0), 1);
  EXPECT_EQ(PoissonMixture{}.Value(1.0), 0);
}

TEST(LawTable, LevelsAndTolerances) {
  EXPECT_EQ(kLevels[0], 0);
  EXPECT_EQ(kLevels[1], 0.001);
  EXPECT_EQ(kLevels[9], 5 * 0.1);
  EXPECT_EQ(kLevels[13], 9 * 0.1);
  EXPECT_EQ(kLevels[17], 0.999);
  EXPECT_EQ(kTolerances[1], 0.0001);
  EXPECT_EQ(kTolerances[2], 0.001);
  EXPECT_EQ(kTolerances[16], 0.001);
  EXPECT_EQ(kTolerances[17], 0.0001);
}

TEST(LawTable, EveryRowMeetsItsLevelAndTheTimesIncrease) {
  for (const auto& s : kSystems) {
    SCOPED_TRACE(s.name);
    const Evaluation ev = Evaluated(s.q);
    const QueueLaws laws(s.q, ev.ch);
    const auto& tb = ev.table;
    EXPECT_EQ(tb.T[0], 0);
    EXPECT_EQ(tb.Fs[0], 0);
    EXPECT_NEAR(tb.Fq[0], testref::BirthDeath(s.q).noWait, 1e-9);
    for (int i = 1; i < kTableRows; ++i) {
      EXPECT_EQ(tb.Fs[i], kLevels[i]);
      EXPECT_GT(tb.T[i], tb.T[i - 1]) << "row " << i;
      EXPECT_NEAR(laws.QueueLaw(2 * s.q.type - 1, tb.T[i]), kLevels[i], kTolerances[i]) << "row " << i;
      EXPECT_EQ(tb.Fq[i], laws.QueueLaw(2 * s.q.type, tb.T[i]));
    }
  }
}

TEST(LawTable, SingleChannelWorkedRow) {
  const Evaluation ev = Evaluated(Make(1, 2, 5, 1, -1));
  EXPECT_NEAR(ev.table.T[9], std::log(2.0) / 3, 0.001 / 3);
  EXPECT_DOUBLE_EQ(ev.table.Fq[0], 0.6);
  EXPECT_NEAR(ev.table.Fq[9], 0.8, 0.001);
}

TEST(LawTable, RefusedSystemsHaveNoTable) {
  EXPECT_EQ(EvaluateSystem(Make(1, 5, 5, 1, -1)).outcome, Outcome::kLoadTooHigh);
  EXPECT_EQ(EvaluateSystem(Make(2, 2e-99, 1e-99, 1, 50)).outcome, Outcome::kOverflow);
  // A mean sojourn time of 2E+99 fits the results file, the time at the level
  // 0.999, ln 1000 times as long, does not.
  EXPECT_EQ(EvaluateSystem(Make(1, 5e-100, 1e-99, 1, -1)).outcome, Outcome::kOverflow);
  // Rates so high that the times of the table fall below the smallest reals.
  EXPECT_EQ(EvaluateSystem(Make(4, 1e308, 1e308, 10, 20)).outcome, Outcome::kOverflow);
}

TEST(QueueQuantile, BoundedSearch) {
  const auto q = Make(2, 1, 4, 1, 6);
  const QueueLaws laws(q, Evaluated(q).ch);
  EXPECT_EQ(laws.QueueQuantile(3, 0, 0.001), 0.0);
  EXPECT_EQ(laws.QueueQuantile(3, -1, 0.001), 0.0);
  // A level above what a law reaches (1 + something) ends with no value.
  EXPECT_FALSE(laws.QueueQuantile(3, 1.5, 0.001).has_value());
  // A tolerance of 0 stops when the interval cannot be halved any more.
  const auto exact = laws.QueueQuantile(3, 0.5, 0);
  ASSERT_TRUE(exact.has_value());
  EXPECT_NEAR(laws.QueueLaw(3, *exact), 0.5, 1e-12);
  EXPECT_THROW(laws.QueueLaw(1, 1.0), std::invalid_argument);
}

}  // namespace
}  // namespace queueing
