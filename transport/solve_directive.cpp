// Directive 3: the questions, the checks of the task against the solvers' limits,
// and the runs by criterion with the results file.
#include <string>

#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/cost_solver.h"
#include "transport/time_solver.h"
#include "transport/transport_program.h"

namespace transport {

namespace colour = kit::colour;

namespace {

constexpr std::string_view kHeading = " Исполняется директива 3 - решение транспортной задачи при введенных данных";
constexpr const char* kByTime = "по критерию времени.";
constexpr const char* kByCost = "по критерию стоимости.";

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
  crt::ClrScr();
  k.ctx.StatusRow = 0;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put(text);
}

std::string Outcome(const SolveState& s, std::string_view criterionText) {
  return s.RunState == -1 ? std::string("Решение задачи было прервано директивно.")
                          : "Окончено решение задачи " + std::string(criterionText);
}

// A plan line's first columns: I, J, X and the cell's parameter.
std::string PlanLine(const SolveState& s, int i, int j) {
  return files::Int(i, 5) + files::Int(j, 5) + " " + files::Int(s.X[i][j], 4) + " " + files::Fixed(s.CT[i][j], 4, 0);
}

}  // namespace

void TransportProgram::Solve() {
  auto& k = kit_;
  k.DirectiveHeading(kHeading);
  std::string base, name;
  if (!AskTaskFile("   Укажите базовое имя <*> для решения задачи  по исходным данным", " из файла \"<*>.ISX\" ", base,
                   name) ||
      !AskCriterion(name))
    return;
  const int criterion = number_;
  bool visualize = false;
  if (!AskRequirement(criterion, visualize) || !Confirm(criterion)) return;

  SolveTask(base, criterion, visualize);

  k.DirectiveHeading(kHeading);
  if (k.ctx.DialogState != kit::kGoOn) return;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put("   Задача решена.");
  k.NextStatusLine();
  k.Alternate({"   Результаты записаны в файл \"", base + ".rez", "\"."}, colour::kWhite, colour::kKeyName);
  k.SetColors(colour::kWhite, colour::kRed);
  WaitEnterLine("   Нажмите кл. \"", kBlinkYellow);
  k.SetCursorMode(1);
}

// Rows 6 to 11: the criterion 1..3, left in number_.
bool TransportProgram::AskCriterion(const std::string& name) {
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
  if (!k.AskInteger(number_, Question<long>(ask, 0, 1))) return false;
  visualize = number_ == 1;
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
  if (criterion == 3) {
    k.ClearLines(9, 3);
  } else {
    k.ClearLines(10, 2);
  }
  const int key = k.WaitKeys({kKeyY, kKeyy, kKeyN, kKeyn, kbd::kEsc});
  if (key != kKeyY && key != kKeyy) k.ctx.DialogState = kit::kAbandon;
  k.ClearLines(9, 1);
  k.SetCursorMode(1);
  return k.ctx.DialogState == kit::kGoOn;
}

void TransportProgram::WaitEnterLine(std::string_view before, int keyFg) {
  auto& k = kit_;
  k.NextStatusLine();
  k.Alternate({before, "Enter", "\"."}, colour::kWhite, keyFg);
  k.SetCursorMode(2);
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
}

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

bool TransportProgram::CheckSize() {
  if (M <= kMaxM && N <= kMaxN) return true;
  auto& k = kit_;
  RefuseTask(
      19,
      [&] {
        const auto refuse = [&k](std::string_view what, std::string_view letter, std::string_view maxName,
                                 int16_t value, int limit) {
          k.SetColors(colour::kError);
          k.NextStatusLine();
          k.SayLn({{"Решение задачи невозможно из-за ", colour::kYellow},
                   {what, colour::kWhite},
                   {", так как  " + std::string(letter) + "=" + Int(value) + ", а " + std::string(maxName) + "=" +
                        Int(limit) + ".",
                    colour::kYellow}});
          k.SetColors(colour::kPrompt);
          k.NextStatusLine();
          k.SayLn({{"   Необходимо увеличить " + std::string(maxName) + " до ", colour::kWhite},
                   {Int(value), colour::kKeyName},
                   {".", colour::kWhite}});
        };
        if (M > kMaxM) refuse(" m > M_max", "m", "M_max", M, kMaxM);
        if (N > kMaxN) refuse(" n > N_max", "n", "N_max", N, kMaxN);
      },
      21, 4);
  return false;
}

