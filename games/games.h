// The matrix-game program DUELANT: the value of a two-person zero-sum game given
// by its payoff matrix and the optimal mixed strategies of both sides.
#pragma once

namespace games {

// The program's top routine: title screen, then the directive menu until the user
// leaves; the screen is left cleared light grey on black.
void RunGame();

}  // namespace games
