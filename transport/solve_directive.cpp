// Directive 3 on the screen: the questions, then the solve of solve_task.cpp told
// through the screen's rows, refusals and prompts, and the chains drawn when asked.
#include <string>

#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/solve_task.h"
#include "transport/transport_program.h"

namespace transport {

namespace colour = kit::colour;

namespace {

// Shown twice by Solve: before the questions and again before the closing lines.
constexpr std::string_view kHeading = " Исполняется директива 3 - решение транспортной задачи при введенных данных";

std::string Int(long n) { return files::Int(n); }

// Numbered choices, one a line: the number in yellow, the text in white.
void SayChoices(kit::Kit& k, std::initializer_list<std::pair<std::string_view, std::string_view>> items) {
  for (const auto& [number, text] : items) {
    k.NextStatusLine();
    k.SayLn({{number, colour::kYellow}, {text, colour::kWhite}});
  }
}

// The first row of the screen of the runs.
void FirstRow(kit::Kit& k, std::string_view text) {
  // The row counter has to be reset with the screen, or the text would go to the row after the
  // last one used.
  crt::ClrScr();
  k.ctx.StatusRow = 0;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put(text);
}

}  // namespace

// The solve told on the screen: the refusals with their prompts, the runs' rows,
// the solvers' steps drawn when the chains are shown.
class TransportProgram::ScreenFront : public SolveFront {
 public:
  // Keeps a reference to the program, so it must not outlive it; SolveTask builds one on the stack
  // for each solve.
  explicit ScreenFront(TransportProgram& p) : p_(p), view_(p.kit_) {}

  // CheckDisplay loops over the program's own M and N, so they must be set before it is asked. A
  // task refused later leaves its sizes there too.
  void SizesRead(int16_t M, int16_t N) override {
    p_.M = M;
    p_.N = N;
  }
  void TooLarge(const std::vector<Oversize>& sizes) override { p_.RefuseSize(sizes); }
  void Unbalanced() override { p_.RefuseBalance(); }
  // The state passed in can be ignored because SolveTask hands state_ itself to the solve, and
  // CheckDisplay reads that.
  bool DisplayAllowed(const SolveState&, bool& visualize) override { return p_.CheckDisplay(visualize); }

  RunView& View() override { return view_; }
  void Started(int criterion) override {
    auto& k = p_.kit_;
    if (criterion == kCombinedCriterion) {
      FirstRow(k, kCombinedStarted);
    } else {
      FirstRow(k, criterion == kByTimeCriterion ? kTimeStarted : kCostStarted);
      // Set after the first row is written, so that the row keeps the prompt colours and what the
      // solver draws starts in the table's.
      k.SetColors(kTableColours);
    }
  }
  void SingleFinished(const SolveState& s, const std::string& outcome, bool visualize) override {
    auto& k = p_.kit_;
    if (visualize) {
      crt::GotoXY(1, 2);
      // Each DelLine pulls the rows below up to row 2, so the cursor need not move: with M=5,
      // eight deletions take the table away and leave row 1.
      for (int n = 0; n < s.M + 3; ++n) crt::DelLine();
      crt::GotoXY(1, 2);
    }
    k.SetColors(colour::kPrompt);
    k.ctx.StatusRow = 1;
    k.NextStatusLine();
    k.PutLn(outcome);
    p_.WaitEnterLine("   Нажмите кл. \"", kBlinkMagenta);
    k.SetCursorMode(1);
  }
  // Rows 1 to 9: each run is told on the next status line and its outcome on the
  // row below.
  void CombinedRunStarted(int, std::string_view started) override {
    auto& k = p_.kit_;
    k.NextStatusLine();
    k.Put(started);
  }
  void CombinedRunFinished(int n, const std::string& outcome) override {
    auto& k = p_.kit_;
    k.SetColors(colour::kPrompt);
    // Run n has its opening line in row 2n and its outcome in row 2n+1: run 2 uses rows 4 and 5.
    // The row is set outright, so it does not depend on where the run left the counter.
    k.ctx.StatusRow = static_cast<int16_t>(2 * n);
    k.NextStatusLine();
    k.Put(outcome);
  }
  void CombinedFinished() override {
    auto& k = p_.kit_;
    k.NextStatusLine();
    k.Put(kCombinedFinished);
    p_.WaitEnterLine("   Нажмите кл. \"", kBlinkMagenta);
    k.SetCursorMode(1);
  }

