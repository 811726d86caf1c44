// The matrix-game program DUELANT: the value of a two-person zero-sum game given
// by its payoff matrix and the optimal mixed strategies of both sides.
#pragma once
#include <string>

#include "kit/batch.h"

namespace games {

// The program's top routine: title screen, then the directive menu until the user
// leaves; the screen is left cleared light grey on black.
void RunGame();

// The solve of directive 3 from the command line, on <base>.isx in the current
// directory: the files the directive writes, its outcome lines on batch's output,
// its refusals on batch's errors. Returns a kit::BatchStatus (a files::FileError
// is left to the caller).
int SolveGameBatch(kit::Batch& batch, const std::string& base);

}  // namespace games
