// The matrix-game program's state and directives: 1 primary input of a payoff
// matrix, 2 its control and correction element by element, 3 the solution through
// linear programming, 4 the file viewer; 0 leaves.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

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
// there is no optimum) and returns what it wrote. "SIMPL.ISX" is made afresh and
// removed on every way out; one already there (the user's, a link) is a
// files::FileError and is left as it is.
LpOutcome SolveGameLP(const std::string& base, const GameUnits* units = nullptr);

// Solves the M x N game in C (the values of its file: the elements in row order,
// then anything that followed them, all taking part in the shift) through the LP
// files "duelplan.isx", "duelplan.rez" and "SIMPL.ISX", none of which is left
// behind, holding the directory's working-files lock (simplex::LockWorkFiles)
// throughout. False when no optimum was found; files::FileError when another solve
// holds the lock or a working file is already there.
bool SolveMatrixGame(int M, int N, const std::vector<double>& C, GameSolution& out);

// Directive 3, the same from the screen and from the command line, on base + ".isx"
// (a file its question let through):
// - the base name or a file in the directory that the working files would
//   overwrite: the refusal, "" when there is none;
std::string WorkingFileRefusal(const std::string& base);
// - the matrix read (a files::FormatError when the file does not hold numbers);
GameSource ReadGameFile(const std::string& base);
// - a matrix the solve cannot take (no sizes, too few elements, too many
//   strategies): the refusal, "" when there is none;
std::string SizeRefusal(const std::string& base, const GameSource& src);
// - the game solved into base + ".rez"; false when no optimum was found, and then
//   no results file is written.
bool SolveGameInto(const std::string& base, const GameSource& src);

// The directive's outcome texts.
inline constexpr std::string_view kSolvedText = "   Решение задачи закончено.";
inline constexpr std::string_view kResultsLead = "   Результаты решения записаны в файл ";
inline constexpr std::string_view kNoOptimumText = "Оптимальное решение не найдено; файл результатов не записан.";

}  // namespace games
