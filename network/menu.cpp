// The network program's entry, its menu of nine directives, the question about
// unsaved edits before it ends, and the call of the scheme display (directive 8).
#include <algorithm>
#include <iterator>
#include <string>

#include "network/network.h"
#include "network/program.h"
#include "platform/console/console.h"
#include "platform/console/cp866.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"

#ifdef SORVATA_HAVE_NETGRAPHICS
#include "network/graphics/scheme.h"
#endif

namespace network {

void NetworkProgram() {
  NetProgram program;
  program.Run();
}

void NetProgram::Run() {
  crt::Window(1, 1, 80, 25);
  kit.SetColors(7, 0);
  crt::ClrScr();
  kit.TitleScreen();
  int16_t directive = -1;
  if (ctx().DialogState != -2) {
    bool leave = false;
    do {
      kit.ShowBanner();
      kit.SetColors(4, 2);
      kit.NextStatusLine();
      kit.PutLn(" Могут быть исполнены директивы:");
      static const char* const kItems[10][2] = {
          {"    0", " - выход из программы;"},
          {"    1", " - загрузка базы данных;"},
          {"    2", " - изменение состава и характеристик узлов связи;"},
          {"    3", " - изменение состава и характеристик линий связи;"},
          {"    4", " - запоминание текущей базы данных;"},
          {"    5", " - визуализация характеристик узла;"},
          {"    6", " - визуализация характеристик линии;"},
          {"    7", " - определение характеристик сети;"},
          {"    8", " - отображение схемы связи;"},
          {"    9", " - определение расстояний;"},
      };
      for (const auto& item : kItems) {
        kit.NextStatusLine();
        Say(14, item[0]);
        Say(4, item[1]);
        kit.PutLn();
      }
      do {
        ctx().StatusRow = 14;
        kit.SetColors(4, 2);
        kit.SetCursorMode(1);
        kit.NextStatusLine();
        Say(4, " Наберите номер выбранной директивы и нажмите кл.\"");
        Say(15, "Enter");
        Say(4, "\": ");
        kit.SetFg(15);
        kit.ReadInteger(directive);
        if (ctx().DialogState != -2) kit.FormatError();
        if (ctx().DialogState == 0 && (directive < 0 || directive > 9)) {
          kit.SetBg(4);
          ctx().DialogState = 1;
          ctx().StatusRow = 18;
          kit.NextStatusLine();
          kit.PutLn(" Номер директивы ошибочен! ");
          kit.RetryPrompt();
        }
        if (ctx().DialogState != 0) kit.ClearLines(19, 5);
      } while (ctx().DialogState == 1);
      if (ctx().DialogState == -2 || directive == 0) {
        ctx().DialogState = 0;
        leave = ConfirmLeaving(false);
        crt::Window(1, 1, 80, 25);
        ctx().DialogState = 0;
        continue;
      }
      // A file that cannot be read or written ends its directive with a message; the
      // menu comes back either way.
      try {
        switch (directive) {
          case 1:
            LoadDirective();
            break;
          case 2:
            NodesDirective();
            break;
          case 3:
            LinesDirective();
            break;
          case 4:
            SaveDirective();
            break;
          case 5:
            NodeInfoDirective();
            break;
          case 6:
            LineInfoDirective();
            break;
          case 7:
            TasksDirective();
            break;
          case 8:
            SchemeDirective();
            break;
          case 9:
            DistanceDirective();
            break;
          default:
            break;
        }
      } catch (const files::FileError& e) {
        kit.ReportFileError(e);
      }
      crt::Window(1, 1, 80, 25);
      ctx().DialogState = 0;
    } while (!leave);
  }
  kit.SetBg(0);
  kit.SetFg(7);
  crt::ClrScr();
}

bool NetProgram::ConfirmLeaving(bool mustEnd) {
  // An empty database cannot be written (directive 4 refuses it), so there is
  // nothing to offer.
  int16_t row = mustEnd ? ctx().StatusRow : 18;
  while (unsaved_ && !db.Empty()) {
    ctx().StatusRow = row;
    kit.SetColors(15, 1);
    kit.NextStatusLine();
    Say(15, " База данных изменена и не записана. Записать? Нажмите кл.\"");
    Say(13, "Y");
    Say(15, "\" или \"");
    Say(13, "N");
    Say(15, "\": ");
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
    ctx().DialogState = 0;
    if (!unsaved_) return true;
    if (!mustEnd) return false;
    // Not written, and the program must end: the question again, under what the
    // save left on the screen.
    row = 18;
    kit.ClearLines(19, 5);
  }
  return true;
}

// --- directive 8: the scheme -----------------------------------------------------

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
  ctx().DialogState = 0;
}

}  // namespace network
