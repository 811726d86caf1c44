// The program's menu (RunLP) and the standalone edition's print directive.
#include "lp/lp.h"
#include "lp/lp_program.h"
#include "lp/lp_texts.h"
#include "lp/printer.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

LPProgram::LPProgram(Edition e) : k(e == Edition::Suite ? kit::kLPTexts : kit::kPlanikaTexts), ed(e) {}

void LPProgram::Run() {
  auto& ctx = k.ctx;
  crt::Window(1, 1, 80, 25);
  k.TitleScreen();
  const int last = Suite() ? 4 : 5;
  if (ctx.DialogState != -2) {
    int16_t chosen = -1;
    do {
      k.ShowBanner();
      k.SetColors(4, 2);
      ctx.StatusRow = 3;
      k.NextStatusLine();
      k.Put("   Показано основное меню программы.");
      ctx.StatusRow = 5;
      k.NextStatusLine();
      k.Put(" Могут быть исполнены директивы:");
      static const char* const kItems[6][2] = {
          {"    0", " - завершение работы (выход из программы)"},
          {"    1", " - первичный ввод исходных данных"},
          {"    2", " - контроль и коррекция исходных данных"},
          {"    3", " - решение задачи линейного программирования "},
          {"    4", " - просмотр исходных данных и результатов решения"},
          {"    5", " - печать исходных данных и результатов решения"},
      };
      for (int i = 0; i <= last; ++i) {
        k.NextStatusLine();
        k.SetFg(14);
        k.Put(kItems[i][0]);
        k.SetFg(4);
        k.Put(kItems[i][1]);
      }
      const int promptRow = 8 + last;  // the row above the prompt
      do {
        ctx.StatusRow = static_cast<int16_t>(promptRow);
        k.SetColors(4, 2);
        k.SetCursorMode(1);
        k.NextStatusLine();
        k.Put(" Наберите номер директивы и нажмите кл.\"");
        k.SetFg(15);
        k.Put("Enter");
        k.SetFg(4);
        k.Put("\": ");
        k.SetFg(15);
        k.ReadInteger(chosen);
        k.SetCursorMode(2);
        if (ctx.DialogState == -2) ctx.DialogState = -4;
        k.CheckInput();
        if (ctx.DialogState == 0 && (chosen < 0 || chosen > last)) {
          k.SetBg(4);
          ctx.DialogState = 1;
          ctx.StatusRow = 21;
          k.NextStatusLine();
          k.Put(" Номер директивы ошибочен! ");
          k.RetryPrompt();
        }
        // Esc in a correction prompt of the menu leaves the program as well.
        if (ctx.DialogState == -2) ctx.DialogState = -4;
      } while (ctx.DialogState == 1);
      if (ctx.DialogState == 0) {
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
        } catch (const files::FileError& e) {
          k.ReportFileError(e);
        } catch (const CounterOverflow& e) {
          k.ReportFailure(e.what());
        } catch (const simplex::CapacityError& e) {
          k.ReportFailure(e.what());
        }
        crt::Window(1, 1, 80, 25);
      }
    } while (chosen != 0 && ctx.DialogState != -4);
  }
  k.SetColors(7, 0);
  crt::ClrScr();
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
  files::TextReader in(name);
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
