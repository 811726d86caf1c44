// The solve directive's work on files: SIMPL.ISX from the source data, the
// solve-and-cut loop with its log, and the results file.
#include "lp/lp_solve.h"

#include <algorithm>
#include <cmath>

#include "lp/simplex/certify.h"
#include "lp/simplex/work_lock.h"

namespace lp {

namespace {

using simplex::kIntegralityTolerance;
using simplex::RoundAway;

// Removes the simplex files on every way out of a solve (and on signals). S.ISX is
// left alone by a problem without integer variables, which never makes it, and
// when anything by that name was there before (such a file may be the user's own,
// even the source being solved); neither is removed unless it is a regular file: a
// link by either name is the user's.
class SimplexFilesGuard {
 public:
  // Made right before SIMPL.ISX: both files are noted in the lock, for a run that
  // takes it over should this one be killed.
  explicit SimplexFilesGuard(bool integer)
      : cutFileOurs_(integer && files::KindOf(kCutFile) == files::EntryKind::None) {
    simplex::NoteWorkFile(kSimplexFile);
    files::RegisterTemp(kSimplexFile);
    if (cutFileOurs_) {
      simplex::NoteWorkFile(kCutFile);
      files::RegisterTemp(kCutFile);
    }
  }
  ~SimplexFilesGuard() {
    for (const char* name : {kSimplexFile, kCutFile}) {
      if (name == kCutFile && !cutFileOurs_) continue;
      try {
        if (files::KindOf(name) == files::EntryKind::Regular) files::Remove(name);
      } catch (const files::FileError&) {
        // Nothing more can be done about a file that cannot be removed.
      }
      files::UnregisterTemp(name);  // only now: a signal meanwhile removes it
    }
  }
  SimplexFilesGuard(const SimplexFilesGuard&) = delete;
  SimplexFilesGuard& operator=(const SimplexFilesGuard&) = delete;

 private:
  const bool cutFileOurs_;
};

// The original rows of a solve (the simplex file as first built), to check every
// solution against: A x = b with x >= 0 over the problem's columns (slack and
// surplus columns included), and L = c0 + c x.
class OriginalRows {
 public:
  explicit OriginalRows(const std::string& file) {
    simplex::SimplexReader in(file);
    M_ = in.M();
    NT_ = in.NT();
    cols_.assign(static_cast<size_t>(NT_) + 1, {});
    std::vector<double> col(static_cast<size_t>(M_) + 3, 0.0);
    for (int j = 0; j <= NT_; ++j) {
      in.ReadColumn(j, M_, col);
      for (int h = 1; h <= M_ + 1; ++h)
        if (col[h] != 0) cols_[j].push_back({h, col[h]});
      objective_.push_back(col[M_ + 1]);
    }
  }

  // The objective row: -c_j for j = 1..NT, c0 at index 0.
  const std::vector<double>& Objective() const { return objective_; }

  // Whether the run's point with its integer variables rounded (within
  // kIntegralityTolerance, as the results write them) satisfies the problem's own
  // rows: in the suite's edition the source-data inequalities over the structural
  // columns 1..N (the slacks recomputed from the point), "<=" for rows 1..Mm and
  // ">=" for the others; in the standalone edition the equations over every column.
  // Each row within kRoundingNoise of its largest term |a_kj x_j| (and |b_k|).
  // And whether it is then the optimum (see below).
  bool RoundedPointIsTheOptimum(const simplex::SimplexRun& run, const SourceCounts& c, Edition ed) const {
    return RoundedPoint(run, c, ed, true);
  }
  // Whether the point so rounded keeps the rows (an approximate result writes its
  // integer variables rounded only then).
  bool RoundedPointHolds(const simplex::SimplexRun& run, const SourceCounts& c, Edition ed) const {
    return RoundedPoint(run, c, ed, false);
  }

