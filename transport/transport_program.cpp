// The program's menu and what its directives share: the question for the name of
// an existing task file and the wait for Enter.
#include "transport/transport_program.h"

#include "kit/menu.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/transport.h"

namespace transport {

TransportProgram::TransportProgram() : kit_(kit::kTransportTexts) {}

void RunTransport() {
  TransportProgram program;
  program.Run();
}

namespace {

const kit::MenuItem kMenu[] = {
    {"    0", " - завершение работы (выход из программы)"},
    {"    1", " - первичный ввод исходных данных"},
    {"    2", " - контроль и коррекция исходных данных"},
    {"    3", " - решение транспортной задачи при введенных данных"},
    {"    4", " - просмотр исходных данных и результатов решения"},
};

}  // namespace

void TransportProgram::Run() {
  kit::RunProgramMenu(kit_, kMenu, [this](int n) { RunDirective(n); });
}

void TransportProgram::Menu() {
  kit::DirectiveMenu(kit_, kMenu, [this](int n) { RunDirective(n); });
}

// A file that passed its prompt but cannot be read or written, or does not hold
// numbers where the layout wants them, ends the directive: the menu reports it, the
// temporary files are removed on the way out and no file is replaced.
void TransportProgram::RunDirective(int number) {
  number_ = static_cast<int16_t>(number);
  if (number == 1) PrimaryInput();
  if (number == 2) Correct();
  if (number == 3) Solve();
  if (number == 4) kit_.ViewFiles();
}

bool TransportProgram::AskTaskFile(std::string_view line1, std::string_view line2, std::string& base,
                                   std::string& name) {
  return kit_.AskBaseName(
      {.lines = {line1, line2}, .mode = 2, .clearRow = 22, .clearCount = 3, .maxLength = kTaskNameMax, .base = &base},
      name);
}

void TransportProgram::WaitEnter() {
  kit_.SetCursorMode(2);
  if (kit_.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) kit_.ctx.DialogState = kit::kAbandon;
}

// F1 while the correction waits for a key: the viewer leaves the walk's state alone.
void TransportProgram::HelpKeepingState() {
  const int16_t saved = kit_.ctx.DialogState;
  kit_.ShowHelp();
  kit_.ctx.DialogState = saved;
}

}  // namespace transport
