// A two-person zero-sum game in the strategic-form text format of game-theory
// tools (NFG, version 1). No screen and no file access here: the writer returns
// text, the reader takes it.
//
// The program writes the payoff version with the strategy counts:
//   NFG 1 R "title" { "A" "B" } { M N }
//   <C[1,1] -C[1,1] C[2,1] -C[2,1] ... C[M,1] -C[M,1]>     one line per strategy j of B
//   ...
// every outcome as the pair (payoff of A, payoff of B = -payoff of A), A's
// strategy varying fastest; the reals are the shortest decimals that read back as
// the values of the source-data file.
//
// The reader takes that version, strategy names in place of the counts
// ({ { "a1" ... } { "b1" ... } }), an optional comment after the strategies, and
// the outcome version (a list of outcomes { "name" a, b } and the outcome number of
// every contingency, 0 for the null outcome that pays nothing). Numbers are
// decimals (an exponent allowed) or fractions p/q of integers.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace games {

// A payoff matrix of side A, row order: C[(i-1)*N + j-1].
struct MatrixGame {
  int M = 0, N = 0;
  std::vector<double> C;
};

std::string GameNfg(std::string_view title, const MatrixGame& g);

// Reads a game; false with `error` naming the line and the reason for anything
// the program has no form for: not two players, a game that is not zero-sum (a
// payoff of B other than minus A's), sizes beyond the solve's capacity (at most 38
// strategies of side B, M + N <= 32767), text that does not follow the format.
bool ParseNfg(std::string_view text, MatrixGame& g, std::string& error);

}  // namespace games
