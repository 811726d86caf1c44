// The means of every type over a sweep of loads, from the lightest to the largest
// the input admits (the load limit of the unlimited types, loads of 1E+30 in the
// finite ones), judged by what must hold whatever the formulas: at most CZ
// requests in the system and at most CC in service, Little's law for the system
// and for the queue with the admitted rate, the admitted and the lost share adding
// up to 1, and the balance equations summed in logarithms (reference.h). Every
// identity to the digits the results file prints.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "queueing/formulas.h"
#include "queueing/tests/reference.h"

namespace queueing {
namespace {

using testref::Make;

// One unit of the last digit the results file shows for x (ten decimals after
// the first digit).
double LastDigit(double x) {
  if (x == 0) return 0;
  return 1e-10 * std::pow(10.0, std::floor(std::log10(std::fabs(x))));
}

// x as the results file shows it, read back.
double Printed(double x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.10E", x);
  return std::strtod(buf, nullptr);
}

struct Family {
  const char* name;
  int type, CC, CZ;
  double MU;
};

// The systems of each type: one, a few and many channels, no waiting place, a few
// and many; service rates above and below 1.
const Family kFamilies[] = {
    {"t1", 1, 1, -1, 1},
    {"t1_slow", 1, 1, -1, 0.37},
    {"t2_one_place", 2, 1, 1, 1},
    {"t2_two_places", 2, 1, 2, 1},
    {"t2_five_places", 2, 1, 5, 0.37},
    {"t2_many_places", 2, 1, 400, 1},
    {"t3_one_channel", 3, 1, -1, 1},
    {"t3_two_channels", 3, 2, -1, 0.37},
    {"t3_ten_channels", 3, 10, -1, 1},
    {"t3_many_channels", 3, 300, -1, 1},
    {"t3_most_channels", 3, 32767, -1, 1},
    {"t4_pure_loss", 4, 3, 3, 1},
    {"t4_two_channels_five_places", 4, 2, 5, 1},
    {"t4_one_channel", 4, 1, 6, 0.37},
    {"t4_ten_channels", 4, 10, 40, 1},
    {"t4_many_places", 4, 5, 2000, 1},
    {"t5_one_channel", 5, 1, 6, 1},
    {"t5_N_equals_c", 5, 4, 4, 0.37},
    {"t5_three_channels", 5, 3, 12, 1},
    {"t5_many_sources", 5, 20, 1500, 1},
};

// Loads as a share of the channel count; for the unlimited types the last ones
// come up to the limit, RO = CC - 0.0001.
std::vector<double> Loads(const Family& f) {
  std::vector<double> ro;
  const bool unlimited = f.type == 1 || f.type == 3;
  for (double share : {1e-6, 1e-3, 0.01, 0.2, 0.5, 0.9, 0.99, 0.999, 0.99999})
    if (!unlimited || share * f.CC < f.CC - 0.0001) ro.push_back(share * f.CC);
  if (unlimited) {
    for (double below : {0.01, 0.001, 0.0002, 0.0001}) ro.push_back(f.CC - below);
  } else {
    for (double share : {1.0, 1.00001, 1.01, 1.5, 3.0, 10.0, 1e3, 1e6, 1e12, 1e30}) ro.push_back(share * f.CC);
  }
  return ro;
}

struct Sample {
  std::string name;
  QueueParams q;
};

std::vector<Sample> Sweep() {
  std::vector<Sample> out;
  for (const Family& f : kFamilies)
    for (double ro : Loads(f)) {
      char name[96];
      std::snprintf(name, sizeof name, "%s RO=%.10g", f.name, ro);
      // The load at the limit itself, as the input can give it: LA / MU not above
      // CC - 0.0001 once rounded.
      double LA = ro * f.MU;
      if (f.type == 1 || f.type == 3)
        while (LA / f.MU > f.CC - kLoadMargin) LA = std::nextafter(LA, 0.0);
      out.push_back({name, Make(f.type, LA, f.MU, f.CC, f.CZ)});
    }
  // A loss system of two channels and five places under a load of 1E+12: the
  // lost share within 1E-12 of 1.
  out.push_back({"t4_heavy_two_channels", Make(4, 1e12, 1, 2, 5)});
  return out;
}

bool Finite(const QueueParams& q) { return q.type == 2 || q.type == 4 || q.type == 5; }

TEST(MeansOverTheLoads, KeepTheirIdentitiesToThePrintedDigits) {
  for (const Sample& s : Sweep()) {
    SCOPED_TRACE(s.name);
    Characteristics ch;
    if (EvaluateCharacteristics(s.q, ch) != Outcome::kOk) {
      ADD_FAILURE() << "not evaluated";
      continue;
    }
    const auto ref = testref::LogBirthDeath(s.q);
    const int c = s.q.type <= 2 ? 1 : s.q.CC;

    // Counts within the system's size.
    if (Finite(s.q)) {
      EXPECT_LE(Printed(ch.Ls), s.q.CZ);
    }
    EXPECT_GE(ch.Lq, 0);
    EXPECT_LE(ch.Lq, ch.Ls);
    EXPECT_LE(ch.Ls - ch.Lq, c + LastDigit(ch.Ls) + LastDigit(ch.Lq));

    // Little's law with the admitted rate of the balance equations.
    const double rate = static_cast<double>(ref.admittedRate);
    EXPECT_NEAR(ch.Ls, rate * ch.Ws, LastDigit(ch.Ls));
    EXPECT_NEAR(ch.Lq, rate * ch.Wq, LastDigit(ch.Lq));
    EXPECT_NEAR(ch.Ws - ch.Wq, 1 / s.q.MU, LastDigit(ch.Ws));

    // The admitted and the lost share.
    if (Finite(s.q)) {
      EXPECT_NEAR(ch.PA + ch.PK, 1, 1e-12);
      EXPECT_NEAR(ch.PA, static_cast<double>(ref.PA), 1e-10 * static_cast<double>(ref.PA));
    }

    // Every mean to its printed digits.
    for (auto [what, got, want] :
         {std::tuple{"Ls", ch.Ls, ref.Ls}, {"Lq", ch.Lq, ref.Lq}, {"Ws", ch.Ws, ref.Ws}, {"Wq", ch.Wq, ref.Wq}})
      EXPECT_NEAR(got, static_cast<double>(want), LastDigit(static_cast<double>(want))) << what;
  }
}

// The heavy loss system of the sweep, spelt out: five places, two channels, a
// request admitted about once in 1E+12.
TEST(MeansOverTheLoads, AHeavilyLoadedLossSystemHoldsNoMoreThanItsPlaces) {
  Characteristics ch;
  ASSERT_EQ(EvaluateCharacteristics(Make(4, 1e12, 1, 2, 5), ch), Outcome::kOk);
  EXPECT_LE(ch.Ls, 5);
  EXPECT_NEAR(ch.Ls, 5, 1e-11);
  EXPECT_NEAR(ch.Lq, 3, 1e-11);
  EXPECT_LE(Printed(ch.Ls) - Printed(ch.Lq), 2);
  // Admitted: 2 channels finish at the rate 2 while the system is full but for one
  // request, P(4) / P(5) = 2 / RO, so PA is about 2E-12 and Ws = Ls / (LA PA).
  EXPECT_NEAR(ch.PA, 2e-12, 1e-22);
  EXPECT_NEAR(ch.Ws, 2.5, 1e-9);
}

}  // namespace
}  // namespace queueing