  bool RoundedPoint(const simplex::SimplexRun& run, const SourceCounts& c, Edition ed, bool optimum) const {
    const bool suite = ed == Edition::Suite;
    const int last = suite ? c.N : NT_;
    std::vector<long double> sum(static_cast<size_t>(M_) + 2, 0.0L), largest(static_cast<size_t>(M_) + 2, 0.0L);
    for (int j = 1; j <= last && j <= NT_; ++j) {
      double x = run.ColumnValue(j);
      if (std::find(c.SI.begin(), c.SI.end(), j) != c.SI.end()) x = RoundAway(x);
      if (x == 0) continue;
      for (const auto& [h, a] : cols_[j]) {
        const long double t = static_cast<long double>(a) * x;
        sum[h] += t;
        largest[h] = std::max(largest[h], std::fabs(t));
      }
    }
    for (const auto& [h, a] : cols_[0]) {
      sum[h] -= a;
      largest[h] = std::max(largest[h], static_cast<long double>(std::fabs(a)));
    }
    // Row M+1 holds -c (and c0 in column 0): its sum is -(c0 + c x), over the
    // structural columns (the slacks have no cost).
    for (int h = 1; h <= M_; ++h) {
      const long double tol = kRoundingNoise * largest[h];
      const bool holds = !suite ? std::fabs(sum[h]) <= tol : h <= c.Mm ? sum[h] <= tol : sum[h] >= -tol;
      if (!holds) return false;
    }
    if (!optimum) return true;
    // The relaxation's L bounds every integer point (a cut keeps them all): the point
    // is the optimum when its L reaches that bound up to rounding noise or, where
    // every L of an integer point is an integer (all variables integer, c and c0
    // integers), the largest integer below it.
    const long double Lp = -sum[M_ + 1], Lr = run.L();
    const long double noise = kRoundingNoise * std::max(1.0L, std::fabs(Lr));
    if (Lp >= Lr - noise) return true;
    bool integralL = static_cast<int>(c.SI.size()) >= (suite ? c.N : NT_);
    for (int j = 0; j <= NT_ && integralL; ++j)
      integralL = objective_[j] == std::floor(objective_[j]) && std::fabs(objective_[j]) < 1e15;
    return integralL && Lp >= std::floor(Lr + noise) - noise;
  }

  // Whether the run's solution satisfies every row within a relative
  // kSolutionTolerance, and its L is c0 + c x within the same.
  bool Hold(const simplex::SimplexRun& run) const {
    std::vector<double> sum(static_cast<size_t>(M_) + 2, 0.0), size(static_cast<size_t>(M_) + 2, 0.0);
    for (int j = 1; j <= NT_; ++j) {
      const double x = run.ColumnValue(j);
      if (x == 0) continue;
      if (x < -kSolutionTolerance * (1 + std::fabs(x))) return false;
      for (const auto& [h, a] : cols_[j]) {
        sum[h] += a * x;
        size[h] += std::fabs(a * x);
      }
    }
    for (const auto& [h, a] : cols_[0]) {
      sum[h] -= a;
      size[h] += std::fabs(a);
    }
    for (int h = 1; h <= M_; ++h)
      if (!(std::fabs(sum[h]) <= kSolutionTolerance * (1 + size[h]))) return false;
    // Row M+1 holds -c (and c0 in column 0): L + sum = 0.
    const double L = run.L();
    return std::fabs(L + sum[M_ + 1]) <= kSolutionTolerance * (1 + size[M_ + 1] + std::fabs(L));
  }

