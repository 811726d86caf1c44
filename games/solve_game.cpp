// Directive 3: the game in a payoff-matrix file solved as side A's linear program,
// and the program's LP driver around the shared simplex solver.
#include <cmath>

#include "games/game_program.h"
#include "lp/simplex/certify.h"
#include "lp/simplex/simplex.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"

namespace games {

namespace colour = kit::colour;

namespace {

const char* const kLpBase = "duelplan";
const char* const kSimplexFile = "SIMPL.ISX";

// Removes the named working files when the directive ends, however it ends; the
// files it was told about before their creation also go when the process is
// stopped by a signal.
class RemoveOnExit {
 public:
  explicit RemoveOnExit(std::vector<std::string> names) : names_(std::move(names)) {}
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;
  ~RemoveOnExit() {
    for (const auto& n : names_) {
      try {
        files::Remove(n);
      } catch (const files::FileError&) {
        // Nothing more can be done about a working file that will not go away.
      }
    }
    for (const auto& p : registered_) files::UnregisterTemp(p);
  }
  // Called right before `name` is created: the path it gets on the disk is then
  // removed on a signal too.
  void Creating(const std::string& name) {
    const std::string path = files::Resolve(name);
    for (const auto& p : registered_)
      if (p == path) return;
    files::RegisterTemp(path);
    registered_.push_back(path);
  }

