// The program's menu (RunLP) and the standalone edition's print directive.
#include "kit/menu.h"

#include "lp/lp.h"
#include "lp/lp_program.h"
#include "lp/lp_texts.h"
#include "lp/printer.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

LPProgram::LPProgram(Edition e) : k(e == Edition::Suite ? kit::kLPTexts : kit::kPlanikaTexts), ed(e) {}

void LPProgram::Run() {
  static const kit::MenuItem kItems[6] = {
      {"    0", " - завершение работы (выход из программы)"},
      {"    1", " - первичный ввод исходных данных"},
      {"    2", " - контроль и коррекция исходных данных"},
      {"    3", " - решение задачи линейного программирования "},
      {"    4", " - просмотр исходных данных и результатов решения"},
      {"    5", " - печать исходных данных и результатов решения"},
  };
  const std::span<const kit::MenuItem> items(kItems, Suite() ? 5 : 6);
  kit::RunProgramMenu(k, items, [this](int chosen) {
    try {
      switch (chosen) {
        case 1:
          PrimaryInputLP();
          break;
        case 2:
          CorrectLP();
          break;
        case 3:
          SolveDirectiveLP();
          break;
        case 4:
          k.ViewFiles();
          break;
        case 5:
          PrintDirective();
          break;
        default:
          break;
      }
    } catch (const CounterOverflow& e) {
      k.ReportFailure(e.what());
    } catch (const simplex::CapacityError& e) {
      k.ReportFailure(e.what());
    }
  });
}

void LPProgram::PrintDirective() {
  auto& ctx = k.ctx;
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.Put(" Исполняется директива 5 - печать исходных данных и результатов решения");
  std::string name;
  do {
    ctx.StatusRow = 5;
    k.SetColors(15, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put("   Укажите имя  \"<*>.isx\" или \"<*>.rez\" для печати исходных данных");
    k.NextStatusLine();
    k.Put(" или результатов решения соответственно ");
    k.AskEnter();
    k.SetFg(13);
    k.ReadString(name);
    if (ctx.DialogState == 0) {
      k.FilePrompt(name, 2);
      if (ctx.DialogState != 0) k.ClearLines(22, 3);
    }
  } while (ctx.DialogState == 1);
  if (ctx.DialogState != 0) return;

  ctx.StatusRow = 7;
  k.SetBg(0);
  k.NextStatusLine();
  k.SetColors(14, 4);
  k.NextStatusLine();
  k.Put("   Включите принтер, подготвьте его к печати и нажмите кл. \"");
  k.SetFg(31);
  k.Put("Enter");
  k.SetFg(14);
  k.Put("\".");
  k.SetCursorMode(2);
  if (k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) {
    ctx.DialogState = -2;
    return;
  }
  files::TextReader in(name, files::kViewedFileMax);
  std::string text;
  while (!in.Eof()) text += files::Utf8Prefix(in.ReadLine(), 79) + "\n";
  ctx.StatusRow = 8;
  k.SetFg(31);
  k.NextStatusLine();
  k.Put("   Идет печать данных.");
  const std::string failure = PrintText(text);
  if (!failure.empty()) {
    k.ReportFailure(failure);
    return;
  }
  ctx.StatusRow = 8;
  k.SetColors(15, 1);
  k.NextStatusLine();
  k.Put("   Данные указанного файла выданы на печать.");
  k.NextStatusLine();
  k.Put("   Нажмите кл. \"");
  k.SetFg(29);
  k.Put("Enter");
  k.SetFg(15);
  k.Put("\".");
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
  k.SetCursorMode(1);
}

void RunLP() {
  LPProgram p(Edition::Suite);
  p.Run();
}

void RunPlanika() {
  LPProgram p(Edition::Planika);
  p.Run();
}

}  // namespace lp
