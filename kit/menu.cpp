#include "kit/menu.h"

namespace kit {

void DirectiveMenu(Kit& k, std::span<const MenuItem> items, const std::function<void(int)>& run) {
  auto& ctx = k.ctx;
  const int last = static_cast<int>(items.size()) - 1;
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
    for (const auto& item : items) {
      k.NextStatusLine();
      k.SetFg(14);
      k.Put(item.number);
      k.SetFg(4);
      k.Put(item.text);
    }
    do {
      ctx.StatusRow = 12;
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
      if (ctx.DialogState == -2) ctx.DialogState = -4;  // Esc in the correction prompt
      if (ctx.DialogState == 0 && (chosen < 0 || chosen > last)) {
        k.SetBg(4);
        ctx.DialogState = 1;
        ctx.StatusRow = 21;
        k.NextStatusLine();
        k.Put(" Номер директивы ошибочен! ");
        k.RetryPrompt();
        if (ctx.DialogState == -2) ctx.DialogState = -4;
      }
      if (ctx.DialogState != 0) k.ClearLines(22, 3);
    } while (ctx.DialogState == 1);
    if (ctx.DialogState == 0 && chosen >= 1) {
      try {
        run(chosen);
      } catch (const files::FileError& e) {
        k.ReportFileError(e);
      }
      crt::Window(1, 1, crt::kCols, crt::kRows);
      ctx.DialogState = 0;  // Esc inside a directive only leaves the directive
    }
  } while (chosen != 0 && ctx.DialogState != -4);
}

void RunProgramMenu(Kit& k, std::span<const MenuItem> items, const std::function<void(int)>& run) {
  crt::Window(1, 1, crt::kCols, crt::kRows);
  k.SetColors(7, 0);
  crt::ClrScr();
  k.TitleScreen();
  if (k.ctx.DialogState != -2) DirectiveMenu(k, items, run);
  k.SetColors(7, 0);
  crt::Window(1, 1, crt::kCols, crt::kRows);
  crt::ClrScr();
}

}  // namespace kit
