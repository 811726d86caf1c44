// The program's top routine and menu; directives 1 to 3 have files of their own
// (primary_input, correct_game, solve_game), directive 4 is the kit's viewer.
#include "games/game_program.h"

#include "games/games.h"
#include "kit/menu.h"

namespace games {

namespace {

const kit::MenuItem kItems[] = {
    {"    0", " - завершение работы (выход из программы)"},
    {"    1", " - первичный ввод исходных данных"},
    {"    2", " - контроль и коррекция исходных данных"},
    {"    3", " - решение игровой задачи, заданной в матричной форме "},
    {"    4", " - просмотр исходных данных и результатов решения"},
};

}  // namespace

GameProgram::GameProgram() : kit_(kit::kGameTexts) {}

void RunGame() {
  GameProgram program;
  program.Run();
}

void GameProgram::Run() {
  kit::RunProgramMenu(kit_, kItems, [this](int n) { RunDirective(n); });
}

void GameProgram::Menu() {
  kit::DirectiveMenu(kit_, kItems, [this](int n) { RunDirective(n); });
}

void GameProgram::RunDirective(int number) {
  // A file that passed its prompt but cannot be read or written, or does not hold
  // what it should, ends the directive with a message; its temporary files are
  // removed on the way out and no data file is replaced.
  try {
    switch (number) {
      case 1:
        PrimaryInputGame();
        break;
      case 2:
        CorrectGame();
        break;
      case 3:
        SolveGame();
        break;
      case 4:
        kit_.ViewFiles();
        break;
      default:
        break;
    }
  } catch (const files::FileError& e) {
    kit_.ReportFileError(e);
  }
  src_ = nullptr;
  out_ = nullptr;
}

}  // namespace games
