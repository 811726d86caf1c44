// The solve of directive 3, shared by the dialogue and the command line: reading
// and checking the task, the runs by criterion and the results file.
#include "transport/solve_task.h"

#include "kit/batch.h"
#include "transport/cost_solver.h"
#include "transport/element_reader.h"
#include "transport/time_solver.h"

namespace transport {

namespace {

// A plan line's first columns: I, J, X and the cell's parameter.
std::string PlanLine(const SolveState& s, int i, int j) {
  return files::Int(i, 5) + files::Int(j, 5) + " " + files::Int(s.X[i][j], 4) + " " + files::Fixed(s.CT[i][j], 4, 0);
}

// The combined criterion: the cheapest plan, the fastest plan, then the cheapest
// among the fastest.
void WriteCombined(SolveState& s, SolveFront& front, files::TextWriter& rez) {
  front.Started(kCombinedCriterion);
  rez.WriteLine("Планы перевозок при использовании комбинированного критерия:");
  const auto run = [&](int n, const char* title, bool byTime) {
    rez.WriteLine(title);
    front.CombinedRunStarted(n, byTime ? kTimeStarted : kCostStarted);
    s.PrepareRun();
    s.Visualize = false;
    if (byTime) {
      TimeReport(s, front.View(), rez);
    } else {
      CostReport(s, front.View(), rez);
    }
    front.CombinedRunFinished(n, Outcome(s, byTime ? kByTimeText : kByCostText));
  };
  run(1, "1). План перевозок по критерию стоимости:", false);
  run(2, "2). План перевозок по критерию времени:", true);

  // Cells slower than the time plan's T_max are weighed with T_max * M * N, so
  // the cheapest plan under these costs keeps the least delivery time: moving
  // goods onto a slow cell along a chain of the M x N table saves less than that
  // weight. A T_max of 0 would make the slow cells free; then every plan within
  // it costs 0, and any positive weight keeps the slow cells out: M * N.
  const double Tt = s.T;
  const double slowWeight = Tt > 0 ? Tt * s.M * s.N : static_cast<double>(s.M) * s.N;
  for (int i = 1; i <= s.M; ++i)
    for (int j = 1; j <= s.N; ++j)
      if (s.CT[i][j] > Tt) s.CT[i][j] = slowWeight;
  run(3, "3). План перевозок по критерию времени при минимизации стоимости:", false);
  front.CombinedFinished();
}

}  // namespace

std::string Outcome(const SolveState& s, std::string_view criterionText) {
  return s.RunState == -1 ? std::string("Решение задачи было прервано директивно.")
                          : "Окончено решение задачи " + std::string(criterionText);
}

std::string OversizeRefusal(const Oversize& o) {
  return std::string(kImpossible) + o.what + o.because + " " + std::string(kit::Trimmed(o.increase + o.value + "."));
}

std::vector<Oversize> Oversizes(int M, int N) {
  std::vector<Oversize> sizes;
  const auto over = [&](std::string_view letter, std::string_view maxName, int value, int limit) {
    if (value <= limit) return;
    const std::string l(letter), max(maxName);
    sizes.push_back(
        {.what = " " + l + " > " + max,
         .because = ", так как  " + l + "=" + files::Int(value) + ", а " + max + "=" + files::Int(limit) + ".",
         .increase = "   Необходимо увеличить " + max + " до ",
         .value = files::Int(value)});
  };
  over("m", "M_max", M, kMaxM);
  over("n", "N_max", N, kMaxN);
  return sizes;
}

bool Balanced(const SolveState& s) {
  long balance = 0;
  for (int i = 1; i <= s.M; ++i) balance += s.SavedA[i];
  for (int j = 1; j <= s.N; ++j) balance -= s.SavedB[j];
  return balance == 0;
}

void ReadTask(ElementReader& src, const std::string& name, int16_t M, int16_t N, SolveState& s) {
  if (M < 1 || N < 1) {
    // A hand-made file with no sources or no consumers holds no task.
    throw files::FormatError(name, 0, "количества источников и потребителей должны быть больше 0");
  }
  s = SolveState{};
  s.M = M;
  s.N = N;
  for (int i = 1; i <= M; ++i) s.SavedA[i] = src.ReadInt();
  for (int j = 1; j <= N; ++j) s.SavedB[j] = src.ReadInt();
  for (int i = 1; i <= M; ++i)
    for (int j = 1; j <= N; ++j) s.CT[i][j] = src.ReadReal();
  for (int i = 1; i <= M; ++i)
    if (s.SavedA[i] < 1) throw files::FormatError(name, 0, "ресурсы A[i] должны быть больше 0");
  for (int j = 1; j <= N; ++j)
    if (s.SavedB[j] < 1) throw files::FormatError(name, 0, "потребности B[j] должны быть больше 0");
  s.PrepareRun();
}

bool SolveTaskFile(const std::string& base, int criterion, bool visualize, SolveState& s, SolveFront& front) {
  const std::string name = base + ".isx";
  ElementReader src(name);
  const int16_t M = src.ReadInt();
  const int16_t N = src.ReadInt();
  front.SizesRead(M, N);
  if (const std::vector<Oversize> sizes = Oversizes(M, N); !sizes.empty()) {
    front.TooLarge(sizes);
    return false;
  }
  ReadTask(src, name, M, N, s);
  if (!Balanced(s)) {
    front.Unbalanced();
    return false;
  }
  if (criterion != kCombinedCriterion && visualize && !front.DisplayAllowed(s, visualize)) return false;

  if (criterion != kByCostCriterion) TimeLowerBound(s);
  // The plans go into a temporary file beside the results file, which takes its name
  // only once every plan is written: a full disk or another failure leaves the older
  // results as they were (or none, where there were none). Beside it, so that the
  // replacing rename stays within one directory.
  const std::string results = ResultsName(base);
  // A results file that cannot be written is found before the runs, not after them.
  files::CheckWritable(results);
  const size_t slash = results.rfind('/');
  files::TempFile temp(slash == std::string::npos ? std::string("prom") : results.substr(0, slash + 1) + "prom");
  files::TextWriter& rez = temp.Out();
  if (criterion == kCombinedCriterion) {
    WriteCombined(s, front, rez);
  } else {
    const bool byTime = criterion == kByTimeCriterion;
    front.Started(criterion);
    rez.WriteLine(byTime ? "План перевозок по критерию времени:" : "План перевозок по критерию стоимости:");
    s.PrepareRun();
    s.Visualize = visualize;
    if (byTime) {
      TimeReport(s, front.View(), rez);
    } else {
      CostReport(s, front.View(), rez);
    }
    front.SingleFinished(s, Outcome(s, byTime ? kByTimeText : kByCostText), visualize);
  }
  temp.Commit(results, true);
  return true;
}

void TimeReport(SolveState& s, RunView& view, files::TextWriter& rez) {
  rez.WriteLine("    I    J    X    T");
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

void CostReport(SolveState& s, RunView& view, files::TextWriter& rez) {
  rez.WriteLine("    I    J    X    C    X*C");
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

}  // namespace transport
