// The mean operating characteristics of the five Markov queueing systems the
// program evaluates, computed on plain data (no screen, no files).
#pragma once
#include <cstdint>
#include <string>

namespace queueing {

// The source data of one system, as the .isx file holds it.
struct QueueParams {
  int16_t type = 0;  // 1..5
  double LA = 0;     // arrival rate (type 5: the rate of one source)
  double MU = 0;     // service rate of one channel
  int16_t CC = 0;    // channels
  int16_t CZ = 0;    // most requests in the system (type 5: sources); -1 unlimited
};

// The name the program shows for a system type ("" outside 1..5).
const std::string& TypeName(int type);

// True when the parameters are ones the input directive could have written: type 1..5,
// LA > 0, MU > 0, CC >= 1, CZ >= CC for the finite types (2, 4, 5), one channel in
// the single-channel types (1, 2) and CZ = -1 in the unlimited ones (1, 3).
bool ParamsAdmissible(const QueueParams& q);

enum class Outcome {
  kOk,
  kLoadTooHigh,  // types 1 and 3: RO within kLoadMargin of the channel count or above
  kOverflow,     // LA / MU is not a positive real, or a mean or a time of the results
                 // is too large for the results file (kLargestResult)
  kUnreachable,  // the sojourn-time law does not reach a level of the table
};

// The largest magnitude the 17-character exponent format of the results file can
// show (two exponent digits); a mean or a time beyond it is not written.
constexpr double kLargestResult = 9.9999999999e99;

// Types 1 and 3 need a load below the channel count by more than this margin.
constexpr double kLoadMargin = 0.0001;
// The closed forms over m + 1 states with ratio r cancel where (m + 1) |1 - r| is
// below this: the state sums stand in for them there.
constexpr double kNearOneSpread = 0.1;
// Below this load the single-channel loss system (type 2) sums its states too: the
// closed forms of Lq and Wq cancel there.
constexpr double kLightLoad = 0.01;

// P0, E and S are the plain reals of their values: for thousands of channels, places
// or sources they leave the range of reals (P0 becomes 0, E and S HUGE_VAL) while
// everything else, formed from their ratios, is exact.
struct Characteristics {
  double RO = 0;  // LA / MU
  double Ls = 0;  // mean number of requests in the system
  double Lq = 0;  // mean number in the queue
  double Ws = 0;  // mean time an admitted request spends in the system
  double Wq = 0;  // mean time it spends in the queue
  double P0 = 0;  // probability the system is empty (types 2..5)
  double PK = 0;  // probability it is full (types 2, 4, 5)
  double PA = 0;  // probability it is not: the share of requests admitted (types 2, 4, 5)
  double E = 0;   // RO^c / c! (types 3 and 4)
  double S = 0;   // sum of RO^k / k!, k < c (types 3 and 4)
  double D = 0;   // probability that a request waits, c E P0 / (c - RO) (type 3)
};

// c - RO, as (c MU - LA) / MU with c MU - LA rounded once: near the load limit c
// - RO is a few units of 1E-4 or less, and the rounding of RO = LA / MU itself,
// up to c units of the last place of a real, would take its digits.
double LoadGap(double c, const QueueParams& q);

// One routine per type. RO is LA / MU, computed by the caller.
Outcome EvaluateType1(const QueueParams& q, double RO, Characteristics& out);
Outcome EvaluateType2(const QueueParams& q, double RO, Characteristics& out);
Outcome EvaluateType3(const QueueParams& q, double RO, Characteristics& out);
Outcome EvaluateType4(const QueueParams& q, double RO, Characteristics& out);
Outcome EvaluateType5(const QueueParams& q, double RO, Characteristics& out);

// RO := LA / MU and the routine of q.type. A load that is not a positive real, or
// results beyond kLargestResult (or a mean sojourn time that is not positive), give
// kOverflow; an infinite load of types 1 and 3 is a load at the limit.
Outcome EvaluateCharacteristics(const QueueParams& q, Characteristics& out);

}  // namespace queueing