bool TransportProgram::CheckBalance() {
  const SolveState& s = state_;
  // The sums are taken in full, so totals above 32767 cannot wrap into a false balance.
  long balance = 0;
  for (int i = 1; i <= M; ++i) balance += s.SavedA[i];
  for (int j = 1; j <= N; ++j) balance -= s.SavedB[j];
  if (balance == 0) return true;
  auto& k = kit_;
  RefuseTask(
      21,
      [&k] {
        k.SetColors(colour::kError);
        k.NextStatusLine();
        k.PutLn("Решение задачи невозможно из-за несбалансированности ресурсов и потребностей.");
      },
      22, 2);
  return false;
}

// The display asked for: every CT within 0..99 (the table's cells are two digits
// wide) and at most 15 consumers (the table's width), or the user agrees to solve
// without the display.
bool TransportProgram::CheckDisplay(bool& visualize) {
  auto& k = kit_;
  const SolveState& s = state_;
  if (N <= 15) {
    int bi = 0, bj = 0;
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
    visualize = false;
  } else {
    k.ctx.DialogState = kit::kAbandon;
  }
  k.ClearLines(22, 3);
  return yes;
}

void TransportProgram::SolveTask(const std::string& base, int criterion, bool& visualize) {
  auto& k = kit_;
  SolveState& s = state_;
  ElementReader src(base + ".isx");
  M = src.ReadInt();
  N = src.ReadInt();
  k.ctx.DialogState = kit::kGoOn;
  if (!CheckSize()) return;
  if (M < 1 || N < 1) {
    // A hand-made file with no sources or no consumers holds no task.
    throw files::FormatError(base + ".isx", 0, "количества источников и потребителей должны быть больше 0");
  }

  s = SolveState{};
  s.M = M;
  s.N = N;
  for (int i = 1; i <= M; ++i) s.SavedA[i] = src.ReadInt();
  for (int j = 1; j <= N; ++j) s.SavedB[j] = src.ReadInt();
  for (int i = 1; i <= M; ++i)
    for (int j = 1; j <= N; ++j) s.CT[i][j] = src.ReadReal();
  for (int i = 1; i <= M; ++i)
    if (s.SavedA[i] < 1) throw files::FormatError(base + ".isx", 0, "ресурсы A[i] должны быть больше 0");
  for (int j = 1; j <= N; ++j)
    if (s.SavedB[j] < 1) throw files::FormatError(base + ".isx", 0, "потребности B[j] должны быть больше 0");
  s.PrepareRun();
  if (!CheckBalance() || (criterion != 3 && visualize && !CheckDisplay(visualize))) return;

  if (criterion != 2) TimeLowerBound(s);
  // The plans go into a temporary file beside the results file, which takes its name
  // only once every plan is written: a full disk or another failure leaves the older
  // results as they were (or none, where there were none). Beside it, so that the
  // replacing rename stays within one directory.
  const std::string results = base + ".rez";
  const size_t slash = results.rfind('/');
  files::TempFile temp(slash == std::string::npos ? std::string("prom") : results.substr(0, slash + 1) + "prom");
  files::TextWriter& rez = temp.Out();
  if (criterion == 3) {
    WriteCombined(rez);
  } else {
    const bool byTime = criterion == 1;
    FirstRow(k, byTime ? "Начато решение задачи по критерию времени." : "Начато решение задачи по критерию стоимости.");
    rez.WriteLine(byTime ? "План перевозок по критерию времени:" : "План перевозок по критерию стоимости:");
    k.SetColors(kTableColours);
    s.PrepareRun();
    s.Visualize = visualize;
    if (byTime) {
      TimeReport(rez);
    } else {
      CostReport(rez);
    }
    ClosingLines(byTime ? kByTime : kByCost, visualize);
  }
  temp.Commit(results, true);
}

