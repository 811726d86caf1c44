// Directive 3: the problem of <name>.isx solved, with cuts for integer
// variables, into <name>.rez; the outcome summarised on the screen.
#include <filesystem>

#include "lp/lp_program.h"
#include "lp/lp_texts.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

void LPProgram::ShowCapacityEnd() {
  k.ctx.StatusRow = 21;
  k.SetColors(14, 4);
  k.NextStatusLine();
  k.Put("   Увеличение количества ограничений невозможно!");
  k.NextStatusLine();
  k.Put(" Исполнение программы будет прервано.");
  k.NextStatusLine();
  k.Put(" Нажмите кл. \"ENTER\"");
  while (kbd::ReadKey() != kbd::kEnter) {
  }
  k.SetColors(15, 1);
  throw kbd::ProgramExit{0};
}

void LPProgram::SolveDirectiveLP() {
  auto& ctx = k.ctx;
  Texts t(k);
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.Put(" Исполняется директива 3 - решение задачи линейного программирования ");
  std::string base;
  do {
    ctx.StatusRow = 5;
    k.SetColors(15, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put("   Укажите базовое имя <*> для решения задачи  по исходным данным");
    k.NextStatusLine();
    k.Put(" из файла \"<*>.ISX\" ");
    k.AskEnter();
    k.SetFg(13);
    k.ReadString(base);
    if (ctx.DialogState == 0) {
      k.FilePrompt(base + ".isx", 2);
      if (ctx.DialogState != 0) k.ClearLines(22, 3);
    }
    // A problem that cannot be solved here is refused before anything is written,
    // with the message on row 22 and the correction prompt below it.
    auto refuse = [&](const std::string& message) {
      ctx.StatusRow = 21;
      k.SetColors(14, 4);
      k.NextStatusLine();
      k.Put(message);
      ctx.DialogState = 1;
      k.RetryPrompt();
    };
    if (ctx.DialogState == 0) {
      files::TextReader head(base + ".isx", files::kLpSourceMax);
      const SourceCounts c = ReadCounts(head, ed, false);
      if (const std::string work = WorkFileInTheWay(c.NI > 0); !work.empty()) {
        // The work files would overwrite and then delete a file of the same name.
        const std::string typed = std::filesystem::path(base + ".isx").lexically_normal().generic_string();
        refuse(files::SameName(typed, work)
                   ? " Имя \"" + base + "\" занято рабочим файлом решения \"" + work + "\"!"
                   : " Рабочий файл решения \"" + work + "\" уже есть в каталоге: переименуйте его!");
      } else if (c.M() > MaxConstraintRows(ed)) {
        // The solver's tables hold a fixed number of rows: a larger problem is
        // refused here rather than run into the capacity end.
        refuse(" Ограничений в задаче " + std::to_string(c.M()) + ", а решаться могут задачи не более чем с " +
               std::to_string(MaxConstraintRows(ed)) + "!");
      } else if (Suite() && c.N + c.M() > 32767) {
        // Column numbers are 16-bit, slack and surplus columns included.
        refuse(" Переменных в задаче " + std::to_string(c.N) + ", а с дополнительными их может быть не более 32767!");
      }
    }
  } while (ctx.DialogState == 1);
  if (ctx.DialogState != 0) return;

  ctx.StatusRow = 8;
  k.SetColors(31, 6);
  k.NextStatusLine();
  k.Put("   Идет решение задачи.");
  k.SetCursorMode(2);

  SolveHooks hooks;
  hooks.onSolveStart = [&](int ki, int mt, int nt) {
    ctx.StatusRow = 9;
    k.SetColors(14, 1);
    k.NextStatusLine();
    k.Put("Начата " + std::to_string(ki) + "-я итерация при МТ=" + std::to_string(mt) + " и NT=" + std::to_string(nt) +
          ".");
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
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.Put("   Решение задачи закончено.");
    // Why the cuts stopped short of an integral solution, when not by a key.
    const char* why = rep.stop == CutStop::PrecisionLost ? "   Итерации прерваны: отсечения потеряли точность."
                      : rep.stop == CutStop::Stalled
                          ? "   Итерации прерваны: отсечения не меняют значения линейной формы."
                      : rep.stop == CutStop::SolveLimit ? "   Итерации прерваны: выполнено предельное число итераций."
                                                        : nullptr;
    if (why) {
      k.SetColors(14, 1);
      k.NextStatusLine();
      k.Put(why);
    }
  } else if (rep.status == simplex::kStalled) {
    k.SetColors(15, 4);
    k.NextStatusLine();
    k.Put("   Задача не решена - вычисления ");
    k.SetFg(30);
    k.Put("потеряли точность");
    k.SetFg(15);
    k.Put(".");
  } else {
    k.SetColors(15, 4);
    k.NextStatusLine();
    k.Put(rep.status == simplex::kInfeasible ? "   Задача решения не имеет - условия "
                                             : "   Задача решения не имеет - линейная форма ");
    k.SetFg(30);
    k.Put(rep.status == simplex::kInfeasible ? "противоречивы" : "не ограничена");
    k.SetFg(15);
    k.Put(".");
  }
  k.SetColors(15, 1);
  if (NI > 0) {
    k.NextStatusLine();
    k.Put("   Количество исполненных итераций - " + std::to_string(KI) + ".");
    k.NextStatusLine();
    k.Put("   Максимальное количество ограничений - " + std::to_string(maxRows) + ".");
  }
  k.NextStatusLine();
  k.Put("   Результаты решения записаны в файл ");
  k.SetFg(13);
  k.Put("\"" + base + ".rez\".");
  k.SetColors(15, 4);
  k.NextStatusLine();
  k.Put("   Нажмите кл. \"");
  k.SetFg(30);
  k.Put("Enter");
  k.SetFg(15);
  k.Put("\".");
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
  k.SetCursorMode(1);
}

}  // namespace lp
