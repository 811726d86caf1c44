// Directive 3: the game in a payoff-matrix file solved as side A's linear program,
// and the program's LP driver around the shared simplex solver.
#include <cmath>

#include "games/game_program.h"
#include "lp/simplex/certify.h"
#include "lp/simplex/simplex.h"
#include "lp/simplex/work_lock.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"

namespace games {

namespace colour = kit::colour;

namespace {

const char* const kLpBase = "duelplan";
const char* const kSimplexFile = "SIMPL.ISX";

std::string WorkFileThere(const std::string& name) {
  return "Рабочий файл решения \"" + name + "\" уже есть в каталоге: переименуйте его.";
}

// Removes the working files this solve made when it ends, however it ends; they
// also go when the process is stopped by a signal. A file that is already there
// by a working file's name (the user's own, a link) stops the solve before it is
// written, and is never removed.
class RemoveOnExit {
 public:
  RemoveOnExit() = default;
  RemoveOnExit(const RemoveOnExit&) = delete;
  RemoveOnExit& operator=(const RemoveOnExit&) = delete;
  ~RemoveOnExit() {
    // Each stays registered until it is gone, so that a signal meanwhile removes it.
    for (const auto& p : made_) {
      try {
        if (files::KindOf(p) == files::EntryKind::Regular) files::Remove(p);
      } catch (const files::FileError&) {
        // Nothing more can be done about a working file that will not go away.
      }
      files::UnregisterTemp(p);
    }
  }
  // Called right before `name` is created; its path on the disk is then removed
  // on every way out. A file by that name made by this solve may be made again.
  void Creating(const std::string& name) {
    const std::string path = files::Resolve(name);
    for (const auto& p : made_)
      if (p == path) return;
    if (files::KindOf(path) != files::EntryKind::None) throw files::FileError("create", name, WorkFileThere(name));
    simplex::NoteWorkFile(name);
    files::RegisterTemp(path);
    made_.push_back(path);
  }

 private:
  std::vector<std::string> made_;
};

void WriteLines(files::TextWriter& w, const std::vector<std::string>& lines) {
  for (const auto& l : lines) w.WriteLine(l);
  w.Close();
}

void WriteWorkingFile(RemoveOnExit& cleanup, const std::string& name, const std::vector<std::string>& lines) {
  cleanup.Creating(name);
  files::TextWriter w;
  w.Create(name);
  WriteLines(w, lines);
}

}  // namespace

LpOutcome SolveGameLP(const std::string& base, const GameUnits* units) {
  RemoveOnExit cleanup;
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
    files::TextWriter s;
    s.Create(kSimplexFile);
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
  LpOutcome o = OutcomeFromBasis(b, units);
  files::TextWriter rez(base + ".REZ");
  WriteLines(rez, LpResultLines(o));
  return o;
}

bool SolveMatrixGame(int M, int N, const std::vector<double>& C, GameSolution& out) {
  const std::string dataFile = std::string(kLpBase) + ".isx";
  // The directory's working files are this solve's until it ends.
  const files::WorkLock lock = simplex::LockWorkFiles();
  RemoveOnExit cleanup;
  const double d = GameShift(C);
  const double unit = GameScale(M, N, C, d);
  // When the shifted game has the value 0 (a column of smallest elements that are
  // not positive) its LP has no solution; one more unit of shift gives the game a
  // positive value without changing its strategies.
  for (int extra = 0; extra <= 1; ++extra) {
    const double shift = d + extra * unit;
    WriteWorkingFile(cleanup, dataFile, GameLpLines(M, N, C, shift, unit));
    cleanup.Creating(std::string(kLpBase) + ".REZ");  // spelled as the driver creates it
    const GameUnits units{shift, unit};
    const LpOutcome o = SolveGameLP(kLpBase, &units);
    files::Remove(dataFile);
    if (o.status == simplex::kOptimal && o.L < 0) {
      out = GameFromLp(o, M, N, shift, unit);
      KeepValueDigits(out, M, N, C, shift, unit);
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
  const auto inTheWay = [] {
    for (const std::string& work :
         {std::string(kLpBase) + ".isx", std::string(kLpBase) + ".rez", std::string(kSimplexFile)})
      if (files::KindOf(work) != files::EntryKind::None) return work;
    return std::string();
  };
  std::string work = inTheWay();
  if (!work.empty()) {
    // The working files of another solve running in the directory are no files of
    // the user's: that solve is the reason. Looked at again under the lock, which
    // the other solve may have let go meanwhile.
    try {
      const files::WorkLock probe = simplex::LockWorkFiles();
      work = inTheWay();
    } catch (const files::FileError& e) {
      return e.what();
    }
  }
  return work.empty() ? std::string() : WorkFileThere(work);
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
  // The lock is held to the end, the temporary file of the results included.
  const files::WorkLock lock = simplex::LockWorkFiles();
  // Looked at before the working files are written, so that a refusal changes no file.
  const std::string results = files::Resolve(base + ".rez");
  files::CheckWritable(results);
  files::CheckTempFree("prom");
  GameSolution solution;
  if (!SolveMatrixGame(static_cast<int16_t>(src.M), static_cast<int16_t>(src.N), src.values, solution)) return false;
  // Through a temporary file: a failed write leaves the older results as they were.
  files::TempFile temp("prom");
  for (const auto& l : GameResultLines(solution)) temp.Out().WriteLine(l);
  temp.Commit(results, true);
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
