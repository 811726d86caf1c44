// The display of the solvers' steps on the console: the tables of reduced costs
// or of times and amounts, the improving chains and the step prompts.
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/cost_solver.h"
#include "transport/transport_program.h"

namespace transport {

namespace {
int16_t Abs16(int16_t v) { return static_cast<int16_t>(v < 0 ? -v : v); }
}  // namespace

int ScreenView::PollKey() { return kbd::KeyPressed() ? kbd::ReadKey() : kNoKey; }

// Row 2: the column numbers, five screen columns a cell.
void ScreenView::Header(const SolveState& s) {
  kit_.SetFg(6);
  for (int j = 1; j <= s.N; ++j) {
    crt::GotoXY(5 * j, 2);
    kit_.Put(files::Int(j, 2));
  }
  crt::WriteLn();
}

void ScreenView::CostTable(const SolveState& s, const CostWork& w) {
  Header(s);
  for (int i = 1; i <= s.M; ++i) {
    kit_.SetFg(6);
    crt::GotoXY(1, i + 2);
    kit_.Put(files::Int(i, 2));
    for (int j = 1; j <= s.N; ++j) {
      kit_.SetFg(i == s.EnteringRow && j == s.EnteringCol ? 137 : 7);
      crt::GotoXY(5 * j - 1, i + 2);
      kit_.Put(files::Fixed(w.delta[i][j], 3, 0) + "  ");
    }
    crt::WriteLn();
  }
  kit_.SetFg(10);
  for (int k = 1; k <= s.M + s.N - 1; ++k) {
    const BasisSlot& sl = w.slot[k];
    crt::GotoXY(5 * Abs16(sl.col) + 2, Abs16(sl.row) + 2);
    kit_.Put(files::Int(sl.amount, 2));
  }
}

// The prompt between chains on row M + 3; returns Enter or Space.
int ScreenView::StepPrompt(const SolveState& s) {
  kit_.SetColors(15, 1);
  kit_.ctx.StatusRow = static_cast<int16_t>(s.M + 2);
  kit_.NextStatusLine();
  kit_.SetCursorMode(2);
  kit_.Put("Для прерывания счета нажмите кл. \"");
  kit_.SetFg(30);
  kit_.Put("Пробел");
  kit_.SetFg(15);
  kit_.Put("\", а для продолжения - \"");
  kit_.SetFg(30);
  kit_.Put("Enter");
  kit_.SetFg(15);
  kit_.Put("\".");
  const int key = kit_.WaitKeys({kbd::kEnter, kbd::kSpace});
  kit_.SetCursorMode(1);
  kit_.SetColors(7, 0);
  return key;
}

int ScreenView::CostChain(const SolveState& s, const CostWork& w) {
  kit_.SetFg(9);
  for (int k = 1; k <= s.M + s.N - 1; ++k) {
    if (!w.visit[k]) continue;
    const int i = Abs16(w.slot[k].row), j = Abs16(w.slot[k].col);
    crt::GotoXY(5 * j - 1, i + 2);
    kit_.Put(files::Fixed(w.delta[i][j], 3, 0));
  }
  kit_.SetFg(12);
  const BasisSlot& leave = w.slot[w.leave];
  crt::GotoXY(5 * Abs16(leave.col) + 2, Abs16(leave.row) + 2);
  kit_.Put(files::Int(w.theta, 2));
  return StepPrompt(s);
}

void ScreenView::TimeTable(const SolveState& s) {
  Header(s);
  for (int i = 1; i <= s.M; ++i) {
    kit_.SetFg(6);
    crt::GotoXY(1, i + 2);
    kit_.Put(files::Int(i, 2));
    for (int j = 1; j <= s.N; ++j) {
      if (i == s.EnteringRow && j == s.EnteringCol) {
        kit_.SetFg(137);
      } else {
        kit_.SetFg(s.CT[i][j] >= s.T ? 5 : 7);
      }
      crt::GotoXY(5 * j, i + 2);
      kit_.Put(files::Fixed(s.CT[i][j], 2, 0));
      if (s.X[i][j] > 0) {
        kit_.SetFg(10);
        kit_.Put(files::Int(s.X[i][j], 2));
      }
    }
    crt::WriteLn();
  }
  kit_.ctx.StatusRow = static_cast<int16_t>(s.M + 3);
  kit_.SetColors(0, 7);
  kit_.NextStatusLine();
  kit_.Put("Нижняя граница оценки времени доставки равна  ");
  kit_.SetFg(28);
  kit_.Put(files::Fixed(s.LowerBound, 0, 0));
  kit_.SetFg(0);
  kit_.Put(".");
  kit_.SetColors(7, 0);
}

void ScreenView::Highlight(const SolveState& s, int row, int col) {
  kit_.SetFg(9);
  crt::GotoXY(5 * col, row + 2);
  kit_.Put(files::Fixed(s.CT[row][col], 2, 0));
}

void ScreenView::Restore(const SolveState& s, int row, int col) {
  if (row < 1 || col < 1) return;  // the node never highlighted a cell
  kit_.SetFg(7);
  crt::GotoXY(5 * col, row + 2);
  kit_.Put(files::Fixed(s.CT[row][col], 2, 0));
}

int ScreenView::ChainClosed(const SolveState& s, int row, int col) {
  kit_.SetFg(12);
  crt::GotoXY(5 * col + 2, row + 2);
  kit_.Put(files::Int(s.X[row][col], 2));
  return StepPrompt(s);
}

void ScreenView::ClearBottleneck(const SolveState&, int row, int col) {
  kit_.SetFg(7);
  crt::GotoXY(5 * col + 2, row + 2);
  kit_.Put("  ");
}

int ScreenView::EndPrompt(const SolveState& s) {
  kit_.SetColors(15, 1);
  kit_.ctx.StatusRow = static_cast<int16_t>(s.M + 2);
  kit_.NextStatusLine();
  kit_.SetCursorMode(2);
  kit_.Put("Решение задачи ");
  kit_.SetFg(31);
  kit_.Put("завершено. ");
  kit_.SetFg(15);
  kit_.Put("Нажмите кл.\"");
  kit_.SetFg(30);
  kit_.Put("Enter");
  kit_.SetFg(15);
  kit_.Put("\".");
  const int key = kit_.WaitKeys({kbd::kEnter});
  kit_.SetCursorMode(1);
  kit_.SetColors(7, 0);
  return key;
}

void ScreenView::StopMessage(const SolveState& s) {
  kit_.SetColors(15, 4);
  kit_.ctx.StatusRow = static_cast<int16_t>(s.M + 2);
  kit_.NextStatusLine();
  kit_.SetCursorMode(2);
  kit_.Put("Решение ");
  kit_.SetFg(31);
  kit_.Put("прервано директивно. ");
  kit_.SetFg(15);
  kit_.Put("Нажмите кл. \"");
  kit_.SetFg(30);
  kit_.Put("Enter");
  kit_.SetFg(15);
  kit_.Put("\".");
  kit_.WaitKeys({kbd::kEnter});
  kit_.SetCursorMode(1);
  kit_.SetColors(7, 0);
}

}  // namespace transport
