// The transport program's state and directives: 1 primary input of a task, 2 its
// control and correction element by element, 3 the solution by one of three
// criteria into a results file, 4 the file viewer; 0 leaves.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kit/kit.h"
#include "transport/element_reader.h"
#include "transport/solve_state.h"
#include "transport/solve_task.h"

namespace transport {

// The blinking key names of the program's prompts, and the answers of its Y/N
// questions.
constexpr int kBlinkMagenta = kit::colour::kLightMagenta + kit::colour::kBlink;
constexpr int kBlinkYellow = kit::colour::kYellow + kit::colour::kBlink;
constexpr int kBlinkWhite = kit::colour::kWhite + kit::colour::kBlink;
constexpr int kKeyY = 'Y', kKeyy = 'y', kKeyN = 'N', kKeyn = 'n';
// The solvers' tables are drawn in light grey on black.
constexpr kit::colour::Pair kTableColours{kit::colour::kLightGrey, kit::colour::kBlack};

// A number question of the program: `ask` writes it before each reading, and after
// an error the rows of the correction prompt, 22 to 24, are cleared.
template <class T>
kit::Kit::NumberQuestion<T> Question(std::function<void()> ask, T lo, T hi) {
  return {.ask = std::move(ask), .lo = lo, .hi = hi, .clearRow = 22, .clearCount = 3};
}

// Draws a solver's steps on the console and polls the keyboard between steps.
class ScreenView : public RunView {
 public:
  explicit ScreenView(kit::Kit& k) : kit_(k) {}
  int PollKey() override;
  void CostTable(const SolveState& s, const CostWork& w) override;
  int CostChain(const SolveState& s, const CostWork& w) override;
  void TimeTable(const SolveState& s) override;
  void Highlight(const SolveState& s, int row, int col) override;
  void Restore(const SolveState& s, int row, int col) override;
  int ChainClosed(const SolveState& s, int row, int col) override;
  void ClearBottleneck(const SolveState& s, int row, int col) override;
  int EndPrompt(const SolveState& s) override;
  void StopMessage(const SolveState& s) override;

 private:
  void Table(const SolveState& s, const std::function<void(int i, int j)>& cell);
  int StepPrompt(const SolveState& s);
  void PromptRow(const SolveState& s, kit::colour::Pair colours);
  int AwaitKey(std::initializer_list<int> keys);
  kit::Kit& kit_;
};

class TransportProgram {
 public:
  TransportProgram();

  void Run();   // the whole program: title screen, menu, screen cleared at the end
  void Menu();  // the directive menu until 0 or Esc

  void PrimaryInput();  // directive 1
  void Correct();       // directive 2
  void Solve();         // directive 3

  kit::Kit& Kit() { return kit_; }
  SolveState& State() { return state_; }
  int16_t M = 0, N = 0;  // the sizes last typed or read

 private:
  void RunDirective(int number);
  // The name of an existing task file, asked on rows 6 and 7 until it passes the
  // file prompt; false when the user gives up.
  bool AskTaskFile(std::string_view line1, std::string_view line2, std::string& base, std::string& name);
  void WaitEnter();
  void HelpKeepingState();

  // Directive 1: each question writes its values to `out` and is true when they
  // were all typed (and a closing prompt answered with Enter).
  bool AskCount(files::TextWriter& out, int16_t& value, std::string_view whose, std::string_view letter);
  bool AskVector(files::TextWriter& out, bool resources);
  bool AskMatrix(files::TextWriter& out);

  // Directive 2.
  enum class Kind { M, N, A, B, CT, None };
  struct Element {
    Kind kind = Kind::None;
    int i = 0, j = 0;  // index of A or B in i; row and column of CT
  };
  static bool IsReal(Kind kind) { return kind == Kind::CT || kind == Kind::None; }
  // An element as the file holds it: an integer, or a real in the exponent format.
  static std::string FileForm(Kind kind, double value);
  long Total() const { return static_cast<long>(M) + N + static_cast<long>(M) * N + 2; }
  Element ElementAt(long r) const;
  bool Valid(long q, double value) const;
  void ShowForm(const Element& e, double value, bool lastWritten);
  void ShowNextOld();
  void WriteNewElement(double value);
  void ShowNewPrompt();
  void ShowLegend();
  void AcceptShown();
  bool TypeNewElement();
  void RefuseOperation(std::string_view reason, std::string_view before, std::string_view key, std::string_view after);
  void FinishCorrection();

  // Directive 3: the questions; the solve itself is SolveTaskFile, told on the
  // screen through a ScreenFront.
  class ScreenFront;
  bool AskCriterion(const std::string& name);
  bool AskRequirement(int criterion, bool& visualize);
  bool Confirm(int criterion);
  void SolveTask(const std::string& base, int criterion, bool visualize);
  // The refusals of the checks, each ending the directive.
  void RefuseSize(const std::vector<Oversize>& sizes);
  void RefuseBalance();
  bool CheckDisplay(bool& visualize);
  // Ends the directive after a check refused the task: `reasons` writes the
  // message from row `row` + 1, the last line asks for Enter, then the rows
  // clearRow.. are cleared.
  void RefuseTask(int16_t row, const std::function<void()>& reasons, int clearRow, int clearCount);
  // "   Нажмите кл. "Enter"." after `before` on the next status line; Enter or Esc
  // goes on.
  void WaitEnterLine(std::string_view before, int keyFg);

  kit::Kit kit_;
  SolveState state_;
  int16_t number_ = 0;  // the integer last typed at the menu or a question

  // Directive 2's walk.
  ElementReader* src_ = nullptr;
  files::TextWriter* out_ = nullptr;
  long readCount_ = 0, writtenCount_ = 0;
  bool sourceDone_ = false;
  double current_ = 0;
  int promptX_ = 1, promptY_ = 1;
};

}  // namespace transport
