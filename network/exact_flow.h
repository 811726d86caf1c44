// The exact maximum connected flow under a relay limit, beside the labelling
// method of MaxConnectedFlow (whose augmenting search can stop short of it): the
// largest flow from the source to the sink that is a sum of routes of at most
// relays + 1 lines each, the routes through a line in either direction together
// within the line's capacity for the chosen kinds (LineCapacity).
//
// The model: copies of the network by the number of lines used so far (layer h,
// 0..relays + 1), an arc for every line, direction and layer from a node of layer h
// to a node of layer h + 1; the flow kept at every node of every layer but the
// source's and the sink's; the arcs of a line over all layers and both directions
// within its capacity; the flow into the sink at any layer made largest. When the
// relays allow any route (relays + 1 at least the nodes reachable less one) the
// layers are left out and the model is the plain maximum flow. Solved by GLPK's
// simplex method (its value confirmed in rational arithmetic when the model is not
// too large) and, for the whole numbers of channels, by its branch and bound
// within the bounds below. No screen, no files.
#pragma once
#include <cstdint>
#include <string>

#include "network/netalgo.h"
#include "network/netdb.h"

namespace network {

// The model is built only up to this many arcs: GLPK with its presolver takes
// about a kilobyte an arc (420 MB were measured at some 360 000), so this keeps a
// solve within some 350 MB. A network of 1 000 nodes and 5 000 lines makes some 50
// arcs with 3 relays and 1 600 with 5, the layers being cut to the nodes that lie
// on a route short enough; only many relays on a long network come near it.
constexpr int kExactArcs = 300'000;
// The simplex method stops after this many seconds: the user waits for the answer.
constexpr int kExactLpSeconds = 60;
// Branch and bound is tried on models of at most this many arcs: GLPK keeps the
// changed bounds of every open subproblem beside the model, and on a larger model
// a few re-solved subproblems would use up the time below, so that the search
// would only repeat the flow found from the split one and its bound.
constexpr int kExactIntegralArcs = 100'000;
// Branch and bound stops after this many seconds: the command prints its answer
// to a user who waits for it, and what is not proven by then is reported with the
// best flow found and the bound, which is already most of the answer.
constexpr int kExactIntegralSeconds = 10;
// The simplex method's value is confirmed in rational arithmetic (glp_exact, from
// the basis found) for models of at most this many arcs; its cost grows with the
// size of the basis (some 3 s at 115 000 arcs, a tenth of a second at 35 000), and
// past this the floating-point value of the simplex method is reported.
constexpr int kExactRationalArcs = 200'000;

struct ExactLimits {
  int arcs = kExactArcs;
  int lpSeconds = kExactLpSeconds;
  int integralArcs = kExactIntegralArcs;
  int integralSeconds = kExactIntegralSeconds;  // 0: stop at once (nothing proven by search)
  int rationalArcs = kExactRationalArcs;
};

enum class IntegralOutcome {
  kProven,       // IntegralValue is the largest flow in whole channels
  kNotProven,    // the search ran out of time: BestFound and UpperBound
  kNotAttempted  // the model has more arcs than the search is tried on
};

struct ExactFlowResult {
  // false: no value; TooLarge, LpTimedOut, GlpkFault or else GLPK found no optimum
  // (Failure says what it said).
  bool solved = false;
  bool TooLarge = false;    // the model would have more arcs than the limit
  bool LpTimedOut = false;  // the simplex method ran out of time
  bool GlpkFault = false;   // GLPK failed inside (out of memory, say); Failure: its reason
  double LpValue = 0;       // the largest flow when channels may be split
  bool LpRational = false;  // LpValue confirmed in rational arithmetic
  IntegralOutcome Integral = IntegralOutcome::kNotAttempted;
  int64_t IntegralValue = 0;  // kProven
  int64_t BestFound = 0;      // kNotProven: the largest flow in whole channels found
  int64_t UpperBound = 0;     // kNotProven: no flow in whole channels exceeds it
  int Arcs = 0, Rows = 0;     // the model's size
  bool Layered = true;        // false: the relays limit nothing, the plain maximum flow
  std::string Failure;
};

// The exact values for the flow from source to sink (two different nodes of db)
// over routes of at most relays + 1 lines with the chosen kinds. GLPK's messages are
// kept off the terminal; a fault inside GLPK ends the solve, not the process. The
// database is not changed.
ExactFlowResult ExactConnectedFlow(const NetDatabase& db, const NetNode* source, const NetNode* sink, int64_t relays,
                                   const FlowKinds& kinds, const ExactLimits& limits = {});

}  // namespace network
