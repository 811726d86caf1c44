// The solve directive's work on files: SIMPL.ISX from the source data, the
// solve-and-cut loop with its log, and the results file.
#include "lp/lp_solve.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lp {

namespace {

inline double RoundAway(double a) { return a < 0 ? -std::floor(-a + 0.5) : std::floor(a + 0.5); }

// Removes the simplex files on every way out of a solve (and on signals). S.ISX is
// left alone when it was there before (a problem without integer variables never
// makes it, so such a file may be the user's own, even the source being solved).
class SimplexFilesGuard {
 public:
  SimplexFilesGuard() : cutFileOurs_(!files::Exists(kCutFile)) {
    files::RegisterTemp(files::Resolve(kSimplexFile));
    if (cutFileOurs_) files::RegisterTemp(files::Resolve(kCutFile));
  }
  ~SimplexFilesGuard() {
    for (const char* name : {kSimplexFile, kCutFile}) {
      if (name == kCutFile && !cutFileOurs_) continue;
      const std::string path = files::Resolve(name);
      try {
        files::Remove(name);
      } catch (const files::FileError&) {
        // Nothing more can be done about a file that cannot be removed.
      }
      files::UnregisterTemp(path);
    }
  }
  SimplexFilesGuard(const SimplexFilesGuard&) = delete;
  SimplexFilesGuard& operator=(const SimplexFilesGuard&) = delete;

 private:
  const bool cutFileOurs_;
};

// An element line "I J A" (free-form, anything after A ignored) with 1 <= I <=
// M + 1, 0 <= J <= N, J not below the previous line's and A a finite number, not
// negative on a constraint's right-hand side (the solve starts from a basis of
// artificial variables, one per row at the value of its right-hand side); blank
// lines pass.
bool ElementLineFits(const std::string& text, int M, int N, int& prevJ) {
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  if (*p == '\0' || *p == '\x1a') return true;
  char* end = nullptr;
  const long I = std::strtol(p, &end, 10);
  if (end == p || (*end != ' ' && *end != '\t')) return false;
  p = end;
  const long J = std::strtol(p, &end, 10);
  if (end == p || (*end != ' ' && *end != '\t')) return false;
  p = end;
  const double A = std::strtod(p, &end);
  if (end == p || (*end != '\0' && *end != ' ' && *end != '\t' && *end != '\x1a')) return false;
  if (I < 1 || I > M + 1 || J < 0 || J > N || J < prevJ || !std::isfinite(A)) return false;
  if (J == 0 && I <= M && A < 0) return false;
  prevJ = static_cast<int>(J);
  return true;
}

}  // namespace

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
  if (files::Exists(kSimplexFile)) return kSimplexFile;
  if (integer && files::Exists(kCutFile)) return kCutFile;
  return {};
}

