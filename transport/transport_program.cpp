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
  kit::RunProgramMenu(kit_, kMenu, [this](int n) {
    number_ = static_cast<int16_t>(n);
    RunDirective(n);
  });
}

void TransportProgram::Menu() {
  kit::DirectiveMenu(kit_, kMenu, [this](int n) {
    number_ = static_cast<int16_t>(n);
    RunDirective(n);
  });
}

void TransportProgram::RunDirective(int number) {
  // A file that passed its prompt but cannot be read or written, or does not hold
  // numbers where the layout wants them, ends the directive with a message; the
  // temporary files are removed on the way out and no file is replaced.
  try {
    switch (number) {
      case 1:
        PrimaryInput();
        break;
      case 2:
        Correct();
        break;
      case 3:
        Solve();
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

bool TransportProgram::AskTaskFile(std::string_view line1, std::string_view line2, std::string& base,
                                   std::string& name) {
  return kit_.AskBaseName(
      {.lines = {line1, line2}, .mode = 2, .clearRow = 22, .clearCount = 3, .maxLength = 79, .base = &base}, name);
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
