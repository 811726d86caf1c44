// The display of the solvers' steps on the console: the tables of reduced costs
// or of times and amounts, the improving chains and the step prompts.
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/cost_solver.h"
#include "transport/transport_program.h"

namespace transport {

namespace colour = kit::colour;

namespace {

// The colours of the tables: numbers of rows and columns, plain cells, the basic
// amounts, the cells of a chain, the amount that limits a chain, slow cells.
constexpr int kNumbers = colour::kBrown, kPlain = colour::kLightGrey, kAmount = colour::kLightGreen;
constexpr int kChain = colour::kLightBlue, kLimit = colour::kLightRed, kSlow = colour::kMagenta;
constexpr int kEntering = colour::kLightBlue + colour::kBlink;  // the cell that enters the basis

int16_t Abs16(int16_t v) { return static_cast<int16_t>(v < 0 ? -v : v); }

}  // namespace

int ScreenView::PollKey() { return kbd::KeyPressed() ? kbd::ReadKey() : kNoKey; }

// Row 2 the column numbers, five screen columns a cell, and from row 3 a row of
// cells for each source behind its number; `cell` writes cell (i, j).
void ScreenView::Table(const SolveState& s, const std::function<void(int i, int j)>& cell) {
  kit_.SetFg(kNumbers);
  for (int j = 1; j <= s.N; ++j) {
    crt::GotoXY(5 * j, 2);
    kit_.Put(files::Int(j, 2));
  }
  crt::WriteLn();
  for (int i = 1; i <= s.M; ++i) {
    kit_.SetFg(kNumbers);
    crt::GotoXY(1, i + 2);
    kit_.Put(files::Int(i, 2));
    for (int j = 1; j <= s.N; ++j) cell(i, j);
    crt::WriteLn();
  }
}

void ScreenView::CostTable(const SolveState& s, const CostWork& w) {
  Table(s, [&](int i, int j) {
    kit_.SetFg(i == s.EnteringRow && j == s.EnteringCol ? kEntering : kPlain);
    crt::GotoXY(5 * j - 1, i + 2);
    kit_.Put(files::Fixed(w.delta[i][j], 3, 0) + "  ");
  });
  kit_.SetFg(kAmount);
  for (int k = 1; k <= s.M + s.N - 1; ++k) {
    const BasisSlot& sl = w.slot[k];
    crt::GotoXY(5 * Abs16(sl.col) + 2, Abs16(sl.row) + 2);
    kit_.Put(files::Int(sl.amount, 2));
  }
}

// The prompt between chains on row M + 3; returns Enter or Space.
int ScreenView::StepPrompt(const SolveState& s) {
  PromptRow(s, colour::kPrompt);
  kit_.Alternate({"Для прерывания счета нажмите кл. \"", "Пробел", "\", а для продолжения - \"", "Enter", "\"."},
                 colour::kWhite, kBlinkYellow);
  return AwaitKey({kbd::kEnter, kbd::kSpace});
}

int ScreenView::CostChain(const SolveState& s, const CostWork& w) {
  kit_.SetFg(kChain);
  for (int k = 1; k <= s.M + s.N - 1; ++k) {
    if (!w.visit[k]) continue;
    const int i = Abs16(w.slot[k].row), j = Abs16(w.slot[k].col);
    crt::GotoXY(5 * j - 1, i + 2);
    kit_.Put(files::Fixed(w.delta[i][j], 3, 0));
  }
  kit_.SetFg(kLimit);
  const BasisSlot& leave = w.slot[w.leave];
  crt::GotoXY(5 * Abs16(leave.col) + 2, Abs16(leave.row) + 2);
  kit_.Put(files::Int(w.theta, 2));
  return StepPrompt(s);
}

void ScreenView::TimeTable(const SolveState& s) {
  Table(s, [&](int i, int j) {
    if (i == s.EnteringRow && j == s.EnteringCol) {
      kit_.SetFg(kEntering);
    } else {
      kit_.SetFg(s.CT[i][j] >= s.T ? kSlow : kPlain);
    }
    crt::GotoXY(5 * j, i + 2);
    kit_.Put(files::Fixed(s.CT[i][j], 2, 0));
    if (s.X[i][j] > 0) {
      kit_.SetFg(kAmount);
      kit_.Put(files::Int(s.X[i][j], 2));
    }
  });
  kit_.ctx.StatusRow = static_cast<int16_t>(s.M + 3);
  kit_.SetColors(colour::kBlack, colour::kLightGrey);
  kit_.NextStatusLine();
  kit_.Alternate({"Нижняя граница оценки времени доставки равна  ", files::Fixed(s.LowerBound, 0, 0), "."},
                 colour::kBlack, colour::kLightRed + colour::kBlink);
  kit_.SetColors(kTableColours);
}

void ScreenView::Highlight(const SolveState& s, int row, int col) {
  kit_.SetFg(kChain);
  crt::GotoXY(5 * col, row + 2);
  kit_.Put(files::Fixed(s.CT[row][col], 2, 0));
}

void ScreenView::Restore(const SolveState& s, int row, int col) {
  if (row < 1 || col < 1) return;  // the node never highlighted a cell
  kit_.SetFg(kPlain);
  crt::GotoXY(5 * col, row + 2);
  kit_.Put(files::Fixed(s.CT[row][col], 2, 0));
}

int ScreenView::ChainClosed(const SolveState& s, int row, int col) {
  kit_.SetFg(kLimit);
  crt::GotoXY(5 * col + 2, row + 2);
  kit_.Put(files::Int(s.X[row][col], 2));
  return StepPrompt(s);
}

void ScreenView::ClearBottleneck(const SolveState&, int row, int col) {
  kit_.SetFg(kPlain);
  crt::GotoXY(5 * col + 2, row + 2);
  kit_.Put("  ");
}

int ScreenView::EndPrompt(const SolveState& s) {
  PromptRow(s, colour::kPrompt);
  kit_.Alternate({"Решение задачи ", "завершено. "}, colour::kWhite, kBlinkWhite);
  kit_.Alternate({"Нажмите кл.\"", "Enter", "\"."}, colour::kWhite, kBlinkYellow);
  return AwaitKey({kbd::kEnter});
}

void ScreenView::StopMessage(const SolveState& s) {
  PromptRow(s, {colour::kWhite, colour::kRed});
  kit_.Alternate({"Решение ", "прервано директивно. "}, colour::kWhite, kBlinkWhite);
  kit_.Alternate({"Нажмите кл. \"", "Enter", "\"."}, colour::kWhite, kBlinkYellow);
  AwaitKey({kbd::kEnter});
}

// The prompts of a run stand on row M + 3, below the table, with the cursor off.
void ScreenView::PromptRow(const SolveState& s, kit::colour::Pair colours) {
  kit_.SetColors(colours);
  kit_.ctx.StatusRow = static_cast<int16_t>(s.M + 2);
  kit_.NextStatusLine();
  kit_.SetCursorMode(2);
}

// Waits for one of `keys`, then the cursor and the table's colours come back.
int ScreenView::AwaitKey(std::initializer_list<int> keys) {
  const int key = kit_.WaitKeys(keys);
  kit_.SetCursorMode(1);
  kit_.SetColors(kTableColours);
  return key;
}

}  // namespace transport
