// The network program's entry, its menu of nine directives, the question about
// unsaved edits before it ends, and the call of the scheme display (directive 8).
#include <algorithm>
#include <iterator>
#include <string>

#include "network/network.h"
#include "network/program.h"
#include "network/program_helpers.h"
#include "platform/console/console.h"
#include "platform/console/cp866.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"

#ifdef SORVATA_HAVE_NETGRAPHICS
#include "network/graphics/scheme.h"
#endif

namespace network {

namespace {

struct MenuItem {
  const char* number;
  const char* text;
  void (NetProgram::*directive)();
};

constexpr MenuItem kMenu[] = {
    {"    0", " - выход из программы;", nullptr},
    {"    1", " - загрузка базы данных;", &NetProgram::LoadDirective},
    {"    2", " - изменение состава и характеристик узлов связи;", &NetProgram::NodesDirective},
    {"    3", " - изменение состава и характеристик линий связи;", &NetProgram::LinesDirective},
    {"    4", " - запоминание текущей базы данных;", &NetProgram::SaveDirective},
    {"    5", " - визуализация характеристик узла;", &NetProgram::NodeInfoDirective},
    {"    6", " - визуализация характеристик линии;", &NetProgram::LineInfoDirective},
    {"    7", " - определение характеристик сети;", &NetProgram::TasksDirective},
    {"    8", " - отображение схемы связи;", &NetProgram::SchemeDirective},
    {"    9", " - определение расстояний;", &NetProgram::DistanceDirective},
};

}  // namespace

void NetworkProgram() {
  NetProgram program;
  program.Run();
}

void NetProgram::Run() {
  crt::Window(1, 1, 80, 25);
  kit.SetColors(kLightGrey, kBlack);
  crt::ClrScr();
  kit.TitleScreen();
  int16_t directive = -1;
  if (ctx().DialogState != kAbandon) {
    bool leave = false;
    do {
      kit.DirectiveHeading(" Могут быть исполнены директивы:");
      for (const MenuItem& item : kMenu) ChoiceLine(item.number, item.text);
      AskChoice(directive, 14, " Наберите номер выбранной директивы и нажмите кл.\"", 9, " Номер директивы ошибочен! ",
                false);
      if (ctx().DialogState == kAbandon || directive == 0) {
        ctx().DialogState = kGoOn;
        leave = ConfirmLeaving(false);
        crt::Window(1, 1, 80, 25);
        ctx().DialogState = kGoOn;
        continue;
      }
      // A file that cannot be read or written ends its directive with a message; the
      // menu comes back either way.
      try {
        const auto run = kMenu[directive].directive;
        (this->*run)();
      } catch (const files::FileError& e) {
        kit.ReportFileError(e);
      }
      crt::Window(1, 1, 80, 25);
      ctx().DialogState = kGoOn;
    } while (!leave);
  }
  kit.SetBg(kBlack);
  kit.SetFg(kLightGrey);
  crt::ClrScr();
}

bool NetProgram::ConfirmLeaving(bool mustEnd) {
  // An empty database cannot be written (directive 4 refuses it), so there is
  // nothing to offer.
  int16_t row = mustEnd ? ctx().StatusRow : 18;
  while (unsaved_ && !db.Empty()) {
    ctx().StatusRow = row;
    kit.SetColors(kPrompt);
    kit.NextStatusLine();
    kit.Alternate({" База данных изменена и не записана. Записать? Нажмите кл.\"", "Y", "\" или \"", "N", "\": "},
                  kWhite, kKeyName);
    kit.SetCursorMode(2);
    // The letters on the same keys of the Russian layout answer too.
    static const int kYes[] = {'Y', 'y', cp866::FromUnicode(U'Н'), cp866::FromUnicode(U'н')};
    static const int kNo[] = {'N', 'n', cp866::FromUnicode(U'Т'), cp866::FromUnicode(U'т')};
    int key = 0;
    for (;;) {
      key = kit.WaitKeys({kYes[0], kYes[1], kYes[2], kYes[3], kNo[0], kNo[1], kNo[2], kNo[3], kbd::kEsc});
      if (key != kbd::kEsc || !mustEnd) break;
      // The program ends whatever is answered: Esc would lose the edits unasked.
    }
    kit.SetCursorMode(1);
    kit.ClearLines(row + 1, 1);
    if (key == kbd::kEsc) return false;
    if (std::find(std::begin(kNo), std::end(kNo), key) != std::end(kNo)) return true;
    try {
      SaveDirective();
    } catch (const files::FileError& e) {
      kit.ReportFileError(e);
    }
    ctx().DialogState = kGoOn;
    if (!unsaved_) return true;
    if (!mustEnd) return false;
    // Not written, and the program must end: the question again, under what the
    // save left on the screen.
    row = 18;
    kit.ClearLines(19, 5);
  }
  return true;
}

void NetProgram::SchemeDirective() {
#ifdef SORVATA_HAVE_NETGRAPHICS
  try {
    netgraphics::SchemeDirective(kit, db);
  } catch (const kbd::ProgramExit&) {
    // Graphics could not be started and the program ends: not before the edits
    // are written, when the user wants them.
    ConfirmLeaving(true);
    throw;
  }
#endif
  ctx().DialogState = kGoOn;
}

}  // namespace network
