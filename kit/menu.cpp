// The directive menu of the LP, transport, game and queueing programs, and the
// number prompt that it shares with the suite's menu.
#include "kit/menu.h"

namespace kit {

void MenuPrompt(Kit& k, int16_t row, std::string_view prompt) {
  k.ctx.StatusRow = row;
  k.SetColors(colour::kHeading);
  k.SetCursorMode(1);
  k.NextStatusLine();
  k.Alternate({prompt, "Enter", "\": "}, colour::kRed, colour::kWhite);
}

void DirectiveMenu(Kit& k, std::span<const MenuItem> items, const std::function<void(int)>& run) {
  auto& ctx = k.ctx;
  const int last = static_cast<int>(items.size()) - 1;
  int16_t chosen = -1;
  do {
    k.ShowBanner();
    k.SetColors(colour::kHeading);
    ctx.StatusRow = 3;
    k.NextStatusLine();
    k.Put("   Показано основное меню программы.");
    ctx.StatusRow = 5;
    k.NextStatusLine();
    k.Put(" Могут быть исполнены директивы:");
    for (const auto& item : items) {
      k.NextStatusLine();
      k.Say({{item.number, colour::kYellow}, {item.text, colour::kRed}});
    }
    k.AskInteger(chosen, {.ask = [&k] { MenuPrompt(k, 12, " Наберите номер директивы и нажмите кл.\""); },
                          .lo = 0,
                          .hi = last,
                          .outside =
                              [&k] {
                                k.SetCursorMode(2);  // off once the number is read, as after any reading
                                k.SetBg(colour::kRed);
                                k.ctx.DialogState = kRetry;
                                k.ctx.StatusRow = 21;
                                k.NextStatusLine();
                                k.Put(" Номер директивы ошибочен! ");
                                k.RetryPrompt();
                              },
                          .inputFg = colour::kWhite,
                          .clearRow = 22,
                          .clearCount = 3});
    k.SetCursorMode(2);
    // Esc at the prompt or in its correction prompt leaves the program.
    if (ctx.DialogState == kAbandon) ctx.DialogState = kLeave;
    if (ctx.DialogState == kGoOn && chosen >= 1) {
      try {
        run(chosen);
      } catch (const files::FileError& e) {
        k.ReportFileError(e);
      }
      crt::Window(1, 1, crt::kCols, crt::kRows);
      ctx.DialogState = kGoOn;  // Esc inside a directive only leaves the directive
    }
  } while (chosen != 0 && ctx.DialogState != kLeave);
}

void RunProgramMenu(Kit& k, std::span<const MenuItem> items, const std::function<void(int)>& run) {
  const colour::Pair kLeft{colour::kLightGrey, colour::kBlack};
  crt::Window(1, 1, crt::kCols, crt::kRows);
  k.SetColors(kLeft);
  crt::ClrScr();
  k.TitleScreen();
  if (k.ctx.DialogState != kAbandon) DirectiveMenu(k, items, run);
  k.SetColors(kLeft);
  crt::Window(1, 1, crt::kCols, crt::kRows);
  crt::ClrScr();
}

}  // namespace kit
