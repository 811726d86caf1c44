// The program's menu (RunLP) and the standalone edition's print directive.
#include "kit/menu.h"

#include "lp/lp.h"
#include "lp/lp_program.h"
#include "lp/printer.h"
#include "lp/source_data.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

// The edition picks the kit's text set once, at construction, so one object serves one edition for
// its whole life.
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
  // The Suite edition is offered only the first five entries, 0 to 4. The print entry must
  // therefore stay last in kItems, or the shorter span would hide another directive.
  const std::span<const kit::MenuItem> items(kItems, Suite() ? 5 : 6);
  // A counter overflow or a capacity error is caught inside the callback, so it is reported and
  // the callback still returns normally to the menu. Other exceptions are not caught here.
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

// Asks for the file and waits for the printer before reading anything, so giving up at either
// prompt starts no print command.
void LPProgram::PrintDirective() {
  using namespace kit::colour;
  auto& ctx = k.ctx;
  k.DirectiveHeading(" Исполняется директива 5 - печать исходных данных и результатов решения");
  std::string name;
  if (!k.AskBaseName({.lines = {"   Укажите имя  \"<*>.isx\" или \"<*>.rez\" для печати исходных данных",
                                " или результатов решения соответственно "},
                      .extension = "",
                      .mode = 2,
                      .clearRow = 22,
                      .clearCount = 3},
                     name))
    return;

  ctx.StatusRow = 7;
  k.SetBg(kBlack);
  k.NextStatusLine();
  k.SetColors(kError);
  k.NextStatusLine();
  k.Say({{"   Включите принтер, подготвьте его к печати и нажмите кл. \"", kYellow},
         {"Enter", kWhite + kBlink},
         {"\".", kYellow}});
  k.SetCursorMode(2);
  if (k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) {
    ctx.DialogState = kit::kAbandon;
    return;
  }
  // The whole file is gathered before printing starts. Each line is cut by Utf8Prefix to 79 and
  // gets its own newline, the last one too.
  files::TextReader in(name, files::kViewedFileMax);
  std::string text;
  while (!in.Eof()) text += files::Utf8Prefix(in.ReadLine(), 79) + "\n";
  ctx.StatusRow = 8;
  k.SetFg(kWhite + kBlink);
  k.NextStatusLine();
  k.Put("   Идет печать данных.");
  // PrintText returns only after the print command has ended, so the progress message must be on
  // the screen before this call. An empty result means success.
  const std::string failure = PrintText(text);
  if (!failure.empty()) {
    k.ReportFailure(failure);
    return;
  }
  // Starts again from the row used for the progress message, so the outcome is written from the
  // same place.
  ctx.StatusRow = 8;
  k.SetColors(kPrompt);
  k.NextStatusLine();
  k.Put("   Данные указанного файла выданы на печать.");
  k.NextStatusLine();
  k.Say({{"   Нажмите кл. \"", kWhite}, {"Enter", kKeyName + kBlink}, {"\".", kWhite}});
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
