// The working state of one solve of a transport task, shared by the cost and the
// time solvers and by the solve directive that prepares and reports each run, and
// the view through which a run shows its steps and polls the keyboard. Arrays are
// 1-based, as the screens and the files number rows and columns.
#pragma once
#include <cstdint>

namespace transport {

constexpr int kMaxM = 20;   // M_max: sources
constexpr int kMaxN = 20;   // N_max: consumers
constexpr int kNoKey = -1;  // PressedKey when no key was waiting
constexpr int kSpaceKey = 32;
constexpr int kEnterKey = 13;

struct SolveState {
  int16_t M = 0, N = 0;
  double CT[kMaxM + 1][kMaxN + 1] = {};
  int16_t A[kMaxM + 1] = {}, B[kMaxN + 1] = {};  // working; the first plan consumes them
  int16_t SavedA[kMaxM + 1] = {}, SavedB[kMaxN + 1] = {};
  int16_t X[kMaxM + 1][kMaxN + 1] = {};
  bool Visualize = false;
  int16_t RunState = 0;  // 0 before a run, 1 finished, -1 stopped by the user
  double T = 0;          // cost: the most negative reduced cost; time: the plan's largest time
  int16_t EnteringRow = 0, EnteringCol = 0;
  double LowerBound = 0;
  int StepKey = '1';        // the last key typed at a step prompt
  int PressedKey = kNoKey;  // a key caught while the run goes on

  // Prepares a run: X := 0, A := SavedA, B := SavedB, RunState := 0.
  void PrepareRun();
};

struct CostWork;
struct ChainNode;

// What a run shows and asks. The solvers call the drawing and prompt members only
// when Visualize is set; PollKey is called after every step whatever Visualize is.
// The default does nothing and reports no key.
class RunView {
 public:
  virtual ~RunView() = default;
  // A key that is waiting, read without waiting for one; kNoKey when none.
  virtual int PollKey() { return kNoKey; }

  // Cost solver: the reduced-cost table with the basic amounts.
  virtual void CostTable(const SolveState&, const CostWork&) {}
  // Cost solver: the chain of the iteration in light blue, theta in light red, and
  // the step prompt; returns the key that ended the prompt (Enter or Space).
  virtual int CostChain(const SolveState&, const CostWork&) { return kEnterKey; }

  // Time solver: the table of times and amounts with the bound line.
  virtual void TimeTable(const SolveState&) {}
  // Time solver: a cell accepted by a search step, and the restore of a node's cell.
  virtual void Highlight(const SolveState&, int row, int col) { (void)row, (void)col; }
  virtual void Restore(const SolveState&, int row, int col) { (void)row, (void)col; }
  // Time solver: a closed chain; the bottleneck amount in light red and the step
  // prompt; returns the key that ended the prompt (Enter or Space).
  virtual int ChainClosed(const SolveState&, int row, int col) {
    (void)row, (void)col;
    return kEnterKey;
  }
  // Time solver: blanks the bottleneck amount after the shift.
  virtual void ClearBottleneck(const SolveState&, int row, int col) { (void)row, (void)col; }

  // Both: the end prompt of an optimal plan (returns the key, Enter) and the
  // message of a run stopped with Space.
  virtual int EndPrompt(const SolveState&) { return kEnterKey; }
  virtual void StopMessage(const SolveState&) {}
};

}  // namespace transport
