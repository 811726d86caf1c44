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

// sorvata2 export games: the matrix of <base>.isx, read and checked as the solve
// reads it, written as the strategic-form game text <base>.nfg (games/nfg.h).
// Prints "Записан файл <base>.nfg". Returns a kit::BatchStatus (a
// files::FileError is left to the caller).
int ExportGameBatch(kit::Batch& batch, const std::string& base);

// sorvata2 import games: the game text `file` read into <base>.isx, which is
// replaced only when `replace` is set. Returns a kit::BatchStatus.
int ImportGameBatch(kit::Batch& batch, const std::string& file, const std::string& base, bool replace);

}  // namespace games