 private:
  std::vector<std::string> names_;
  std::vector<std::string> registered_;
};

void WriteLines(const std::string& name, const std::vector<std::string>& lines) {
  files::TextWriter w(name);
  for (const auto& l : lines) w.WriteLine(l);
  w.Close();
}

void WriteWorkingFile(RemoveOnExit& cleanup, const std::string& name, const std::vector<std::string>& lines) {
  cleanup.Creating(name);
  WriteLines(name, lines);
}

}  // namespace

LpOutcome SolveGameLP(const std::string& base) {
  RemoveOnExit cleanup({kSimplexFile});
  LpBasis b;
  {
    files::TextReader in(base + ".ISX", files::kLpSourceMax);
    b.rows = in.ReadInt();
    b.columns = in.ReadInt();
    const int k = in.ReadInt();
    in.SkipLine();
    if (k == b.columns) {
      for (int v = 1; v <= b.columns; ++v) b.integerList.push_back(v);
    } else {
      for (int v = 0; v < k; ++v) b.integerList.push_back(in.ReadIntLn());
    }
    cleanup.Creating(kSimplexFile);
    files::TextWriter s(kSimplexFile);
    s.WriteLine(files::Int(b.rows));
    s.WriteLine(files::Int(b.columns));
    while (!in.Eof()) s.WriteLine(in.ReadLine());
    s.Close();
  }

  simplex::SimplexRun run(simplex::kGameCapacity);
  // The verdict checked against the problem solved (and solved again scaled when
  // it fails): the shifted game's LP may hold numbers of very different sizes.
  b.status = simplex::CertifiedSolve(run, simplex::ReadSimplexProblem(kSimplexFile, run.capacity), b.integerList,
                                     simplex::kEps);
  files::Remove(kSimplexFile);
  if (b.status == simplex::kOptimal) {
    for (int h = 1; h <= b.rows; ++h) {
      b.basis.push_back(run.Basis[h]);
      b.value.push_back(run.value[h]);
      b.objectiveRow.push_back(run.Dual(h));
    }
    b.value.push_back(run.L());
  }
  run.Release();
  LpOutcome o = OutcomeFromBasis(b);
  WriteLines(base + ".REZ", LpResultLines(o));
  return o;
}

bool SolveMatrixGame(int M, int N, const std::vector<double>& C, GameSolution& out) {
  const std::string dataFile = std::string(kLpBase) + ".isx";
  const std::string lpResults = std::string(kLpBase) + ".rez";
  RemoveOnExit cleanup({dataFile, lpResults, kSimplexFile});
  const double d = GameShift(C);
  const double unit = GameScale(M, N, C, d);
  // When the shifted game has the value 0 (a column of smallest elements that are
  // not positive) its LP has no solution; one more unit of shift gives the game a
  // positive value without changing its strategies.
  for (int extra = 0; extra <= 1; ++extra) {
    const double shift = d + extra * unit;
    WriteWorkingFile(cleanup, dataFile, GameLpLines(M, N, C, shift, unit));
    cleanup.Creating(std::string(kLpBase) + ".REZ");  // spelled as the driver creates it
    const LpOutcome o = SolveGameLP(kLpBase);
    files::Remove(dataFile);
    if (o.status == simplex::kOptimal && o.L < 0) {
      out = GameFromLp(o, M, N, shift, unit);
      return true;
    }
  }
  return false;
}

std::string WorkingFileRefusal(const std::string& base) {
  // The working files carry fixed names; a source file of the same name would be
  // overwritten by them and then deleted.
  if (files::NamesFile(base, kLpBase) || files::NamesFile(base, "SIMPL"))
    return "Имя \"" + base + "\" занято рабочими файлами программы.";
  // A file already there under a working file's name (another program's task, a
  // network database) would be overwritten and then deleted by the solve.
  for (const std::string& work :
       {std::string(kLpBase) + ".isx", std::string(kLpBase) + ".rez", std::string(kSimplexFile)}) {
    if (files::Exists(work)) return "Рабочий файл решения \"" + work + "\" уже есть в каталоге: переименуйте его.";
  }
  return {};
}

GameSource ReadGameFile(const std::string& base) {
  files::TextReader in(base + ".isx", files::kGameSourceMax);
  return ReadGameSource(in);
}

std::string SizeRefusal(const std::string& base, const GameSource& src) {
  // The sizes as the program keeps them, 16-bit.
  const int16_t M = static_cast<int16_t>(src.M), N = static_cast<int16_t>(src.N);
  if (M <= 0 || N <= 0) return "В файле \"" + base + ".isx\" нет размеров матрицы M>0 и N>0.";
  const size_t elements = static_cast<size_t>(M) * N;
  if (src.values.size() < elements)
    return "В файле \"" + base + ".isx\" меньше " + files::Int(static_cast<long>(elements)) + " элементов матрицы.";
  if (N > kMaxStrategiesB)
    return "Стратегий стороны В больше " + files::Int(kMaxStrategiesB) + " - такую игру программа решить не может.";
  if (static_cast<long>(M) + N > 32767) return "Слишком много стратегий: M+N должно быть не больше 32767.";
  return {};
}

bool SolveGameInto(const std::string& base, const GameSource& src) {
  GameSolution solution;
  if (!SolveMatrixGame(static_cast<int16_t>(src.M), static_cast<int16_t>(src.N), src.values, solution)) return false;
  // Through a temporary file: a failed write leaves the older results as they were.
  files::TempFile temp("prom");
  for (const auto& l : GameResultLines(solution)) temp.Out().WriteLine(l);
  temp.Commit(base + ".rez", true);
  return true;
}

void GameProgram::SolveGame() {
  auto& k = kit_;
  auto& c = k.ctx;
  k.DirectiveHeading(" Исполняется директива 3 - решение игровой задачи, заданной в матричной форме ");

  std::string name, base;
  if (!k.AskBaseName(
          {.lines = {"   Укажите базовое имя <*> для решения задачи  по исходным данным", " из файла \"<*>.ISX\" "},
           .mode = 2,
           .clearRow = 22,
           .clearCount = 3,
           .base = &base},
          name))
    return;

  if (const std::string why = WorkingFileRefusal(base); !why.empty()) {
    k.ReportFailure(why);
    return;
  }
  const GameSource src = ReadGameFile(base);
  M = static_cast<int16_t>(src.M);
  N = static_cast<int16_t>(src.N);
  if (const std::string why = SizeRefusal(base, src); !why.empty()) {
    k.ReportFailure(why);
    return;
  }
  c.StatusRow = 8;
  k.SetColors(colour::kWhite + colour::kBlink, colour::kBrown);
  k.NextStatusLine();
  k.SetCursorMode(2);
  k.Put("   Идет решение задачи.");

  const bool solved = SolveGameInto(base, src);
  k.ClearLines(9, 1);
  if (!solved) {
    k.ReportFailure(kNoOptimumText);
    return;
  }

  c.StatusRow = 5;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put(kSolvedText);
  k.NextStatusLine();
  k.Say({{kResultsLead, colour::kWhite}, {"\"" + base + ".rez\".", colour::kYellow}});
  k.SetColors(colour::kWhite, colour::kRed);
  k.NextStatusLine();
  k.Say({{"   Нажмите кл. \"", colour::kWhite}, {"Enter", colour::kYellow + colour::kBlink}, {"\".", colour::kWhite}});
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
  k.SetCursorMode(1);
}

}  // namespace games