 private:
  int M_ = 0, NT_ = 0;
  std::vector<std::vector<std::pair<int, double>>> cols_;
  std::vector<double> objective_;
};

}  // namespace

// An element line "I J A" (free-form, anything after A ignored) with 1 <= I <=
// M + 1, 0 <= J <= N, J not below the previous line's and A a finite number, not
// negative on a constraint's right-hand side (the solve starts from a basis of
// artificial variables, one per row at the value of its right-hand side); blank
// lines pass. The line is read by the simplex file's own reader, so a line taken
// here is read there with the same numbers.
std::string ElementLineRefusal(const std::string& text, int M, int N, int& prevJ) {
  static const std::string kBadElement = "неверный элемент <I,J,A>";
  const simplex::ElementText e = simplex::ReadElementText(text);
  if (e.kind == simplex::ElementText::Empty) return {};
  if (e.kind != simplex::ElementText::Element) return kBadElement;
  if (e.i < 1 || e.i > M + 1 || e.j < 0 || e.j > N || e.j < prevJ) return kBadElement;
  // A read 0 is a written 0 only when ValReal takes its text (1E-400 reads as 0 too).
  if (!std::isfinite(e.a) || !files::InFileRange(e.a) || (e.a == 0 && files::OutOfFileRange(e.aText)))
    return files::RangeRefusal(e.aText);
  if (e.j == 0 && e.i <= M && e.a < 0) return kBadElement;
  prevJ = static_cast<int>(e.j);
  return {};
}

SourceCounts ReadCounts(files::TextReader& in, Edition ed, bool withSI) {
  SourceCounts c;
  if (ed == Edition::Suite) {
    c.Mm = in.ReadInt();
    c.Mb = in.ReadInt();
  } else {
    c.Mm = in.ReadInt();
  }
  c.N = in.ReadInt();
  c.NI = in.ReadInt();
  in.SkipLine();
  if (c.Mm < 0 || c.Mb < 0 || c.M() < 1 || c.N < 1 || c.NI < 0 || c.NI > c.N)
    throw files::FormatError(in.Name(), in.Line(), "неверные количества ограничений или переменных");
  if (withSI)
    for (int k = 0; k < c.NI; ++k) {
      const int line = in.Line();
      const int si = in.ReadIntLn();
      // Any other number would make a slack or surplus variable integer.
      if (si < 1 || si > c.N) throw files::FormatError(in.Name(), line, "номер целочисленной переменной вне 1..N");
      c.SI.push_back(si);
    }
  return c;
}

std::string WorkFileInTheWay(bool integer) {
  if (files::KindOf(kSimplexFile) != files::EntryKind::None) return kSimplexFile;
  if (integer && files::KindOf(kCutFile) != files::EntryKind::None) return kCutFile;
  return {};
}

SolveReport SolveLP(const std::string& baseName, Edition ed, const SolveHooks& hooks) {
  SolveReport rep;
  const bool suite = ed == Edition::Suite;
  // Each name is resolved once and that file used throughout; the messages name the
  // files as the program spells them.
  rep.source = files::Resolve(baseName + ".ISX");
  files::TextReader src;
  {
    std::string text;
    files::ReadWhole(rep.source, text, files::kLpSourceMax);
    src = files::TextReader::FromString(std::move(text), baseName + ".ISX");
  }
  rep.counts = ReadCounts(src, ed);
  const files::WorkLock lock = simplex::LockWorkFiles();
  if (const std::string work = WorkFileInTheWay(rep.counts.NI > 0); !work.empty())
    throw files::FileError("create", work, "Рабочий файл решения \"" + work + "\" уже есть в каталоге.");
  // Every output is looked at before anything is written, so that a refused solve
  // changes no file.
  const std::string rezName = files::Resolve(baseName + ".REZ");
  files::CheckWritable(rezName);
  files::CheckTempFree(kResultsTemp);
  const std::string logName = rep.counts.NI > 0 ? files::Resolve(kIterationLog) : std::string();
  if (!logName.empty()) files::CheckWritable(logName);
  SimplexFilesGuard guard(rep.counts.NI > 0);  // made after the checks: it removes only what this solve makes
  {
    const SourceCounts& c = rep.counts;
    files::TextWriter out;
    out.Create(kSimplexFile);  // a new file: whatever is by that name now is not written through
    const int M = c.M();
    out.WriteLine(std::to_string(M));
    out.WriteLine(std::to_string(suite ? c.N + M : c.N));
    // The element lines are copied unchanged; each is checked here so that a
    // fault is reported against the source file, not the simplex file.
    int prevJ = 0;
    while (!src.Eof()) {
      const int line = src.Line();
      const std::string text = src.ReadLine();
      if (const std::string why = ElementLineRefusal(text, M, c.N, prevJ); !why.empty())
        throw files::FormatError(src.Name(), line, why);
      out.WriteLine(text);
    }
    if (suite) {
      for (int k = 1; k <= c.Mm; ++k) out.WriteLine(files::Int(k, 3) + " " + files::Int(c.N + k, 3) + "   1");
      for (int k = c.Mm + 1; k <= M; ++k) out.WriteLine(files::Int(k, 3) + " " + files::Int(c.N + k, 3) + "  -1");
    }
    out.Close();
  }
  const SourceCounts& c = rep.counts;
  const int M = c.M();
  const int N0 = suite ? c.N + M : c.N;
  const bool integer = c.NI > 0;

  const OriginalRows original(kSimplexFile);
  simplex::SimplexRun run(Capacity(ed));
  run.pivotLimit = hooks.pivotLimit;
  simplex::CutProblem cut;
  cut.MT = M;
  cut.NT = N0;
  cut.N0 = N0;
  cut.integers = c.SI;
  cut.file = kSimplexFile;
  cut.temp = kCutFile;

  // The ranges need the problem's own rows of the solve they describe: the cut
  // keeps them beside the file from here on (it would load the same rows itself).
  if (hooks.sensitivity) cut.state = simplex::ProblemRows(kSimplexFile, M, N0);
  std::shared_ptr<simplex::CutState> soundRows;

  files::TextWriter log;
  if (integer) log.Open(logName);
  rep.maxRows = M;
  // The last solve whose solution passed every check, kept with its basis for the
  // results when a later one cannot be trusted.
  simplex::SimplexRun sound(Capacity(ed));
  bool haveSound = false;
  const simplex::SimplexRun* result = &run;
  int stall = 0;
  double bestL = 0;
  simplex::SimplexProblem solved;  // the problem of the last solve, its verdict checked against it
  for (;;) {
    ++rep.KI;
    rep.maxRows = std::max(rep.maxRows, cut.MT);
    if (integer && hooks.onSolveStart) hooks.onSolveStart(rep.KI, cut.MT, cut.NT);
    // After a cut a key ends even a long solve: the last sound solution stands.
    run.interrupt = haveSound ? hooks.keyWaiting : std::function<bool()>{};
    solved = simplex::ReadSimplexProblem(kSimplexFile, run.capacity);
    rep.status = simplex::CertifiedSolve(run, solved, c.SI, simplex::kEps);
    if (integer) {
      log.WriteLine("KI=" + std::to_string(rep.KI) + "   MT=" + std::to_string(run.M) +
                    "   NT=" + std::to_string(run.NT));
      for (int k = 1; k <= run.M + 2; ++k)
        log.WriteLine("  " + files::Exp17(run.Basis[k]) + "   " + files::Exp17(run.value[k]));
      log.WriteLine();
      log.Flush();  // the record of a finished solve is in the file whatever follows
    }
    if (run.interrupted) {
      rep.interrupted = true;
      result = &sound;
      break;
    }
    if (haveSound) {
      // A cut only takes points away: L cannot rise, the problem cannot become
      // unbounded, and an infeasible verdict needs its certificate. The tolerance
      // for L is the solver's own (eps on the reduced costs) relative to L's size.
      const double L0 = sound.L();
      const bool holds = rep.status == simplex::kOptimal && run.L() <= L0 + kSolutionTolerance * (1 + std::fabs(L0)) &&
                         original.Hold(run);
      if (!holds) {
        if (rep.status == simplex::kInfeasible && simplex::InfeasibilityHolds(run, cut)) break;
        rep.stop = CutStop::PrecisionLost;
        rep.interrupted = true;
        result = &sound;
        break;
      }
      // A stall: no new lowest L for a while (a cycle of cuts dropped and made
      // again moves L up and down without ever going lower).
      if (run.L() < bestL - kStallProgress * (1 + std::fabs(bestL))) {
        bestL = run.L();
        stall = 0;
      } else {
        ++stall;
      }
    }
    rep.interrupted = hooks.keyWaiting && hooks.keyWaiting();
    if (rep.status != simplex::kOptimal || !integer || rep.interrupted) break;
    // Integral within 0.01 is the optimum only when the point, rounded so, keeps the
    // problem's rows; else every integer variable not exactly integral is fractional.
    // Each solve is judged afresh: a cut that made the point sound again ends the loop.
    cut.exactIntegrality = false;
    if (!simplex::NeedsCut(run, cut)) {
      if (original.RoundedPointIsTheOptimum(run, c, ed)) break;
      cut.exactIntegrality = true;
      if (!simplex::NeedsCut(run, cut)) {
        // Nothing left to cut on, yet the point breaks a row: not an optimum.
        rep.stop = CutStop::PrecisionLost;
        rep.interrupted = true;
        break;
      }
    }
    if (rep.KI >= hooks.maxSolves || stall >= hooks.stallSolves) {
      rep.stop = rep.KI >= hooks.maxSolves ? CutStop::SolveLimit : CutStop::Stalled;
      rep.interrupted = true;
      break;
    }
    if (!haveSound) bestL = run.L();
    sound = run;
    soundRows = cut.state;  // a cut makes new rows and leaves these as they are
    haveSound = true;
    const int added = simplex::GomoryCut(run, cut);
    if (added == simplex::kCutAdded) continue;
    if (added == simplex::kCapacityFull) {
      if (hooks.onCapacityFull) hooks.onCapacityFull();
      rep.interrupted = true;
    } else if (added == simplex::kPrecisionLost) {
      // The solution itself passed its checks; the basis cannot carry a cut.
      rep.stop = CutStop::PrecisionLost;
      rep.interrupted = true;
    }
    break;
  }
  if (integer) log.Close();
  if (result == &sound) rep.status = sound.status;
  // An unbounded relaxation makes the integer problem unbounded only when it has
  // an integer point; without one known the integer problem is not decided.
  if (integer && result == &run && rep.status == simplex::kUnbounded && !simplex::IntegerPointFound(run, solved, c.SI))
    rep.status = run.status = kIntegerUndecided;
  if (hooks.sensitivity && result->status == simplex::kOptimal) {
    const std::shared_ptr<simplex::CutState>& rows = result == &sound ? soundRows : cut.state;
    simplex::Sensitivity s;
    if (rows && simplex::ComputeSensitivity(*result, *rows, c.N, s)) {
      rep.rangeCuts = static_cast<int>(s.rows.size()) - 1 - M;
      rep.ranges = std::move(s);
    }
  }

  // Through a temporary file: a failed write leaves the older results as they were.
  files::TempFile rez(kResultsTemp);
  // An approximate result writes its integer variables rounded within 0.01 only
  // where the point so rounded keeps the rows.
  const bool roundable =
      result->status != simplex::kOptimal || !rep.interrupted || original.RoundedPointHolds(*result, c, ed);
  for (const std::string& line : ResultLines(*result, c, ed, rep.interrupted, &original.Objective(), &rep.L,
                                             roundable ? kIntegralityTolerance : 0.0))
    rez.Out().WriteLine(line);
  rez.Commit(rezName, true);
  return rep;
}

std::vector<std::string> ResultLines(const simplex::SimplexRun& run, const SourceCounts& c, Edition ed,
                                     bool interrupted, const std::vector<double>* objective, double* reportedL,
                                     double integerTolerance) {
  std::vector<std::string> lines;
  const std::string head = files::Int(-1, 10) + "  " + std::to_string(run.status);
  if (run.status == simplex::kInfeasible) {
    lines.push_back(head + "  (условия противоречивы)");
    return lines;
  }
  if (run.status == simplex::kUnbounded) {
    lines.push_back(head + "  (линейная форма не ограничена)");
    return lines;
  }
  if (run.status == kIntegerUndecided) {
    lines.push_back(head + "  (решение не найдено: непрерывная задача не ограничена)");
    return lines;
  }
  if (run.status != simplex::kOptimal) {
    lines.push_back(head + "  (решение не найдено: вычисления потеряли точность)");
    return lines;
  }
  lines.push_back(head + "  (получено " + (interrupted ? "приближенное " : "оптимальное ") + "решение)");

  // The final basis sorted by basic-variable number; an integer variable's value
  // is written rounded, a continuous one's (and L) only where it is an integer up
  // to rounding noise.
  const int MT = run.M;
  std::vector<int> basis(run.Basis.begin(), run.Basis.begin() + MT + 2);
  std::vector<double> value(run.value.begin(), run.value.begin() + MT + 2);
  for (bool swapped = true; swapped;) {
    swapped = false;
    for (int h = 1; h < MT; ++h) {
      if (basis[h] > basis[h + 1]) {
        std::swap(basis[h], basis[h + 1]);
        std::swap(value[h], value[h + 1]);
        swapped = true;
      }
    }
  }
  const std::vector<double> raw = value;
  for (int h = 1; h <= MT + 1; ++h)
    if (simplex::IntegralUpToNoise(value[h])) value[h] = RoundAway(value[h]);

  const std::string pad(11, ' ');
  const int M = c.M();
  const int NX = ed == Edition::Suite ? c.N + M : c.N;
  std::vector<std::string> xs;
  long double Lx = objective && !objective->empty() ? (*objective)[0] : 0.0L;
  for (int i = 1; i <= NX; ++i) {
    std::string line = files::Int(i, 10) + "  X[" + std::to_string(i);
    int row = 0;
    for (int h = 1; h <= MT; ++h)
      if (basis[h] == i) {
        row = h;
        break;
      }
    double x = 0;  // the value L is made of: integer variables rounded, the others unsnapped
    if (row == 0) {
      line += "]= 0";
    } else if (std::find(c.SI.begin(), c.SI.end(), i) != c.SI.end() &&
               (!interrupted || std::fabs(value[row] - RoundAway(value[row])) <= integerTolerance)) {
      x = RoundAway(value[row]);
      line += "]= " + std::to_string(static_cast<long long>(x));
    } else {
      x = raw[row];
      line += "]=" + files::Exp17(value[row]);
    }
    if (objective && i < static_cast<int>(objective->size())) Lx -= static_cast<long double>((*objective)[i]) * x;
    xs.push_back(line);
  }
  double L = value[MT + 1];
  if (objective && c.NI > 0 && !interrupted) {
    // The integral optimum: its value is that of its integer variables as written
    // (rounded), not of the unrounded basis.
    L = static_cast<double>(Lx);
    if (simplex::IntegralUpToNoise(L)) L = RoundAway(L);
  }
  lines.push_back(pad + (interrupted ? "Приближенное " : "Оптимальное ") + "значение линейной формы:");
  if (reportedL) *reportedL = L;
  lines.push_back(files::Int(0, 10) + "  L=" + files::Exp17(L));
  lines.push_back(pad + (interrupted ? "Приближенные " : "Оптимальные ") + "значения переменных " + "прямой задачи:");
  lines.insert(lines.end(), xs.begin(), xs.end());
  lines.push_back(pad + "Оптимальные значения переменных " + "двойственной задачи:");
  for (int k = 1; k <= M; ++k)
    lines.push_back(files::Int(NX + k, 10) + "  Y[" + std::to_string(k) + "]=" + files::Exp17(run.inverse[MT + 1][k]));
  return lines;
}

}  // namespace lp
