// The suite's main program: the title screen, then banner, menu and the chosen
// program, until 0 or Esc.
#include "shell/shell.h"

#include "kit/kit.h"

namespace shell {

void RunSuite(const ProgramTable& programs) {
  kit::Kit k(kit::kSuiteTexts);
  auto& ctx = k.ctx;
  crt::Window(1, 1, 80, 25);
  k.SetColors(7, 0);
  crt::ClrScr();
  k.TitleScreen();
  int16_t chosen = -1;
  if (ctx.DialogState != -2) {
    do {
      k.ShowBanner();
      k.SetColors(4, 2);
      k.NextStatusLine();
      k.PutLn("   Можно выйти из комплекса или обратиться к программе:");
      static const char* const kItems[6][2] = {
          {"     0", " - выход из программного комплекса;"},
          {"     1", " - решение задач линейного программирования;"},
          {"     2", " - решение транспортных задач;"},
          {"     3", " - решение антагонистических игр в матричной форме;"},
          {"     4", " - решение сетевых задач;"},
          {"     5", " - оценка систем массового обслуживания."},
      };
      for (const auto& item : kItems) {
        k.SetFg(14);
        k.NextStatusLine();
        k.Put(item[0]);
        k.SetFg(4);
        k.PutLn(item[1]);
      }
      do {
        ctx.StatusRow = 11;
        k.SetColors(4, 2);
        k.SetCursorMode(1);
        k.NextStatusLine();
        k.Put("   Наберите номер задания и нажмите кл. \"");
        k.SetFg(15);
        k.Put("Enter");
        k.SetFg(4);
        k.Put("\": ");
        k.SetFg(15);
        k.ReadInteger(chosen);
        if (ctx.DialogState != -2) k.FormatError();
        if (ctx.DialogState == 0 && (chosen < 0 || chosen > 5)) {
          ctx.StatusRow = 18;
          k.SetColors(15, 4);
          ctx.DialogState = 1;
          k.NextStatusLine();
          k.PutLn("   Номер задания набран неправильно!");
          k.RetryPrompt();
          k.ClearLines(19, 3);
        }
      } while (ctx.DialogState == 1);
      if (ctx.DialogState == 0) {
        if (chosen >= 1 && chosen <= 5 && programs[chosen]) {
          programs[chosen]();
          crt::Window(1, 1, 80, 25);
        }
        ctx.DialogState = 0;
      }
    } while (chosen != 0 && ctx.DialogState != -2);
  }
  k.SetColors(7, 0);
  crt::Window(1, 1, 80, 25);
  crt::ClrScr();
}

}  // namespace shell