SolveReport SolveLP(const std::string& baseName, Edition ed, const SolveHooks& hooks) {
  SolveReport rep;
  const bool suite = ed == Edition::Suite;
  files::TextReader src(baseName + ".ISX", files::kLpSourceMax);
  rep.counts = ReadCounts(src, ed);
  if (const std::string work = WorkFileInTheWay(rep.counts.NI > 0); !work.empty())
    throw files::FileError("create", work, "Рабочий файл решения \"" + work + "\" уже есть в каталоге.");
  SimplexFilesGuard guard;  // made after the check: it removes only what this solve makes
  {
    const SourceCounts& c = rep.counts;
    files::TextWriter out(kSimplexFile);
    const int M = c.M();
    out.WriteLine(std::to_string(M));
    out.WriteLine(std::to_string(suite ? c.N + M : c.N));
    // The element lines are copied unchanged; each is checked here so that a
    // fault is reported against the source file, not the simplex file.
    int prevJ = 0;
    while (!src.Eof()) {
      const int line = src.Line();
      const std::string text = src.ReadLine();
      if (!ElementLineFits(text, M, c.N, prevJ)) throw files::FormatError(src.Name(), line, "неверный элемент <I,J,A>");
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

  simplex::SimplexRun run(Capacity(ed));
  simplex::CutProblem cut;
  cut.MT = M;
  cut.NT = N0;
  cut.N0 = N0;
  cut.integers = c.SI;
  cut.file = kSimplexFile;
  cut.temp = kCutFile;

  files::TextWriter log;
  if (integer) log.Open(kIterationLog);
  rep.maxRows = M;
  int added = simplex::kNoCut;
  do {
    ++rep.KI;
    rep.maxRows = std::max(rep.maxRows, cut.MT);
    if (integer && hooks.onSolveStart) hooks.onSolveStart(rep.KI, cut.MT, cut.NT);
    rep.status = simplex::SimplexSolve(run, kSimplexFile, simplex::kEps);
    if (integer) {
      log.WriteLine("KI=" + std::to_string(rep.KI) + "   MT=" + std::to_string(run.M) +
                    "   NT=" + std::to_string(run.NT));
      for (int k = 1; k <= run.M + 2; ++k)
        log.WriteLine("  " + files::Exp17(run.Basis[k]) + "   " + files::Exp17(run.value[k]));
      log.WriteLine();
    }
    rep.interrupted = hooks.keyWaiting && hooks.keyWaiting();
    added = simplex::kNoCut;
    if (rep.status == simplex::kOptimal && integer && !rep.interrupted) {
      added = simplex::GomoryCut(run, cut);
      if (added == simplex::kCapacityFull) {
        if (hooks.onCapacityFull) hooks.onCapacityFull();
        rep.interrupted = true;
        added = simplex::kNoCut;
      }
    }
  } while (added == simplex::kCutAdded);
  if (integer) log.Close();

  // Through a temporary file: a failed write leaves the older results as they were.
  files::TempFile rez("prom");
  for (const std::string& line : ResultLines(run, c, ed, rep.interrupted)) rez.Out().WriteLine(line);
  rez.Commit(baseName + ".REZ", true);
  return rep;
}

std::vector<std::string> ResultLines(const simplex::SimplexRun& run, const SourceCounts& c, Edition ed,
                                     bool interrupted) {
  std::vector<std::string> lines;
  const std::string head = files::Int(-1, 10) + "  " + std::to_string(run.status);
  if (run.status == simplex::kInfeasible) {
    lines.push_back(head + "  (условия противоречивы)");
    return lines;
  }
  if (run.status != simplex::kOptimal) {
    lines.push_back(head + "  (линейная форма не ограничена)");
    return lines;
  }
  lines.push_back(head + "  (получено " + (interrupted ? "приближенное " : "оптимальное ") + "решение)");

  // The final basis sorted by basic-variable number, values near integers snapped.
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
  for (int h = 1; h <= MT + 1; ++h)
    if (std::fabs(value[h] - RoundAway(value[h])) <= 0.01) value[h] = RoundAway(value[h]);

  const std::string pad(11, ' ');
  lines.push_back(pad + (interrupted ? "Приближенное " : "Оптимальное ") + "значение линейной формы:");
  lines.push_back(files::Int(0, 10) + "  L=" + files::Exp17(value[MT + 1]));
  lines.push_back(pad + (interrupted ? "Приближенные " : "Оптимальные ") + "значения переменных " + "прямой задачи:");
  const int M = c.M();
  const int NX = ed == Edition::Suite ? c.N + M : c.N;
  for (int i = 1; i <= NX; ++i) {
    std::string line = files::Int(i, 10) + "  X[" + std::to_string(i);
    int row = 0;
    for (int h = 1; h <= MT; ++h)
      if (basis[h] == i) {
        row = h;
        break;
      }
    if (row == 0) {
      line += "]= 0";
    } else if (std::find(c.SI.begin(), c.SI.end(), i) != c.SI.end()) {
      line += "]= " + std::to_string(static_cast<long long>(RoundAway(value[row])));
    } else {
      line += "]=" + files::Exp17(value[row]);
    }
    lines.push_back(line);
  }
  lines.push_back(pad + "Оптимальные значения переменных " + "двойственной задачи:");
  for (int k = 1; k <= M; ++k)
    lines.push_back(files::Int(NX + k, 10) + "  Y[" + std::to_string(k) + "]=" + files::Exp17(run.inverse[MT + 1][k]));
  return lines;
}

}  // namespace lp
