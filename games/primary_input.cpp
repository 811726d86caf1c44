// Directive 1: primary input of a payoff matrix, M, N and the elements in row
// order, into prom.isx, which takes the file's name when the input is complete.
#include <limits>

#include "games/game_program.h"
#include "platform/keyboard/keyboard.h"

namespace games {

namespace colour = kit::colour;
using files::Int;

namespace {

constexpr double kAnyReal = std::numeric_limits<double>::infinity();

}  // namespace

// Asks for M or N on row 13 until a positive number is typed or Esc. True when
// one was typed.
bool GameProgram::AskCount(int16_t& value, const char* prompt) {
  auto& k = kit_;
  return k.AskInteger(value, {.ask =
                                  [&k, prompt] {
                                    k.SetCursorMode(1);
                                    k.ctx.StatusRow = 12;
                                    k.SetColors(colour::kYellow, colour::kBlue);
                                    k.NextStatusLine();
                                    k.Put(prompt);
                                  },
                              .lo = 1,
                              .hi = std::numeric_limits<int16_t>::max(),
                              .clearRow = 22,
                              .clearCount = 3});
}

// The question above the count's input row: `text`, the condition in yellow, and
// " и нажмите кл. "Enter": " on the line below; then a black line.
void GameProgram::CountQuestion(const char* text, const char* condition) {
  auto& k = kit_;
  k.NextStatusLine();
  k.Say({{text, colour::kWhite}, {condition, colour::kYellow}, {") ", colour::kWhite}});
  k.NextStatusLine();
  k.AskEnter();
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
}

bool GameProgram::AskElements(files::TextWriter& out) {
  auto& k = kit_;
  auto& c = k.ctx;
  c.StatusRow = 7;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put("   Вводятся элементы платежной матрицы C[i,j], i=1..M, j=1..N.");
  c.StatusRow = 9;
  k.NextStatusLine();
  k.Put("   Укажите очередной элемент C[i,j] ");
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
  for (int i = 1; i <= M; ++i) {
    for (int j = 1; j <= N; ++j) {
      const auto ask = [&k, this, i, j] {
        k.ctx.StatusRow = 12;
        k.SetColors(colour::kYellow, colour::kBlue);
        k.NextStatusLine();
        k.Say({{"   M= ", colour::kYellow},
               {Int(M), colour::kWhite},
               {",  N= ", colour::kYellow},
               {Int(N), colour::kWhite},
               {", C[", colour::kYellow},
               {Int(i), colour::kLightMagenta},
               {",", colour::kYellow},
               {Int(j), colour::kLightMagenta},
               {"]= ", colour::kYellow}});
      };
      double x = 0;
      if (!k.AskReal(x, {.ask = ask, .lo = -kAnyReal, .hi = kAnyReal, .clearRow = 22, .clearCount = 3})) return false;
      out.WriteLine(PayoffLine(x));
    }
  }
  return true;
}

void GameProgram::PrimaryInputGame() {
  auto& k = kit_;
  auto& c = k.ctx;
  std::string name;
  if (!k.AskPrimaryInputName(name)) return;

  files::TempFile prom(kit::kWorkingInput);
  auto& out = prom.Out();
  k.AnnounceInputFile(name);

  bool typed = false;
  CountQuestion("   Укажите  количество  стратегий  стороны  А  (должно  быть  ", "M>0");
  if (AskCount(M, "        M= ")) {
    out.WriteLine(CountLine(M));
    c.StatusRow = 7;
    k.SetColors(colour::kPrompt);
    CountQuestion("   Укажите количество стратегий стороны В (должно быть ", "N>0");
    if (AskCount(N, "        N= ")) {
      out.WriteLine(CountLine(N));
      typed = AskElements(out);
    }
  }
  if (typed) {
    c.StatusRow = 18;
    k.SetColors(colour::kError);
    k.NextStatusLine();
    k.Say({{"   Исходные данные введены.  Нажмите кл. \"", colour::kYellow},
           {"Enter", colour::kWhite + colour::kBlink},
           {"\".", colour::kYellow}});
    k.SetCursorMode(2);
    // The viewer opened with F1 here does not change the outcome: only Esc at this
    // prompt discards what was typed.
    c.DialogState = k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc ? kit::kAbandon : kit::kGoOn;
    k.ClearLines(19, 1);
  }
  if (!typed || c.DialogState == 2 || c.DialogState == kit::kAbandon)
    prom.Discard();
  else
    // The rename replaces an existing file in one step, so the old file is not
    // removed first: a failing rename then leaves it as it was.
    prom.Commit(name, false);
}

}  // namespace games
