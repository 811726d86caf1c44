// The transport program's state and directives: 1 primary input of a task, 2 its
// control and correction element by element, 3 the solution by one of three
// criteria into a results file, 4 the file viewer; 0 leaves.
#pragma once
#include <cstdint>
#include <string>

#include "kit/kit.h"
#include "transport/element_reader.h"
#include "transport/solve_state.h"

namespace transport {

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
  void Header(const SolveState& s);
  int StepPrompt(const SolveState& s);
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
  // file prompt or the user gives up (DialogState not 0).
  void AskTaskFile(const char* line1, const char* line2, std::string& base, std::string& name);
  void WaitEnter();
  void HelpKeepingState();

  // Directive 1.
  bool AskCount(int16_t& value, const char* label);
  bool AskVector(files::TextWriter& out, bool resources);

  // Directive 2.
  enum class Kind { M, N, A, B, CT, None };
  struct Element {
    Kind kind = Kind::None;
    int i = 0, j = 0;  // index of A or B in i; row and column of CT
  };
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
  void FinishCorrection();

  // Directive 3.
  void SolveTask(const std::string& base, int criterion, bool& visualize);
  void RefusalEnter(const char* before);
  void TimeReport(files::TextWriter& rez);
  void CostReport(files::TextWriter& rez);
  void ClosingLines(const char* criterionText, bool visualize);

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
