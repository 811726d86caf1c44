// The suite's main program: the title screen, then banner, menu and the chosen
// program, until 0 or Esc.
#include "shell/shell.h"

#include "kit/kit.h"
#include "kit/menu.h"

namespace shell {

namespace colour = kit::colour;

namespace {

const kit::MenuItem kItems[] = {
    {"     0", " - выход из программного комплекса;"},
    {"     1", " - решение задач линейного программирования;"},
    {"     2", " - решение транспортных задач;"},
    {"     3", " - решение антагонистических игр в матричной форме;"},
    {"     4", " - решение сетевых задач;"},
    {"     5", " - оценка систем массового обслуживания."},
};
constexpr int16_t kLastProgram = 5;
constexpr colour::Pair kLeft{colour::kLightGrey, colour::kBlack};

// The banner and the menu lines; each line's blanks take the number's colour.
void ShowMenu(kit::Kit& k) {
  k.ShowBanner();
  k.SetColors(colour::kHeading);
  k.NextStatusLine();
  k.PutLn("   Можно выйти из комплекса или обратиться к программе:");
  for (const auto& item : kItems) {
    k.SetFg(colour::kYellow);
    k.NextStatusLine();
    k.SayLn({{item.number, colour::kYellow}, {item.text, colour::kRed}});
  }
}

// The number of the program to run; false on Esc at the prompt or in a
// correction prompt.
bool AskProgram(kit::Kit& k, int16_t& chosen) {
  return k.AskInteger(chosen, {.ask = [&k] { kit::MenuPrompt(k, 11, "   Наберите номер задания и нажмите кл. \""); },
                               .lo = 0,
                               .hi = kLastProgram,
                               .outside =
                                   [&k] {
                                     k.ctx.StatusRow = 18;
                                     k.SetColors(colour::kWhite, colour::kRed);
                                     k.ctx.DialogState = kit::kRetry;
                                     k.NextStatusLine();
                                     k.PutLn("   Номер задания набран неправильно!");
                                     k.RetryPrompt();
                                     k.ClearLines(19, 3);
                                   },
                               .inputFg = colour::kWhite});
}

}  // namespace

void RunSuite(const ProgramTable& programs) {
  kit::Kit k(kit::kSuiteTexts);
  auto& ctx = k.ctx;
  crt::Window(1, 1, crt::kCols, crt::kRows);
  k.SetColors(kLeft);
  crt::ClrScr();
  k.TitleScreen();
  int16_t chosen = -1;
  if (ctx.DialogState != kit::kAbandon) {
    do {
      ShowMenu(k);
      if (AskProgram(k, chosen)) {
        if (chosen >= 1 && chosen <= kLastProgram && programs[chosen]) {
          programs[chosen]();
          crt::Window(1, 1, crt::kCols, crt::kRows);
        }
        ctx.DialogState = kit::kGoOn;
      }
    } while (chosen != 0 && ctx.DialogState != kit::kAbandon);
  }
  k.SetColors(kLeft);
  crt::Window(1, 1, crt::kCols, crt::kRows);
  crt::ClrScr();
}

}  // namespace shell