 private:
  TransportProgram& p_;
  ScreenView view_;
};

// A declined question or confirmation ends the directive before any file is solved. An exception
// from the solve passes through, so the closing lines are not reached.
void TransportProgram::Solve() {
  auto& k = kit_;
  k.DirectiveHeading(kHeading);
  std::string base, name;
  if (!AskTaskFile("   Укажите базовое имя <*> для решения задачи  по исходным данным", " из файла \"<*>.ISX\" ", base,
                   name) ||
      !AskCriterion(name))
    return;
  // Copied because AskRequirement stores its own 0 or 1 in number_.
  const int criterion = number_;
  bool visualize = false;
  if (!AskRequirement(criterion, visualize) || !Confirm(criterion)) return;

  SolveTask(base, criterion, visualize);

  k.DirectiveHeading(kHeading);
  // SolveTask returns nothing; a refusal is known only by the kAbandon that RefuseTask or
  // CheckDisplay left here.
  if (k.ctx.DialogState != kit::kGoOn) return;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put(kTaskSolved);
  k.NextStatusLine();
  k.Alternate({kResultsBefore, ResultsName(base), kResultsAfter}, colour::kWhite, colour::kKeyName);
  k.SetColors(colour::kWhite, colour::kRed);
  WaitEnterLine("   Нажмите кл. \"", kBlinkYellow);
  k.SetCursorMode(1);
}

// Rows 6 to 11: the criterion 1..3, left in number_.
bool TransportProgram::AskCriterion(const std::string& name) {
  // The accepted range 1 to 3 matches kByTimeCriterion, kByCostCriterion and kCombinedCriterion,
  // so Solve passes the number on unchanged.
  auto& k = kit_;
  const auto ask = [&] {
    k.ctx.StatusRow = 5;
    k.SetColors(colour::kPrompt);
    k.NextStatusLine();
    k.SetCursorMode(1);
    k.SayLn({{"   Решается задача по исходным данным из  файла \"", colour::kWhite},
             {name, colour::kKeyName},
             {"\".", colour::kWhite}});
    k.NextStatusLine();
    k.PutLn("   Задача может быть решена по одному из критериев качества доставки:");
    SayChoices(k, {{"     1", " - минимум времени;"},
                   {"     2", " - минимум стоимости;"},
                   {"     3", " - минимум времени при минимуме стоимости."}});
    k.NextStatusLine();
    k.Alternate({"   Укажите номер критерия и нажмите кл. \"", "Enter", "\": "}, colour::kWhite, colour::kKeyName);
  };
  return k.AskInteger(number_, Question<long>(ask, 1, 3));
}

// Row 7, and for the single criteria rows 8 to 11: whether to show the chains.
bool TransportProgram::AskRequirement(int criterion, bool& visualize) {
  auto& k = kit_;
  auto& c = k.ctx;
  const auto chosen = [&](std::string_view what) {
    c.StatusRow = 6;
    k.SetColors(colour::kPrompt);
    k.NextStatusLine();
    k.SayLn({{"   Задано решение по критерию \"", colour::kWhite}, {what, colour::kKeyName}, {"\".", colour::kWhite}});
  };
  visualize = false;
  // The combined runs switch the display off themselves, so there is nothing to ask.
  if (criterion == 3) {
    chosen("минимум времени при минимуме стоимости");
    return true;
  }
  const auto ask = [&] {
    k.SetCursorMode(1);
    chosen(criterion == 1 ? "минимум времени" : "минимум стоимости");
    k.NextStatusLine();
    k.PutLn("   Задача может быть решена с учетом одного из двух требований:");
    SayChoices(k, {{"     0", " - без визуализации \"улучшающих\" цепочек;"},
                   {"     1", " - c визуализацией \"улучшающих\" цепочек."}});
    k.NextStatusLine();
    k.Alternate({"   Укажите номер требования и нажмите кл \"", "Enter", "\": "}, colour::kWhite, colour::kKeyName);
  };
  // Overwrites the criterion in number_, which is why it comes in as a parameter.
  if (!k.AskInteger(number_, Question<long>(ask, 0, 1))) return false;
  visualize = number_ == 1;
  // The chosen requirement replaces the question's first line in row 8; the rest of the question
  // stays in rows 9 to 11 for Confirm to write over or clear.
  c.StatusRow = 7;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.SetCursorMode(1);
  k.SayLn({{"   Задано требование решения ", colour::kWhite},
           {visualize ? "с визуализацией" : "без визуализации", colour::kKeyName},
           {" \"улучшающих\" цепочек.", colour::kWhite}});
  return true;
}

// The confirmation on the next status line: Y goes on, N or Esc ends the directive.
bool TransportProgram::Confirm(int criterion) {
  auto& k = kit_;
  k.NextStatusLine();
  k.Alternate({"   Подтвердите задание, нажав кл. \"", " Y ", "\", или в противном случае - \"", " N ", "\"."},
              colour::kWhite, kBlinkMagenta);
  k.SetCursorMode(2);
  // Clears what the earlier questions left below the confirmation. For criterion 3 it stands in
  // row 8, so rows 9 to 11 go; otherwise it stands in row 9, so rows 10 and 11 go.
  if (criterion == 3) {
    k.ClearLines(9, 3);
  } else {
    k.ClearLines(10, 2);
  }
  const int key = k.WaitKeys({kKeyY, kKeyy, kKeyN, kKeyn, kbd::kEsc});
  // The state is changed as well as the result, so callers that look only at DialogState also see
  // the directive given up.
  if (key != kKeyY && key != kKeyy) k.ctx.DialogState = kit::kAbandon;
  k.ClearLines(9, 1);
  k.SetCursorMode(1);
  return k.ctx.DialogState == kit::kGoOn;
}

// Enter and Esc end the prompt alike, as the key is not looked at. The cursor is left in mode 2,
// so each caller sets mode 1 afterwards.
void TransportProgram::WaitEnterLine(std::string_view before, int keyFg) {
  auto& k = kit_;
  k.NextStatusLine();
  k.Alternate({before, "Enter", "\"."}, colour::kWhite, keyFg);
  k.SetCursorMode(2);
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
}

// The frame shared by the refusals: row is the row before the first reason, and the prompt follows
// directly under whatever reasons wrote. The callback runs before this returns, so it may capture
// locals by reference.
void TransportProgram::RefuseTask(int16_t row, const std::function<void()>& reasons, int clearRow, int clearCount) {
  auto& k = kit_;
  k.ctx.DialogState = kit::kAbandon;
  k.ctx.StatusRow = row;
  reasons();
  k.SetColors(colour::kPrompt);
  WaitEnterLine("   Решение задачи будет прервано. Нажмите кл. \"", kBlinkMagenta);
  k.ClearLines(clearRow, clearCount);
  k.SetCursorMode(1);
}

// Each size takes two rows: one alone fills rows 20 and 21 with the prompt in 22, while both push
// the prompt down to row 24.
void TransportProgram::RefuseSize(const std::vector<Oversize>& sizes) {
  auto& k = kit_;
  RefuseTask(
      19,
      [&] {
        for (const Oversize& o : sizes) {
          k.SetColors(colour::kError);
          k.NextStatusLine();
          k.SayLn({{kImpossible, colour::kYellow}, {o.what, colour::kWhite}, {o.because, colour::kYellow}});
          k.SetColors(colour::kPrompt);
          k.NextStatusLine();
          k.SayLn({{o.increase, colour::kWhite}, {o.value, colour::kKeyName}, {".", colour::kWhite}});
        }
      },
      21, 4);
}

// The reason stands in row 22 and the prompt in row 23, the two rows cleared afterwards.
void TransportProgram::RefuseBalance() {
  auto& k = kit_;
  RefuseTask(
      21,
      [&k] {
        k.SetColors(colour::kError);
        k.NextStatusLine();
        k.PutLn(std::string(kImpossible) + std::string(kUnbalanced));
      },
      22, 2);
}

// The display asked for: every CT within 0..99 (the table's cells are two digits
// wide) and at most 15 consumers (the table's width), or the user agrees to solve
// without the display.
bool TransportProgram::CheckDisplay(bool& visualize) {
  // A table that fits but holds a value out of range is refused outright; one that is too wide
  // leaves the choice to the user. In the second case CT is not checked, since no table will be
  // drawn.
  auto& k = kit_;
  const SolveState& s = state_;
  if (N <= 15) {
    int bi = 0, bj = 0;
    // Indices start at 1, so bi=0 means nothing found. The inner break leaves only the row, and
    // the test of bi stops the outer loop, so the first bad cell in row order is reported:
    // CT[2,3]=100 gives bi=2, bj=3.
    for (int i = 1; i <= M && !bi; ++i)
      for (int j = 1; j <= N; ++j)
        if (s.CT[i][j] < 0 || s.CT[i][j] > 99) {
          bi = i, bj = j;
          break;
        }
    if (!bi) return true;
    RefuseTask(
        21,
        [&] {
          k.SetColors(colour::kError);
          k.NextStatusLine();
          k.Alternate({"   Визуализация невозможна из-за того, что СТ[", Int(bi), ",", Int(bj),
                       "]=", files::Exp17(s.CT[bi][bj]), ","},
                      colour::kYellow, colour::kWhite);
          k.PutLn();
          k.NextStatusLine();
          k.PutLn(" т.е. параметр доставки не входит в диапазон от 1 до 99.");
        },
        22, 3);
    return false;
  }
  k.ctx.StatusRow = 21;
  k.SetColors(colour::kError);
  k.NextStatusLine();
  k.PutLn("   Визуализация процесса решения невозможна из-за большой размерности задачи.");
  k.NextStatusLine();
  k.SayLn({{"   Если согласны решать задачу без визуализации, то нажмите кл. \"", colour::kYellow},
           {"Y", kBlinkWhite},
           {"\",  в ином", colour::kYellow}});
  k.NextStatusLine();
  k.Alternate({" случае нажмите кл. \"", "N", "\"."}, colour::kYellow, kBlinkWhite);
  const int key = k.WaitKeys({kKeyY, kKeyy, kKeyN, kKeyn, kbd::kEsc});
  const bool yes = key == kKeyY || key == kKeyy;
  if (yes) {
    // Reaches SolveTaskFile through the reference, so the run and SingleFinished both work without
    // a table.
    visualize = false;
  } else {
    k.ctx.DialogState = kit::kAbandon;
  }
  k.ClearLines(22, 3);
  return yes;
}

// The result of SolveTaskFile is dropped because the refusals set DialogState. It starts at kGoOn,
// so a kAbandon found afterwards comes from this solve.
void TransportProgram::SolveTask(const std::string& base, int criterion, bool visualize) {
  kit_.ctx.DialogState = kit::kGoOn;
  ScreenFront front(*this);
  SolveTaskFile(base, criterion, visualize, state_, front);
}

}  // namespace transport
