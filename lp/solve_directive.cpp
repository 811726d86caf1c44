// Directive 3: the problem of <name>.isx solved, with cuts for integer
// variables, into <name>.rez; the outcome summarised on the screen.
#include <filesystem>
#include <utility>

#include "lp/lp_program.h"
#include "lp/simplex/work_lock.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

using namespace kit::colour;

const char* CutStopText(CutStop stop) {
  switch (stop) {
    case CutStop::PrecisionLost:
      return "   Итерации прерваны: отсечения потеряли точность.";
    case CutStop::Stalled:
      return "   Итерации прерваны: отсечения не меняют значения линейной формы.";
    case CutStop::SolveLimit:
      return "   Итерации прерваны: выполнено предельное число итераций.";
    case CutStop::None:
      break;
  }
  return nullptr;
}

std::pair<const char*, const char*> NoSolutionText(int16_t status) {
  return status == simplex::kStalled ? std::pair{"   Задача не решена - вычисления ", "потеряли точность"}
         : status == kIntegerUndecided ? std::pair{"   Целочисленная задача не решена - непрерывная ", "не ограничена"}
         : status == simplex::kInfeasible ? std::pair{"   Задача решения не имеет - условия ", "противоречивы"}
                                          : std::pair{"   Задача решения не имеет - линейная форма ", "не ограничена"};
}

std::string SolveRefusal(const std::string& fileName, const std::string& base, Edition ed) {
  files::TextReader head(fileName, files::kLpSourceMax);
  const SourceCounts c = ReadCounts(head, ed, false);
  std::string work = WorkFileInTheWay(c.NI > 0);
  if (!work.empty()) {
    // The work file of another solve running in the directory is no file of the
    // user's: that solve is the reason. Looked at again under the lock, which the
    // other solve may have let go meanwhile.
    try {
      const files::WorkLock probe = simplex::LockWorkFiles();
      work = WorkFileInTheWay(c.NI > 0);
    } catch (const files::FileError& e) {
      return " " + std::string(e.what());
    }
  }
  if (!work.empty()) {
    // The work files would overwrite and then delete a file of the same name.
    const std::string typed = std::filesystem::path(fileName).lexically_normal().generic_string();
    return files::SameName(typed, work)
               ? " Имя \"" + base + "\" занято рабочим файлом решения \"" + work + "\"!"
               : " Рабочий файл решения \"" + work + "\" уже есть в каталоге: переименуйте его!";
  }
  if (c.M() > MaxConstraintRows(ed)) {
    // The solver's tables hold a fixed number of rows: a larger problem is
    // refused here rather than run into the capacity end.
    return " Ограничений в задаче " + files::Int(c.M()) + ", а решаться могут задачи не более чем с " +
           files::Int(MaxConstraintRows(ed)) + "!";
  }
  if (ed == Edition::Suite && c.N + c.M() > 32767) {
    // Column numbers are 16-bit, slack and surplus columns included.
    return " Переменных в задаче " + files::Int(c.N) + ", а с дополнительными их может быть не более 32767!";
  }
  return {};
}

void LPProgram::ShowCapacityEnd() {
  k.ctx.StatusRow = 21;
  k.SetColors(kError);
  k.NextStatusLine();
  k.Put("   Увеличение количества ограничений невозможно!");
  k.NextStatusLine();
  k.Put(" Исполнение программы будет прервано.");
  k.NextStatusLine();
  k.Put(" Нажмите кл. \"ENTER\"");
  while (kbd::ReadKey() != kbd::kEnter) {
  }
  k.SetColors(kPrompt);
  throw kbd::ProgramExit{0};
}

void LPProgram::SolveDirectiveLP() {
  auto& ctx = k.ctx;
  k.DirectiveHeading(" Исполняется директива 3 - решение задачи линейного программирования ");
  // A problem that cannot be solved here is refused before anything is written,
  // with the message on row 22 and the correction prompt below it; the name is
  // asked again.
  auto refuse = [&](const std::string& message) {
    ctx.StatusRow = 21;
    k.SetColors(kError);
    k.NextStatusLine();
    k.Put(message);
    ctx.DialogState = kit::kRetry;
    k.RetryPrompt();
  };
  std::string fileName, base;
  do {
    if (!k.AskBaseName(
            {.lines = {"   Укажите базовое имя <*> для решения задачи  по исходным данным", " из файла \"<*>.ISX\" "},
             .mode = 2,
             .clearRow = 22,
             .clearCount = 3},
            fileName))
      return;
    base = fileName.substr(0, fileName.size() - std::string_view(".isx").size());
    if (const std::string why = SolveRefusal(fileName, base, ed); !why.empty()) refuse(why);
  } while (ctx.DialogState == kit::kRetry);
  if (ctx.DialogState != kit::kGoOn) return;

  ctx.StatusRow = 8;
  k.SetColors(kWhite + kBlink, kBrown);
  k.NextStatusLine();
  k.Put("   Идет решение задачи.");
  k.SetCursorMode(2);

  SolveHooks hooks;
  hooks.onSolveStart = [&](int ki, int mt, int nt) {
    ctx.StatusRow = 9;
    k.SetColors(kYellow, kBlue);
    k.NextStatusLine();
    k.Put("Начата " + files::Int(ki) + "-я итерация при МТ=" + files::Int(mt) + " и NT=" + files::Int(nt) + ".");
    k.NextStatusLine();
    k.Put("Для прерывания итераций нажмите кл. \"ПРОБЕЛ\"");
  };
  hooks.keyWaiting = [] { return kbd::KeyPressed(); };
  hooks.onCapacityFull = [&] { ShowCapacityEnd(); };
  hooks.maxSolves = maxSolves;
  hooks.stallSolves = stallSolves;
  hooks.pivotLimit = pivotLimit;
  const SolveReport rep = SolveLP(base, ed, hooks);
  Mm = rep.counts.Mm;
  Mb = rep.counts.Mb;
  N = rep.counts.N;
  NI = rep.counts.NI;
  M = static_cast<int16_t>(rep.counts.M());
  KI = rep.KI;
  maxRows = rep.maxRows;

  k.ClearLines(9, 2);
  ctx.StatusRow = 5;
  if (rep.status == simplex::kOptimal) {
    k.SetColors(kPrompt);
    k.NextStatusLine();
    k.Put("   Решение задачи закончено.");
    if (const char* why = CutStopText(rep.stop)) {
      k.SetColors(kYellow, kBlue);
      k.NextStatusLine();
      k.Put(why);
    }
  } else {
    // No solution: the lead in white, the reason in blinking yellow.
    const auto [lead, verdict] = NoSolutionText(rep.status);
    k.SetColors(kWhite, kRed);
    k.NextStatusLine();
    k.Say({{lead, kWhite}, {verdict, kYellow + kBlink}, {".", kWhite}});
  }
  k.SetColors(kPrompt);
  if (NI > 0) {
    k.NextStatusLine();
    k.Put("   Количество исполненных итераций - " + files::Int(KI) + ".");
    k.NextStatusLine();
    k.Put("   Максимальное количество ограничений - " + files::Int(maxRows) + ".");
  }
  k.NextStatusLine();
  k.Say({{"   Результаты решения записаны в файл ", kWhite}, {"\"" + base + ".rez\".", kKeyName}});
  k.SetColors(kWhite, kRed);
  k.NextStatusLine();
  k.Say({{"   Нажмите кл. \"", kWhite}, {"Enter", kYellow + kBlink}, {"\".", kWhite}});
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
  k.SetCursorMode(1);
}

}  // namespace lp
