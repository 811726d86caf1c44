// The matrix-game program's state and directives: 1 primary input of a payoff
// matrix, 2 its control and correction element by element, 3 the solution through
// linear programming, 4 the file viewer; 0 leaves.
#pragma once
#include <cstdint>
#include <string>

#include "games/game_lp.h"
#include "kit/kit.h"

namespace games {

class ValueLines;

class GameProgram {
 public:
  GameProgram();

  void Run();   // the whole program (RunGame)
  void Menu();  // the directive menu until 0 or Esc

  void PrimaryInputGame();  // directive 1
  void CorrectGame();       // directive 2
  void SolveGame();         // directive 3

  kit::Kit& Kit() { return kit_; }
  int16_t M = 0;  // matrix size of the last file typed or read
  int16_t N = 0;

 private:
  void RunDirective(int number);

  // Directive 1's questions.
  void CountQuestion(const char* text, const char* condition);
  bool AskCount(int16_t& value, const char* prompt);
  bool AskElements(files::TextWriter& out);

  // Directive 2's steps.
  long Total() const { return static_cast<long>(M) * N + 2; }
  void ShowElement(long k, double value, const char* beforeC, bool colouredNumbers);
  void ReadNextValue();
  void WriteNewValue();
  void ReplacementPrompt();
  void ReplacementEntry();
  void EndConfirmation();
  void ShowOperations();

  kit::Kit kit_;
  // Directive 2's state while it runs.
  ValueLines* src_ = nullptr;
  files::TextWriter* out_ = nullptr;
  double shown_ = 0;
  double newValue_ = 0;
  long readCount_ = 0;
  long writtenCount_ = 0;
  bool exhausted_ = false;
};

// The program's LP driver: runs the single-kind LP in base + ".ISX" through the
// solver once (no cuts, no log) via "SIMPL.ISX", writes base + ".REZ" (empty when
// there is no optimum) and returns what it wrote. "SIMPL.ISX" is removed on every
// way out.
LpOutcome SolveGameLP(const std::string& base);

// Solves the M x N game in C (the values of its file: the elements in row order,
// then anything that followed them, all taking part in the shift) through the LP
// files "duelplan.isx", "duelplan.rez" and "SIMPL.ISX", none of which is left
// behind. False when no optimum was found.
bool SolveMatrixGame(int M, int N, const std::vector<double>& C, GameSolution& out);

}  // namespace games
