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

void TransportProgram::AskTaskFile(const char* line1, const char* line2, std::string& base, std::string& name) {
  auto& k = kit_;
  auto& c = k.ctx;
  do {
    c.StatusRow = 5;
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.SetCursorMode(1);
    k.PutLn(line1);
    k.NextStatusLine();
    k.Put(line2);
    k.AskEnter();
    k.SetFg(13);
    k.ReadString(base);
    if (c.DialogState == 0) {
      name = files::Utf8Prefix(base + ".isx", 79);
      k.FilePrompt(name, 2);
      if (c.DialogState != 0) k.ClearLines(22, 3);
    }
  } while (c.DialogState == 1);
}

void TransportProgram::WaitEnter() {
  kit_.SetCursorMode(2);
  if (kit_.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) kit_.ctx.DialogState = -2;
}

void TransportProgram::HelpKeepingState() {
  const int16_t saved = kit_.ctx.DialogState;
  kit_.ShowHelp();
  kit_.ctx.DialogState = saved;
}

}  // namespace transport
