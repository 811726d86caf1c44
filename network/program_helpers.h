// What the network program's dialogue files share besides NetProgram itself: the
// program's colour pairs and the outcome names.
// Internal to the program's files.
#pragma once
#include "kit/kit.h"

namespace network {

using namespace kit::colour;
using kit::kAbandon;
using kit::kGoOn;
using kit::kRetry;

// The program's own colour pairs, besides the kit's roles.
constexpr Pair kRefusal{kWhite, kRed};          // an absent node, an empty list, a refused value
constexpr Pair kAnswer{kYellow, kBlue};         // the answer lines (" NF= ", " NUZ= ") and outcomes
constexpr Pair kLastValue{kBlack, kLightGrey};  // the last value entered, on row 23
constexpr int kEnterBlinking = kLightMagenta + kBlink;

}  // namespace network
