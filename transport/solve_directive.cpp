// Directive 3: the questions, the checks of the task against the solvers' limits,
// and the runs by criterion with the results file.
#include <cstdlib>

#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/cost_solver.h"
#include "transport/time_solver.h"
#include "transport/transport_program.h"

namespace transport {

namespace {
std::string Num(long n) { return files::Int(n); }
constexpr int kKeyY = 'Y', kKeyy = 'y', kKeyN = 'N', kKeyn = 'n';
}  // namespace

void TransportProgram::Solve() {
  auto& k = kit_;
  auto& c = k.ctx;
  auto heading = [&] {
    k.ShowBanner();
    k.SetColors(4, 2);
    k.NextStatusLine();
    k.PutLn(" Исполняется директива 3 - решение транспортной задачи при введенных данных");
  };
  heading();

  std::string base, name;
  AskTaskFile("   Укажите базовое имя <*> для решения задачи  по исходным данным", " из файла \"<*>.ISX\" ", base,
              name);

  int criterion = 0;
  if (c.DialogState == 0) do {
      c.StatusRow = 5;
      k.SetColors(15, 1);
      k.NextStatusLine();
      k.SetCursorMode(1);
      k.Put("   Решается задача по исходным данным из  файла \"");
      k.SetFg(13);
      k.Put(name);
      k.SetFg(15);
      k.PutLn("\".");
      k.NextStatusLine();
      k.PutLn("   Задача может быть решена по одному из критериев качества доставки:");
      static const char* const kCriteria[][2] = {{"     1", " - минимум времени;"},
                                                 {"     2", " - минимум стоимости;"},
                                                 {"     3", " - минимум времени при минимуме стоимости."}};
      for (const auto& item : kCriteria) {
        k.NextStatusLine();
        k.SetFg(14);
        k.Put(item[0]);
        k.SetFg(15);
        k.PutLn(item[1]);
      }
      k.NextStatusLine();
      k.Put("   Укажите номер критерия и нажмите кл. \"");
      k.SetFg(13);
      k.Put("Enter");
      k.SetFg(15);
      k.Put("\": ");
      k.SetFg(13);
      k.ReadInteger(number_);
      k.CheckInput();
      if (c.DialogState == 0 && (number_ < 1 || number_ > 3)) k.FormatError();
      if (c.DialogState != 0) k.ClearLines(22, 3);
    } while (c.DialogState == 1);
  if (c.DialogState != 0) return;
  criterion = number_;

  bool visualize = false;
  if (criterion == 3) {
    c.StatusRow = 6;
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.Put("   Задано решение по критерию \"");
    k.SetFg(13);
    k.Put("минимум времени при минимуме стоимости");
    k.SetFg(15);
    k.PutLn("\".");
  } else {
    do {
      c.StatusRow = 6;
      k.SetColors(15, 1);
      k.NextStatusLine();
      k.SetCursorMode(1);
      k.Put("   Задано решение по критерию \"");
      k.SetFg(13);
      k.Put(criterion == 1 ? "минимум времени" : "минимум стоимости");
      k.SetFg(15);
      k.PutLn("\".");
      k.NextStatusLine();
      k.PutLn("   Задача может быть решена с учетом одного из двух требований:");
      k.NextStatusLine();
      k.SetFg(14);
      k.Put("     0");
      k.SetFg(15);
      k.PutLn(" - без визуализации \"улучшающих\" цепочек;");
      k.NextStatusLine();
      k.SetFg(14);
      k.Put("     1");
      k.SetFg(15);
      k.PutLn(" - c визуализацией \"улучшающих\" цепочек.");
      k.NextStatusLine();
      k.Put("   Укажите номер требования и нажмите кл \"");
      k.SetFg(13);
      k.Put("Enter");
      k.SetFg(15);
      k.Put("\": ");
      k.SetFg(13);
      k.ReadInteger(number_);
      k.CheckInput();
      if (c.DialogState == 0 && (number_ < 0 || number_ > 1)) k.FormatError();
      if (c.DialogState != 0) k.ClearLines(22, 3);
    } while (c.DialogState == 1);
    if (c.DialogState != 0) return;
    visualize = number_ == 1;
    c.StatusRow = 7;
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.SetCursorMode(1);
    k.Put("   Задано требование решения ");
    k.SetFg(13);
    k.Put(visualize ? "с визуализацией" : "без визуализации");
    k.SetFg(15);
    k.PutLn(" \"улучшающих\" цепочек.");
  }

  k.NextStatusLine();
  k.Put("   Подтвердите задание, нажав кл. \"");
  k.SetFg(29);
  k.Put(" Y ");
  k.SetFg(15);
  k.Put("\", или в противном случае - \"");
  k.SetFg(29);
  k.Put(" N ");
  k.SetFg(15);
  k.Put("\".");
  k.SetCursorMode(2);
  if (criterion == 3) {
    k.ClearLines(9, 3);
  } else {
    k.ClearLines(10, 2);
  }
  const int key = k.WaitKeys({kKeyY, kKeyy, kKeyN, kKeyn, kbd::kEsc});
  if (key != kKeyY && key != kKeyy) c.DialogState = -2;
  k.ClearLines(9, 1);
  k.SetCursorMode(1);
  if (c.DialogState != 0) return;

  SolveTask(base, criterion, visualize);

  heading();
  if (c.DialogState != 0) return;
  k.SetColors(15, 1);
  k.NextStatusLine();
  k.Put("   Задача решена.");
  k.NextStatusLine();
  k.Put("   Результаты записаны в файл \"");
  k.SetFg(13);
  k.Put(base + ".rez");
  k.SetFg(15);
  k.Put("\".");
  k.SetColors(15, 4);
  k.NextStatusLine();
  k.Put("   Нажмите кл. \"");
  k.SetFg(30);
  k.Put("Enter");
  k.SetFg(15);
  k.Put("\".");
  k.SetCursorMode(2);
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
  k.SetCursorMode(1);
}

// The last line of a refusal: "   Решение задачи будет прервано. Нажмите кл. "Enter"."
// after `before`, then the wait.
void TransportProgram::RefusalEnter(const char* before) {
  auto& k = kit_;
  k.Put(before);
  k.Put("Нажмите кл. \"");
  k.SetFg(29);
  k.Put("Enter");
  k.SetFg(15);
  k.Put("\".");
  k.SetCursorMode(2);
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
}

void TransportProgram::SolveTask(const std::string& base, int criterion, bool& visualize) {
  auto& k = kit_;
  auto& c = k.ctx;
  SolveState& s = state_;
  ElementReader src(base + ".isx");
  M = src.ReadInt();
  N = src.ReadInt();
  c.DialogState = 0;

  if (M > kMaxM || N > kMaxN) {
    c.DialogState = -2;
    c.StatusRow = 19;
    k.SetColors(14, 4);
    auto refuse = [&](const char* what, const char* letter, const char* maxName, int16_t value) {
      k.SetColors(14, 4);
      k.NextStatusLine();
      k.Put("Решение задачи невозможно из-за ");
      k.SetFg(15);
      k.Put(what);
      k.SetFg(14);
      k.Put(std::string(", так как  ") + letter + "=" + Num(value) + ", а " + maxName + "=" + Num(20) + ".");
      crt::WriteLn();
      k.SetColors(15, 1);
      k.NextStatusLine();
      k.Put(std::string("   Необходимо увеличить ") + maxName + " до ");
      k.SetFg(13);
      k.Put(Num(value));
      k.SetFg(15);
      k.PutLn(".");
    };
    if (M > kMaxM) refuse(" m > M_max", "m", "M_max", M);
    if (N > kMaxN) refuse(" n > N_max", "n", "N_max", N);
    k.NextStatusLine();
    RefusalEnter("   Решение задачи будет прервано. ");
    k.ClearLines(21, 4);
    k.SetCursorMode(1);
    return;
  }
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

  // The sums are taken in full, so totals above 32767 cannot wrap into a false balance.
  long balance = 0;
  for (int i = 1; i <= M; ++i) balance += s.SavedA[i];
  for (int j = 1; j <= N; ++j) balance -= s.SavedB[j];
  if (balance != 0) {
    c.DialogState = -2;
    c.StatusRow = 21;
    k.SetColors(14, 4);
    k.NextStatusLine();
    k.PutLn("Решение задачи невозможно из-за несбалансированности ресурсов и потребностей.");
    k.SetColors(15, 1);
    k.NextStatusLine();
    RefusalEnter("   Решение задачи будет прервано. ");
    k.ClearLines(22, 2);
    k.SetCursorMode(1);
  }

  if (c.DialogState == 0 && criterion != 3 && visualize) {
    if (N <= 15) {
      int bi = 0, bj = 0;
      for (int i = 1; i <= M && !bi; ++i)
        for (int j = 1; j <= N; ++j)
          if (s.CT[i][j] < 0 || s.CT[i][j] > 99) {
            bi = i, bj = j;
            break;
          }
      if (bi) {
        c.DialogState = -2;
        c.StatusRow = 21;
        k.SetColors(14, 4);
        k.NextStatusLine();
        k.Put("   Визуализация невозможна из-за того, что СТ[");
        k.SetFg(15);
        k.Put(Num(bi));
        k.SetFg(14);
        k.Put(",");
        k.SetFg(15);
        k.Put(Num(bj));
        k.SetFg(14);
        k.Put("]=");
        k.SetFg(15);
        k.Put(files::Exp17(s.CT[bi][bj]));
        k.SetFg(14);
        k.PutLn(",");
        k.NextStatusLine();
        k.PutLn(" т.е. параметр доставки не входит в диапазон от 1 до 99.");
        k.SetColors(15, 1);
        k.NextStatusLine();
        RefusalEnter("   Решение задачи будет прервано. ");
        k.ClearLines(22, 3);
        k.SetCursorMode(1);
      }
    } else {
      c.StatusRow = 21;
      k.SetColors(14, 4);
      k.NextStatusLine();
      k.PutLn("   Визуализация процесса решения невозможна из-за большой размерности задачи.");
      k.NextStatusLine();
      k.Put("   Если согласны решать задачу без визуализации, то нажмите кл. \"");
      k.SetFg(31);
      k.Put("Y");
      k.SetFg(14);
      k.PutLn("\",  в ином");
      k.NextStatusLine();
      k.Put(" случае нажмите кл. \"");
      k.SetFg(31);
      k.Put("N");
      k.SetFg(14);
      k.Put("\".");
      const int key = k.WaitKeys({kKeyY, kKeyy, kKeyN, kKeyn, kbd::kEsc});
      if (key == kKeyY || key == kKeyy) {
        visualize = false;
      } else {
        c.DialogState = -2;
      }
      k.ClearLines(22, 3);
    }
  }
  if (c.DialogState != 0) return;

  if (criterion != 2) TimeLowerBound(s);
  // The plans go into a temporary file beside the results file, which takes its name
  // only once every plan is written: a full disk or another failure leaves the older
  // results as they were (or none, where there were none). Beside it, so that the
  // replacing rename stays within one directory.
  const std::string results = base + ".rez";
  const size_t slash = results.rfind('/');
  files::TempFile temp(slash == std::string::npos ? std::string("prom") : results.substr(0, slash + 1) + "prom");
  files::TextWriter& rez = temp.Out();
  auto prepare = [&](bool show) {
    s.PrepareRun();
    s.Visualize = show;
  };
  if (criterion == 1 || criterion == 2) {
    crt::ClrScr();
    c.StatusRow = 0;
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.Put(criterion == 1 ? "Начато решение задачи по критерию времени."
                         : "Начато решение задачи по критерию стоимости.");
    rez.WriteLine(criterion == 1 ? "План перевозок по критерию времени:" : "План перевозок по критерию стоимости:");
    k.SetColors(7, 0);
    prepare(visualize);
    if (criterion == 1) {
      TimeReport(rez);
      ClosingLines("по критерию времени.", visualize);
    } else {
      CostReport(rez);
      ClosingLines("по критерию стоимости.", visualize);
    }
  } else {
    auto outcome = [&](int16_t row, const char* text) {
      k.SetColors(15, 1);
      c.StatusRow = row;
      k.NextStatusLine();
      k.Put(s.RunState == -1 ? std::string("Решение задачи было прервано директивно.")
                             : std::string("Окончено решение задачи ") + text);
    };
    crt::ClrScr();
    c.StatusRow = 0;
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.Put("Начато решение задачи по комбинированному критерию.");
    rez.WriteLine("Планы перевозок при использовании комбинированного критерия:");
    rez.WriteLine("1). План перевозок по критерию стоимости:");
    k.NextStatusLine();
    k.Put("Начато решение задачи по критерию стоимости.");
    prepare(false);
    CostReport(rez);
    outcome(2, "по критерию стоимости.");

    rez.WriteLine("2). План перевозок по критерию времени:");
    k.NextStatusLine();
    k.Put("Начато решение задачи по критерию времени.");
    prepare(false);
    TimeReport(rez);
    outcome(4, "по критерию времени.");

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
    rez.WriteLine("3). План перевозок по критерию времени при минимизации стоимости:");
    k.NextStatusLine();
    k.Put("Начато решение задачи по критерию стоимости.");
    prepare(false);
    CostReport(rez);
    outcome(6, "по критерию стоимости.");
    k.NextStatusLine();
    k.Put("Окончено решение задачи по комбинированному критерию.");
    k.NextStatusLine();
    k.Put("   Нажмите кл. \"");
    k.SetFg(29);
    k.Put("Enter");
    k.SetFg(15);
    k.Put("\".");
    k.SetCursorMode(2);
    k.WaitKeys({kbd::kEnter, kbd::kEsc});
    k.SetCursorMode(1);
  }
  temp.Commit(results, true);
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
        rez.WriteLine(files::Int(i, 5) + files::Int(j, 5) + " " + files::Int(s.X[i][j], 4) + " " +
                      files::Fixed(s.CT[i][j], 4, 0));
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
        rez.WriteLine(files::Int(i, 5) + files::Int(j, 5) + " " + files::Int(s.X[i][j], 4) + " " +
                      files::Fixed(s.CT[i][j], 4, 0) + " " + files::Fixed(product, 6, 0));
        total += product;
      }
  rez.WriteLine("        C_min=" + files::Fixed(total * s.RunState, 3, 2));
  s.T = total;
}

void TransportProgram::ClosingLines(const char* criterionText, bool visualize) {
  auto& k = kit_;
  if (visualize) {
    crt::GotoXY(1, 2);
    for (int n = 0; n < M + 3; ++n) crt::DelLine();
    crt::GotoXY(1, 2);
  }
  k.SetColors(15, 1);
  k.ctx.StatusRow = 1;
  k.NextStatusLine();
  if (state_.RunState == -1) {
    k.PutLn("Решение задачи было прервано директивно.");
  } else {
    k.PutLn(std::string("Окончено решение задачи ") + criterionText);
  }
  k.NextStatusLine();
  k.Put("   Нажмите кл. \"");
  k.SetFg(29);
  k.Put("Enter");
  k.SetFg(15);
  k.Put("\".");
  k.SetCursorMode(2);
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
  k.SetCursorMode(1);
}

}  // namespace transport