// The combined criterion: the cheapest plan, the fastest plan, then the cheapest
// among the fastest; rows 1 to 9 tell how the runs went.
void TransportProgram::WriteCombined(files::TextWriter& rez) {
  auto& k = kit_;
  SolveState& s = state_;
  FirstRow(k, "Начато решение задачи по комбинированному критерию.");
  rez.WriteLine("Планы перевозок при использовании комбинированного критерия:");
  // Each run is told on the next status line and its outcome on `outcomeRow` + 1.
  const auto run = [&](const char* title, bool byTime, int16_t outcomeRow) {
    rez.WriteLine(title);
    k.NextStatusLine();
    k.Put(byTime ? "Начато решение задачи по критерию времени." : "Начато решение задачи по критерию стоимости.");
    s.PrepareRun();
    s.Visualize = false;
    if (byTime) {
      TimeReport(rez);
    } else {
      CostReport(rez);
    }
    k.SetColors(colour::kPrompt);
    k.ctx.StatusRow = outcomeRow;
    k.NextStatusLine();
    k.Put(Outcome(s, byTime ? kByTime : kByCost));
  };
  run("1). План перевозок по критерию стоимости:", false, 2);
  run("2). План перевозок по критерию времени:", true, 4);

  // Cells slower than the time plan's T_max are weighed with T_max * M * N, so
  // the cheapest plan under these costs keeps the least delivery time: moving
  // goods onto a slow cell along a chain of the M x N table saves less than that
  // weight. A T_max of 0 would make the slow cells free; then every plan within
  // it costs 0, and any positive weight keeps the slow cells out: M * N.
  const double Tt = s.T;
  const double slowWeight = Tt > 0 ? Tt * M * N : static_cast<double>(M) * N;
  for (int i = 1; i <= M; ++i)
    for (int j = 1; j <= N; ++j)
      if (s.CT[i][j] > Tt) s.CT[i][j] = slowWeight;
  run("3). План перевозок по критерию времени при минимизации стоимости:", false, 6);
  k.NextStatusLine();
  k.Put("Окончено решение задачи по комбинированному критерию.");
  WaitEnterLine("   Нажмите кл. \"", kBlinkMagenta);
  k.SetCursorMode(1);
}

void TransportProgram::TimeReport(files::TextWriter& rez) {
  SolveState& s = state_;
  rez.WriteLine("    I    J    X    T");
  ScreenView view(kit_);
  TimeSolve(s, view);
  double tmax = 0;
  for (int i = 1; i <= s.M; ++i)
    for (int j = 1; j <= s.N; ++j)
      if (s.X[i][j] > 0) {
        rez.WriteLine(PlanLine(s, i, j));
        if (s.CT[i][j] > tmax) tmax = s.CT[i][j];
      }
  rez.WriteLine("        T_max=" + files::Fixed(tmax * s.RunState, 3, 2));
  s.T = tmax;
}

void TransportProgram::CostReport(files::TextWriter& rez) {
  SolveState& s = state_;
  rez.WriteLine("    I    J    X    C    X*C");
  ScreenView view(kit_);
  CostSolve(s, view);
  double total = 0;
  for (int i = 1; i <= s.M; ++i)
    for (int j = 1; j <= s.N; ++j)
      if (s.X[i][j] > 0) {
        const double product = s.X[i][j] * s.CT[i][j];
        rez.WriteLine(PlanLine(s, i, j) + " " + files::Fixed(product, 6, 0));
        total += product;
      }
  rez.WriteLine("        C_min=" + files::Fixed(total * s.RunState, 3, 2));
  s.T = total;
}

void TransportProgram::ClosingLines(std::string_view criterionText, bool visualize) {
  auto& k = kit_;
  if (visualize) {
    crt::GotoXY(1, 2);
    for (int n = 0; n < M + 3; ++n) crt::DelLine();
    crt::GotoXY(1, 2);
  }
  k.SetColors(colour::kPrompt);
  k.ctx.StatusRow = 1;
  k.NextStatusLine();
  k.PutLn(Outcome(state_, criterionText));
  WaitEnterLine("   Нажмите кл. \"", kBlinkMagenta);
  k.SetCursorMode(1);
}

}  // namespace transport
