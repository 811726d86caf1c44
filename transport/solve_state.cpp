/*
 * Resets the working state before each run, restoring the amounts that the first plan consumes.
 */
#include "transport/solve_state.h"

namespace transport {

void SolveState::PrepareRun() {
  for (int i = 0; i <= kMaxM; ++i)
    for (int j = 0; j <= kMaxN; ++j) X[i][j] = 0;
  for (int i = 0; i <= kMaxM; ++i) A[i] = SavedA[i];
  for (int j = 0; j <= kMaxN; ++j) B[j] = SavedB[j];
  RunState = 0;
}

}  // namespace transport
