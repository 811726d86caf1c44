// The network program: entry, menu, the shared dialogue pieces, load and save,
// the node and line editors, the node and line characteristics, the network tasks
// and the distances.
#include "network/program.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <string>

#include "network/netfile.h"
#include "network/network.h"
#include "platform/console/console.h"
#include "platform/console/cp866.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"

#ifdef SORVATA_HAVE_NETGRAPHICS
#include "network/graphics/scheme.h"
#endif

namespace network {

namespace {

std::string Num(long n) { return std::to_string(n); }

// <deg>.<min><sec> with 4 decimals in at least `width` characters.
std::string Dms(double x, int width) { return files::Fixed(x, width, 4); }

// A name for the temporary file of a save that is not one of the user's files (a
// database may well be called "prom"); empty when there is none.
std::string SaveTempName(const std::string& target) {
  for (int i = 0; i < 100; ++i) {
    std::string n = i == 0 ? std::string("prom") : "prom" + std::to_string(i);
    if (!files::Exists(n) && !files::SameName(n, target)) return n;
  }
  return {};
}

}  // namespace

NetProgram::NetProgram() : kit(kit::kNetworkTexts) {}

void NetProgram::Say(int fg, std::string_view text) {
  kit.SetFg(fg);
  kit.Put(text);
}

void NetProgram::Heading(std::string_view text) {
  kit.ShowBanner();
  kit.SetColors(4, 2);
  kit.NextStatusLine();
  kit.PutLn(text);
}

void NetProgram::WaitEnterOrEsc() { kit.WaitKeys({kbd::kEnter, kbd::kEsc}); }

// --- shared pieces ---------------------------------------------------------------

NetNode* NetProgram::FindNode(int number) {
  const int wanted = std::abs(number);
  if (NetNode* n = db.FindNumber(wanted)) return n;
  kit.SetColors(15, 4);
  ctx().StatusRow = 18;
  kit.NextStatusLine();
  Say(15, " Узел ");
  Say(14, Num(wanted));
  Say(15, " в списке узлов отсутствует! ");
  kit.PutLn();
  ctx().DialogState = 1;
  kit.RetryPrompt();
  kit.ClearLines(19, 3);
  return nullptr;
}

void NetProgram::NodesEmptyMessage() {
  kit.SetColors(15, 4);
  kit.NextStatusLine();
  kit.PutLn(" Список узлов пуст! База данных не введена.");
}

void NetProgram::LinesEmptyMessage() {
  kit.SetColors(15, 4);
  kit.NextStatusLine();
  kit.PutLn(" Список линий пуст! ");
}

void NetProgram::DirectiveDone() {
  ctx().StatusRow = 22;
  kit.SetColors(14, 1);
  kit.NextStatusLine();
  kit.SetCursorMode(2);
  Say(14, "   Исполнение директивы закончено. Нажмите кл. \"");
  Say(29, "Enter");
  Say(14, "\".");
  WaitEnterOrEsc();
  kit.ClearLines(23, 1);
}

// --- entry and menu --------------------------------------------------------------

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

// --- directive 1: load -------------------------------------------------------------

void NetProgram::LoadDirective() {
  Heading(" Исполняется директива 1 - загрузка базы данных.");
  std::string name;
  do {
    ctx().StatusRow = 5;
    kit.SetColors(15, 1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    Say(15, " Укажите имя файла с исходными данными и нажмите кл. \"");
    Say(13, "Enter");
    Say(15, "\":");
    kit.PutLn();
    kit.NextStatusLine();
    kit.Put(" NF= ");
    kit.SetFg(13);
    kit.ReadString(name);
    if (ctx().DialogState == 0) {
      kit.FilePrompt(name, 2);
      if (ctx().DialogState != 0) kit.ClearLines(20, 5);
    }
  } while (ctx().DialogState == 1);

  if (ctx().DialogState == 0) {
    // The file is read into a new database, which replaces the one in memory only
    // when the whole file follows the format.
    std::string text;
    bool read = false;
    try {
      files::TextReader in(name, files::kNetworkDatabaseMax);
      while (!in.Eof()) text += in.ReadLine() + "\n";
      read = true;
    } catch (const files::FileError& e) {
      kit.ReportFileError(e);
    }
    if (read) {
      NetDatabase fresh;
      const ParseResult r = ParseDatabase(text, fresh);
      if (!r.ok) {
        kit.ReportFailure("Файл \"" + name + "\" не загружен: " + r.error + ".");
      } else {
        fresh.SchemeState = db.SchemeState;
        db = std::move(fresh);
        unsaved_ = false;
        kit.SetColors(14, 1);
        ctx().StatusRow = 18;
        kit.NextStatusLine();
        Say(14, " База данных загружена. Нажмите кл. \"");
        Say(29, "Enter");
        Say(14, "\".");
        kit.SetCursorMode(2);
        WaitEnterOrEsc();
        kit.ClearLines(19, 1);
      }
    }
  }
  ctx().DialogState = 0;
}

// --- directive 4: save -------------------------------------------------------------

void NetProgram::SaveDirective() {
  Heading(" Исполняется директива 4 - запоминание базы  данных.");
  if (db.Empty()) {
    LinesEmptyMessage();
    NodesEmptyMessage();
    kit.SetColors(14, 4);
    kit.NextStatusLine();
    kit.PutLn(" База данных не записана.");
  } else {
    kit.SetColors(15, 1);
    kit.NextStatusLine();
    Say(15, " Укажите имя файла для новой базы данных и нажмите кл.\"");
    Say(13, "Enter");
    Say(15, "\": ");
    kit.PutLn();
    std::string name;
    do {
      ctx().StatusRow = 5;
      kit.SetColors(14, 1);
      kit.SetCursorMode(1);
      kit.NextStatusLine();
      kit.Put(" NF= ");
      kit.SetFg(13);
      kit.ReadString(name);
      kit.SetFg(15);
      if (ctx().DialogState != -2) kit.FilePrompt(name, 1);
      if (ctx().DialogState == 0) {
        const std::vector<std::string> lines = FormatDatabase(db);
        bool written = false;
        try {
          // Written through a temporary file so that a failed write leaves the old
          // file as it was.
          const std::string tmpName = SaveTempName(name);
          if (tmpName.empty() || name.find('/') != std::string::npos) {
            files::TextWriter out(name);
            for (const auto& s : lines) out.WriteLine(s);
            out.Close();
          } else {
            files::TempFile tmp(tmpName);
            for (const auto& s : lines) tmp.Out().WriteLine(s);
            tmp.Commit(name, true);
          }
          written = true;
        } catch (const files::FileError& e) {
          kit.ReportFileError(e);
        }
        if (written) {
          // The counts are those of the file written; a failed write keeps the old ones.
          db.NodeCount = int16_t(db.CountNodes());
          db.LineCount = int16_t(db.CountLines());
          unsaved_ = false;
          if (!db.Lines) {
            kit.SetColors(14, 4);
            kit.NextStatusLine();
            kit.PutLn(" В базу записаны данные только об узлах.");
            LinesEmptyMessage();
          }
          kit.SetColors(14, 1);
          ctx().StatusRow = 6;
          kit.NextStatusLine();
          kit.PutLn(" База данных записана.");
        }
      }
      crt::GotoXY(1, 7);
      kit.ClearLines(19, 5);
    } while (ctx().DialogState == 1);
  }
  if (ctx().DialogState != 0)
    ctx().DialogState = 0;
  else
    DirectiveDone();
}

// --- directive 2: nodes ------------------------------------------------------------

bool NetProgram::AskNodeValues(std::string_view ending, double& lat, double& lon, int16_t& marker) {
  struct Coordinate {
    int row;
    const char* question;
    const char* message;
    double limit;
    double* value;
  } coords[] = {
      {6, " Укажите широту  узла в <град>.<мин><сек> и нажмите кл.\"", "   Значение широты узла ", 90, &lat},
      {7, " Укажите долготу узла в <град>.<мин><сек> и нажмите кл.\"", "   Значение долготы узла ", 180, &lon},
  };
  for (const auto& c : coords) {
    do {
      ctx().StatusRow = int16_t(c.row);
      kit.SetBg(1);
      kit.SetCursorMode(1);
      kit.NextStatusLine();
      Say(15, c.question);
      Say(13, "Enter");
      Say(15, "\": ");
      kit.SetFg(13);
      kit.ReadReal(*c.value);
      kit.SetFg(15);
      if (ctx().DialogState != -2) kit.FormatError();
      if (ctx().DialogState == 0 && (*c.value < -c.limit || *c.value > c.limit)) {
        ctx().DialogState = 1;
        ctx().StatusRow = 18;
        kit.SetColors(15, 4);
        kit.NextStatusLine();
        kit.Put(c.message);
        kit.PutLn(ending);
        kit.RetryPrompt();
      }
      if (ctx().DialogState != 0) kit.ClearLines(19, 5);
    } while (ctx().DialogState == 1);
    if (ctx().DialogState != 0) return false;
  }
  do {
    ctx().StatusRow = 8;
    kit.SetBg(1);
    kit.NextStatusLine();
    kit.SetCursorMode(1);
    Say(15, " Укажите признак обозначения узла ( ");
    Say(14, "0");
    Say(15, " - круг, ");
    Say(14, "3");
    Say(15, " - треугольник, ");
    Say(14, "4");
    Say(15, " - квадрат ) ");
    kit.PutLn();
    kit.NextStatusLine();
    Say(15, " и нажмите кл.\"");
    Say(13, "Enter");
    Say(15, "\": ");
    kit.SetFg(13);
    kit.ReadInteger(marker);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState == 0 && marker != 0 && marker != 3 && marker != 4) {
      ctx().DialogState = 1;
      ctx().StatusRow = 18;
      kit.SetColors(15, 4);
      kit.NextStatusLine();
      kit.Put("   Значение признака ");
      kit.Put(ending);
      kit.RetryPrompt();
      kit.ClearLines(19, 5);
    }
  } while (ctx().DialogState == 1);
  return ctx().DialogState == 0;
}

void NetProgram::NodesDirective() {
  Heading(" Исполняется директива 2 - коррекция состава и характеристик узлов.");
  kit.SetColors(15, 1);
  kit.NextStatusLine();
  Say(15, " Укажите номер узла ");
  Say(14, "NUZ ");
  Say(15, ", ( для исключения узла - ");
  Say(14, "NUZ<0");
  Say(15, " ) и нажмите кл.\"");
  Say(13, "Enter");
  Say(15, "\":");
  kit.PutLn();
  do {
    int16_t nuz = 0;
    ctx().StatusRow = 5;
    kit.SetColors(14, 1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    kit.Put(" NUZ= ");
    kit.SetFg(13);
    kit.ReadInteger(nuz);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState == 0) {
      const int wanted = std::abs(int(nuz));
      NetNode* node = db.FindNumber(wanted);
      double lat = 0, lon = 0;
      int16_t marker = 0;
      if (node && nuz > 0) {
        kit.SetFg(14);
        kit.NextStatusLine();
        kit.PutLn(" Корректируются характеристики узла.");
        kit.SetFg(15);
        if (AskNodeValues("недопустимо ! ", lat, lon, marker)) {
          if (node->Lat != lat || node->Lon != lon || node->Marker != marker) unsaved_ = true;
          node->Lat = lat;
          node->Lon = lon;
          node->Marker = marker;
          kit.SetColors(14, 1);
          kit.NextStatusLine();
          kit.PutLn(" Новые координаты и признак введены.");
          kit.SetFg(15);
        }
      } else if (node) {
        db.RemoveNode(node);
        unsaved_ = true;
        kit.SetBg(4);
        kit.NextStatusLine();
        Say(15, " Узел  ");
        Say(14, Num(wanted));
        Say(15, "  и линии связи с ним исключены.");
        kit.PutLn();
      } else if (nuz > 0) {
        kit.SetFg(14);
        kit.NextStatusLine();
        kit.PutLn(" Включается новый узел.");
        kit.SetFg(15);
        if (AskNodeValues("задано неверно! ", lat, lon, marker)) {
          NetNode* n = db.AddNode(nuz);
          unsaved_ = true;
          n->Lat = lat;
          n->Lon = lon;
          n->Marker = marker;
          kit.SetFg(14);
          kit.NextStatusLine();
          kit.PutLn(" Координаты и признак нового узла введены.");
          kit.SetFg(15);
        }
      } else if (nuz < 0) {
        kit.SetColors(15, 4);
        kit.NextStatusLine();
        kit.PutLn("   Указанный узел отсутствует! Введена ли база?");
      }
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);
  if (ctx().DialogState != 0)
    ctx().DialogState = 0;
  else
    DirectiveDone();
  db.RecomputeExtent();
}

// --- directive 3: lines ------------------------------------------------------------

bool NetProgram::AskDisplayFlag(int16_t& flag) {
  kit.NextStatusLine();
  kit.PutLn(" Укажите признак для отображения линии:");
  kit.NextStatusLine();
  Say(14, "    0");
  Say(15, " - статического;");
  kit.PutLn();
  kit.NextStatusLine();
  Say(14, "    1");
  Say(15, " - динамического;");
  kit.PutLn();
  do {
    ctx().StatusRow = 12;
    kit.SetBg(1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    Say(15, " и нажмите кл.\"");
    Say(13, "Enter");
    Say(15, "\": ");
    kit.SetFg(13);
    kit.ReadInteger(flag);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    // The error lines are cleared before the question is asked again.
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);
  if (ctx().DialogState != 0) return false;
  ChannelInstructions();
  return true;
}

void NetProgram::ChannelInstructions() {
  kit.NextStatusLine();
  Say(15, " Для окончания ввода набрать ");
  Say(14, "TK=0");
  Say(15, " и ");
  Say(14, "QK");
  Say(15, " - любое целое число.");
  kit.PutLn();
  kit.NextStatusLine();
  Say(15, " Наберите, разделяя пробелом, значения типа ");
  Say(14, "ТК ");
  Say(15, "и количества ");
  Say(14, "QK ");
  Say(15, "каналов в линии");
  kit.PutLn();
  kit.NextStatusLine();
  Say(15, "и нажмите кл. \"");
  Say(13, "Enter");
  Say(15, "\":");
  kit.PutLn();
}

void NetProgram::LastPairLine(int16_t tk, int16_t qk) {
  ctx().StatusRow = 22;
  kit.SetColors(0, 7);
  kit.NextStatusLine();
  Say(0, " TK\\QK= ");
  Say(9, Num(tk) + " " + Num(qk));
  Say(0, " - последняя введенная комбинация.");
}

namespace {

// One pass of the channel-pair question; returns whether a pair was accepted.
bool ReadPair(kit::Kit& k, int16_t& tk, int16_t& qk) {
  k.ctx.StatusRow = 16;
  k.SetColors(14, 1);
  k.SetCursorMode(1);
  k.NextStatusLine();
  k.Put(" TK\\QK= ");
  k.SetFg(13);
  k.ReadIntPair(tk, qk);
  k.SetFg(15);
  if (k.ctx.DialogState != -2) k.FormatError();
  return k.ctx.DialogState == 0;
}

}  // namespace

void NetProgram::CorrectLine(NetLine* line) {
  kit.NextStatusLine();
  kit.SetFg(14);
  kit.PutLn(" Корректируются характеристики линии.");
  kit.SetFg(15);
  int16_t flag = 0;
  if (!AskDisplayFlag(flag)) return;
  if (line->Display != flag) unsaved_ = true;
  line->Display = flag;
  int16_t tk = 1, qk = 0;
  do {
    if (ReadPair(kit, tk, qk) && tk >= 1) {
      if (ChannelGroup* g = NetDatabase::FindGroup(line, tk)) {
        if (g->Count != qk || qk == 0) unsaved_ = true;
        g->Count = qk;
        if (qk == 0) NetDatabase::RemoveGroup(line, g);
      } else {
        NetDatabase::AddGroup(line, tk, qk);
        unsaved_ = true;
        LastPairLine(tk, qk);
      }
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1 || (tk >= 1 && ctx().DialogState != -2));
  kit.SetFg(14);
  ctx().StatusRow = 16;
  if (ctx().DialogState == -2) {
    kit.SetBg(4);
    kit.NextStatusLine();
    kit.PutLn(" Корректировка выполнена, но возможно, не полностью.");
    kit.SetColors(15, 1);
    kit.NextStatusLine();
    Say(15, " Нажмите кл. \"");
    Say(29, "Enter");
    Say(15, "\".");
    kit.SetCursorMode(2);
    WaitEnterOrEsc();
  } else {
    kit.NextStatusLine();
    kit.PutLn(" Корректировка закончена.");
  }
}

void NetProgram::NewLine(NetNode* start, NetNode* end) {
  kit.SetFg(14);
  kit.NextStatusLine();
  kit.PutLn(" Вводится новая линия.");
  kit.SetFg(15);
  int16_t flag = 0;
  NetLine* line = nullptr;
  int16_t lastTk = 0, lastQk = 0;
  if (AskDisplayFlag(flag)) {
    int16_t tk = 1, qk = 0;
    do {
      if (ReadPair(kit, tk, qk) && tk >= 1) {
        if (!line) {
          line = db.AddLine(start, end);
          unsaved_ = true;
          line->Display = flag;
          line->Flow = 0;
        }
        if (NetDatabase::FindGroup(line, tk)) {
          ctx().DialogState = 1;
          ctx().StatusRow = 18;
          kit.SetColors(14, 4);
          kit.NextStatusLine();
          kit.PutLn("  Тип канала указан повторно.");
          kit.RetryPrompt();
          kit.ClearLines(19, 3);
        } else {
          NetDatabase::AddGroup(line, tk, qk);
          lastTk = tk;
          lastQk = qk;
        }
      }
      if (ctx().DialogState != 0) kit.ClearLines(19, 5);
      if (line) LastPairLine(lastTk, lastQk);
    } while (ctx().DialogState == 1 || (tk >= 1 && ctx().DialogState != -2));
  }
  if (line) {
    kit.SetFg(14);
    ctx().StatusRow = 16;
    if (ctx().DialogState == -2) {
      kit.SetBg(4);
      kit.NextStatusLine();
      kit.PutLn(" Данные по новой линии введены, но возможно, не полностью.");
      kit.SetColors(15, 1);
      kit.NextStatusLine();
      Say(15, " Нажмите кл. \"");
      Say(29, "Enter");
      Say(15, "\".");
      kit.SetCursorMode(2);
      WaitEnterOrEsc();
    } else {
      kit.NextStatusLine();
      kit.PutLn(" Новая линия введена.");
    }
  } else {
    kit.SetColors(15, 4);
    ctx().StatusRow = 16;
    kit.NextStatusLine();
    kit.PutLn(" Новая линия не введена! ");
  }
}

void NetProgram::LinesDirective() {
  Heading(" Исполняется директива 3 - корректировка характеристик линии.");
  kit.SetColors(15, 1);
  kit.NextStatusLine();
  Say(15, " Укажите номер узла-начала линии ");
  Say(14, "NNL ");
  Say(15, "(для исключения линии - ");
  Say(14, "NNL<0");
  Say(15, " )");
  kit.PutLn();
  kit.NextStatusLine();
  Say(15, " и нажмите кл.\"");
  Say(13, "Enter");
  Say(15, "\":");
  kit.PutLn();
  do {
    int16_t nnl = 0, nkl = 0;
    ctx().StatusRow = 5;
    kit.SetColors(14, 1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    kit.Put(" NNL= ");
    kit.SetFg(13);
    kit.ReadInteger(nnl);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    NetNode* start = nullptr;
    NetNode* end = nullptr;
    if (ctx().DialogState == 0) {
      start = FindNode(nnl);
      if (start) {
        kit.NextStatusLine();
        Say(15, " Укажите номер узла-конца линии ");
        Say(14, "NKL ");
        Say(15, "и нажмите кл.\"");
        Say(13, "Enter");
        Say(15, "\":");
        kit.PutLn();
        do {
          ctx().StatusRow = 7;
          kit.SetColors(14, 1);
          kit.SetCursorMode(1);
          kit.NextStatusLine();
          kit.Put(" NKL= ");
          kit.SetFg(13);
          kit.ReadInteger(nkl);
          kit.SetFg(15);
          if (ctx().DialogState != -2) kit.FormatError();
          if (ctx().DialogState != 0) {
            kit.ClearLines(19, 5);
          } else if (nkl > 0) {
            end = FindNode(nkl);
          } else {
            ctx().StatusRow = 18;
            kit.SetColors(15, 4);
            kit.NextStatusLine();
            ctx().DialogState = 1;
            kit.PutLn("   Номер узла-конца линии должен быть положительным!");
            kit.RetryPrompt();
            kit.ClearLines(19, 3);
          }
        } while (ctx().DialogState == 1);
      }
    }
    if (ctx().DialogState == 0 && start && end) {
      NetLine* line = db.FindLine(std::abs(int(nnl)), nkl);
      if (line && nnl > 0) {
        CorrectLine(line);
      } else if (!line && nnl < 0) {
        kit.SetColors(15, 4);
        kit.NextStatusLine();
        kit.PutLn(" Указанная для исключения линия отсутствует!");
      } else if (line && nnl < 0) {
        kit.SetBg(4);
        kit.NextStatusLine();
        kit.PutLn(" Линия исключена. ");
        db.RemoveLine(line);
        unsaved_ = true;
      } else if (!line && nnl > 0) {
        NewLine(start, end);
      }
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);
  if (ctx().DialogState != 0)
    ctx().DialogState = 0;
  else
    DirectiveDone();
}

// --- directives 5 and 6: node and line characteristics ----------------------------

void NetProgram::NodeInfoDirective() {
  Heading(" Исполняется директива 5 - визуализация характеристик узла.");
  ctx().DialogState = 0;
  if (db.Empty()) {
    NodesEmptyMessage();
  } else {
    kit.SetFg(15);
    do {
      int16_t number = 0;
      ctx().StatusRow = 5;
      kit.SetBg(1);
      kit.NextStatusLine();
      Say(15, " Укажите номер узла и нажмите кл.\"");
      Say(13, "Enter");
      Say(15, "\": ");
      kit.SetFg(13);
      kit.ReadInteger(number);
      kit.SetFg(15);
      if (ctx().DialogState != -2) kit.FormatError();
      if (ctx().DialogState == 0) {
        NetNode* n = db.FindNumber(number);
        kit.SetBg(0);
        kit.NextStatusLine();
        ctx().StatusRow = 7;
        if (n) {
          const bool linked = n->Links != nullptr;
          kit.SetBg(linked ? 1 : 4);
          kit.NextStatusLine();
          Say(15, linked ? " Узлу " : " Узел ");
          Say(14, Num(n->Number));
          Say(15, " (");
          Say(14, Dms(n->Lat, 6) + "," + Dms(n->Lon, 7) + ", " + Num(n->Marker));
          Say(15, linked ? ") инцидентны узлы: " : ") изолированный");
          kit.SetFg(14);
          for (NodeLink* k = n->Links; k; k = k->Next) kit.Put(" " + Num(k->Neighbour->Number));
          Say(15, ".");
          kit.PutLn();
        } else {
          kit.SetBg(4);
          kit.NextStatusLine();
          kit.PutLn(" Указанный узел отсутствует.");
        }
      }
      // The error lines are cleared before the question is asked again.
      if (ctx().DialogState != 0) kit.ClearLines(19, 5);
    } while (ctx().DialogState == 1);
  }
  if (ctx().DialogState != 0)
    ctx().DialogState = 0;
  else
    DirectiveDone();
}

void NetProgram::LineInfoDirective() {
  Heading(" Исполняется директива 6 - визуализация характеристик линии.");
  ctx().DialogState = 0;
  if (!db.Lines) {
    LinesEmptyMessage();
  } else {
    do {
      int16_t a = 0, b = 0;
      ctx().StatusRow = 5;
      kit.SetColors(15, 1);
      kit.NextStatusLine();
      Say(15, " Укажите номер узла-начала линии ");
      Say(15, "и нажмите кл.\"");
      Say(13, "Enter");
      Say(15, "\": ");
      kit.SetFg(13);
      kit.ReadInteger(a);
      kit.SetFg(15);
      if (ctx().DialogState != -2) kit.FormatError();
      if (ctx().DialogState == 0) {
        do {
          ctx().StatusRow = 6;
          kit.SetBg(1);
          kit.NextStatusLine();
          Say(15, " Укажите номер узла-конца  линии и нажмите кл.\"");
          Say(13, "Enter");
          Say(15, "\": ");
          kit.SetFg(13);
          kit.ReadInteger(b);
          kit.SetFg(15);
          if (ctx().DialogState != -2) kit.FormatError();
          if (ctx().DialogState != 0) {
            kit.ClearLines(19, 5);
            continue;
          }
          if (a == b) {
            ctx().StatusRow = 7;
            kit.SetBg(0);
            kit.NextStatusLine();
            ctx().StatusRow = 8;
            kit.SetColors(15, 4);
            kit.NextStatusLine();
            kit.PutLn(" Номера узлов начала и конца линии совпадают!");
            continue;
          }
          NetLine* l = db.FindLine(a, b);
          if (!l) {
            kit.SetColors(15, 4);
            ctx().StatusRow = 8;
            kit.NextStatusLine();
            kit.PutLn(" Указанная линия отсутствует!");
            continue;
          }
          ctx().StatusRow = 7;
          kit.SetBg(0);
          kit.NextStatusLine();
          ctx().StatusRow = 8;
          kit.SetColors(15, 1);
          auto nodeLine = [&](const char* title, const NetNode* n) {
            kit.NextStatusLine();
            Say(15, title);
            Say(14, Num(n->Number));
            Say(15, " (");
            Say(14, Dms(n->Lat, 6) + "," + Dms(n->Lon, 7) + ", " + Num(n->Marker));
            Say(15, ")");
            kit.PutLn();
          };
          nodeLine(" Узел-начало линии: ", l->Start);
          nodeLine(" Узел-конец  линии: ", l->End);
          if (l->Channels) {
            kit.NextStatusLine();
            Say(15, " Емкость линии (");
            Say(14, "тип/кол-во");
            Say(15, " КС ): ");
            kit.SetFg(14);
            for (ChannelGroup* g = l->Channels; g; g = g->Next) kit.Put("  " + Num(g->Kind) + "/" + Num(g->Count));
            kit.PutLn();
          }
          kit.NextStatusLine();
          Say(15, " Общее количество каналов максимального потока в линии равно ");
          Say(14, Num(std::labs(long(l->Flow))));
          kit.PutLn();
          if (l->Flow != 0) {
            const NetNode* from = l->Flow > 0 ? l->Start : l->End;
            const NetNode* to = l->Flow > 0 ? l->End : l->Start;
            kit.NextStatusLine();
            Say(15, " (в направлении от ");
            Say(13, Num(from->Number));
            Say(15, " к ");
            Say(13, Num(to->Number));
            Say(15, ")");
            kit.PutLn();
          }
          kit.NextStatusLine();
          Say(15, " Отображение - ");
          Say(14, l->Display != 0 ? "динамическое" : "статическое");
          kit.PutLn();
        } while (ctx().DialogState == 1);
      }
      if (ctx().DialogState != 0) kit.ClearLines(19, 5);
    } while (ctx().DialogState == 1);
  }
  if (ctx().DialogState != 0)
    ctx().DialogState = 0;
  else
    DirectiveDone();
}

// --- directive 7: the network tasks --------------------------------------------------

bool NetProgram::AskSourceAndSink(NetNode*& source, NetNode*& sink) {
  do {
    int16_t numis = 0, numst = 0;
    source = sink = nullptr;
    kit.ClearLines(11, 2);
    ctx().StatusRow = 8;
    kit.SetBg(1);
    kit.NextStatusLine();
    kit.SetFg(14);
    kit.Put(" NUMIS= ");
    kit.SetFg(13);
    kit.ReadInteger(numis);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState != 0) {
      kit.ClearLines(19, 5);
      continue;
    }
    if (numis <= 0) {
      ctx().StatusRow = 18;
      kit.SetColors(15, 4);
      kit.NextStatusLine();
      ctx().DialogState = 1;
      kit.PutLn("   Номер узла-источника должен быть положительным!");
      kit.RetryPrompt();
      kit.ClearLines(19, 3);
      continue;
    }
    source = db.FindNumber(numis);
    if (!source) {
      kit.SetBg(4);
      ctx().StatusRow = 18;
      ctx().DialogState = 1;
      kit.NextStatusLine();
      kit.PutLn(" Указанный номер узла-источника  отсутствует! Введена ли база?");
      kit.RetryPrompt();
      kit.ClearLines(19, 3);
      continue;
    }
    kit.NextStatusLine();
    Say(15, " Укажите номер узла-стока и нажмите кл. \"");
    Say(13, "Enter");
    Say(15, "\": ");
    do {
      sink = nullptr;
      ctx().StatusRow = 10;
      kit.SetColors(14, 1);
      kit.NextStatusLine();
      kit.Put(" NUMST= ");
      kit.SetFg(13);
      kit.ReadInteger(numst);
      kit.SetFg(15);
      if (ctx().DialogState != -2) kit.FormatError();
      if (ctx().DialogState == 0) {
        if (numst <= 0) {
          ctx().StatusRow = 18;
          kit.SetColors(15, 4);
          kit.NextStatusLine();
          ctx().DialogState = 1;
          kit.PutLn("   Номер узла-стока должен быть положительным!");
          kit.RetryPrompt();
          kit.ClearLines(19, 3);
        } else if (!(sink = db.FindNumber(numst))) {
          kit.SetBg(4);
          ctx().StatusRow = 18;
          ctx().DialogState = 1;
          kit.NextStatusLine();
          kit.PutLn(" Указанный номер узла-стока в cписке узлов отсутствует!");
          kit.RetryPrompt();
          kit.ClearLines(19, 3);
        }
      }
      if (ctx().DialogState != 0) kit.ClearLines(19, 5);
    } while (ctx().DialogState == 1);
    if (ctx().DialogState == 0 && source->Number == sink->Number) {
      kit.SetBg(4);
      ctx().StatusRow = 18;
      ctx().DialogState = 1;
      kit.NextStatusLine();
      kit.PutLn(" Номера узла-источника и узла-стока одинаковы!");
      kit.RetryPrompt();
      kit.ClearLines(19, 3);
    }
  } while (ctx().DialogState == 1);
  return ctx().DialogState == 0;
}

void NetProgram::TasksDirective() {
  static const char* const kTitles[3] = {
      " - отказ от задания;",
      " - определение максимального связного потока",
      " - определение кратчайших маршрутов",
  };
  kit.ShowBanner();
  kit.SetColors(4, 2);
  kinds.clear();
  kit.NextStatusLine();
  kit.PutLn(" Исполняется директива 7 - определение характеристик сети.");
  kit.NextStatusLine();
  kit.PutLn(" Могут быть выполнены задания:");
  for (int i = 0; i < 3; ++i) {
    kit.NextStatusLine();
    Say(14, "    " + Num(i));
    Say(4, kTitles[i]);
    kit.PutLn();
  }
  int16_t task = -1;
  NetNode* source = nullptr;
  NetNode* sink = nullptr;
  bool ready = false;
  do {
    ctx().StatusRow = 8;
    kit.SetColors(4, 2);
    kit.NextStatusLine();
    kit.SetCursorMode(1);
    Say(4, " Наберите номер задания и нажмите кл.\"");
    Say(15, "Enter");
    Say(4, "\": ");
    kit.SetFg(15);
    kit.ReadInteger(task);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState == 0) {
      if (task < 0 || task > 2) {
        kit.SetBg(4);
        ctx().StatusRow = 18;
        ctx().DialogState = 1;
        kit.NextStatusLine();
        kit.PutLn(" Номер задания ошибочен!");
        kit.RetryPrompt();
      } else if (task != 0 && db.Empty()) {
        NodesEmptyMessage();
      } else if (task != 0) {
        kit.ClearLines(5, 5);
        kit.SetColors(4, 2);
        ctx().StatusRow = 5;
        kit.NextStatusLine();
        kit.PutLn(std::string(" Исполняется задание ") + Num(task) + kTitles[task]);
        kit.SetColors(15, 1);
        ctx().StatusRow = 7;
        kit.NextStatusLine();
        Say(15, " Укажите номер узла-источника и нажмите кл. \"");
        Say(13, "Enter");
        Say(15, "\": ");
        ready = AskSourceAndSink(source, sink);
      }
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);

  if (ready && task == 1) FlowTask(source, sink);
  if (ready && task == 2) RoutesTask(source, sink);

  if (ctx().DialogState != 0 || task == 0)
    ctx().DialogState = 0;
  else
    DirectiveDone();
}

void NetProgram::FlowTask(NetNode* source, NetNode* sink) {
  kinds.clear();
  kit.SetBg(1);
  kit.NextStatusLine();
  Say(15, " Укажите учитываемый при определении макс. связного потока ");
  Say(14, "тип");
  Say(15, " КС - ");
  Say(14, "TKS");
  kit.PutLn();
  kit.NextStatusLine();
  Say(15, " (для окончания ввода положить ");
  Say(14, "TKS=0");
  Say(15, ") и нажмите кл. \"");
  Say(13, "Enter");
  Say(15, "\":");
  kit.PutLn();
  int16_t tks = 1;
  do {
    ctx().StatusRow = 13;
    kit.SetColors(14, 1);
    kit.NextStatusLine();
    kit.Put(" TKS= ");
    kit.SetFg(13);
    kit.ReadInteger(tks);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState == 0 && tks > 0) {
      if (HasKind(kinds, tks)) {
        kit.SetBg(4);
        ctx().StatusRow = 18;
        ctx().DialogState = 1;
        kit.NextStatusLine();
        kit.PutLn(" Указанный вид КС задан повторно.");
        kit.RetryPrompt();
      } else {
        kinds.insert(kinds.begin(), tks);
        ctx().StatusRow = 22;
        kit.SetColors(0, 7);
        kit.NextStatusLine();
        Say(0, " TKS= ");
        Say(9, Num(tks));
        Say(0, " - последнее введенное значение.");
      }
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1 || (tks >= 1 && ctx().DialogState != -2));
  if (ctx().DialogState == -2) {
    kinds.clear();
    return;
  }
  kit.ClearLines(23, 1);
  kit.ClearLines(13, 2);
  int16_t relays = 0;
  do {
    ctx().StatusRow = 11;
    kit.SetBg(1);
    kit.NextStatusLine();
    kit.SetCursorMode(1);
    Say(15, " Укажите допустимое количество переприемов и нажмите кл. \"");
    Say(13, "Enter");
    Say(15, "\": ");
    kit.SetFg(13);
    kit.ReadInteger(relays);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState == 0 && relays < 0) {
      ctx().StatusRow = 18;
      kit.SetColors(15, 4);
      kit.NextStatusLine();
      ctx().DialogState = 1;
      kit.PutLn("   Значение количества переприемов должно быть неотрицательным!");
      kit.RetryPrompt();
    }
    // The error lines are cleared before the question is asked again.
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);
  if (ctx().DialogState != 0) return;

  const int64_t total = MaxConnectedFlow(db, source, sink, relays, kinds);
  kit.SetColors(4, 7);
  ctx().StatusRow = 15;
  kit.NextStatusLine();
  Say(4, " Максимальный связной поток из узла ");
  Say(0, Num(source->Number));
  Say(4, " в узел ");
  Say(0, Num(sink->Number));
  Say(4, " равен ");
  Say(31, std::to_string(total));
  kit.PutLn();
  kit.SetColors(14, 4);
  ctx().StatusRow = 18;
  kit.NextStatusLine();
  kit.PutLn("   Задание исполнено.");
  kit.NextStatusLine();
  Say(15, " Для визуализации потока отобразите схему связи в");
  Say(30, " динамическом ");
  Say(15, "режиме.");
  kinds.clear();
}

void NetProgram::RoutesTask(NetNode* source, NetNode* sink) {
  ShortestRoutes(db, source->Number, sink->Number);
  kit.SetColors(14, 4);
  ctx().StatusRow = 18;
  kit.NextStatusLine();
  kit.PutLn("   Задание исполнено.");
  kit.NextStatusLine();
  Say(15, " Для представления результата отобразите схему связи в ");
  Say(30, "динамическом ");
  Say(15, "режиме.");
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

// --- directive 9: distances --------------------------------------------------------

void NetProgram::DistanceHeading(std::string_view task, bool blankAfter) {
  kit.ShowBanner();
  kit.SetColors(4, 2);
  kit.NextStatusLine();
  kit.PutLn(" Исполняется директива 9 - определение расстояний.");
  kit.SetBg(0);
  kit.NextStatusLine();
  kit.PutLn();
  kit.SetBg(2);
  kit.NextStatusLine();
  kit.PutLn(task);
  if (blankAfter) {
    kit.SetBg(0);
    kit.NextStatusLine();
    kit.PutLn();
  }
}

NetNode* NetProgram::AskDistanceNode(int row, std::string_view question, bool second, std::string_view nonPositive) {
  NetNode* node = nullptr;
  do {
    int16_t number = 0;
    node = nullptr;
    ctx().StatusRow = int16_t(row);
    kit.SetColors(15, 1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    Say(15, question);
    Say(13, "Enter");
    Say(15, "\": ");
    kit.SetFg(13);
    kit.ReadInteger(number);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState != 0) {
      kit.ClearLines(19, 5);
      continue;
    }
    if (number < 1) {
      ctx().StatusRow = 18;
      kit.SetColors(15, 4);
      kit.NextStatusLine();
      ctx().DialogState = 1;
      kit.Put(nonPositive);
      kit.RetryPrompt();
      kit.ClearLines(19, 3);
      continue;
    }
    node = db.FindNumber(number);
    if (node) continue;
    ctx().DialogState = 1;
    ctx().StatusRow = 18;
    if (second) {
      // Written where the cursor stands, right after the number typed.
      kit.SetColors(15, 4);
      kit.PutLn(" Указанный узел отсутствует! ");
    } else {
      kit.SetColors(15, 4);
      kit.NextStatusLine();
      kit.Put(" Указанный узел отсутствует! Введена ли база?");
    }
    kit.RetryPrompt();
    kit.ClearLines(19, 3);
  } while (ctx().DialogState == 1);
  return ctx().DialogState == 0 ? node : nullptr;
}

void NetProgram::DistanceTask() {
  DistanceHeading(" Исполняется задание 1 - определение расстояния между двумя узлами.", true);
  NetNode* first = AskDistanceNode(6, " Укажите номер первого узла и нажмите кл.\"", false,
                                   "   Номер узла должен быть положительным!");
  if (!first) return;
  NetNode* second = AskDistanceNode(7, " Укажите номер второго узла и нажмите кл.\"", true,
                                    "   Номер узла должен быть положительным!");
  if (!second) return;
  const double d = NodeDistance(first->Lat, first->Lon, second->Lat, second->Lon);
  kit.SetColors(4, 15);
  ctx().StatusRow = 10;
  kit.NextStatusLine();
  Say(4, " Расстояние между узлами ");
  Say(0, Num(first->Number));
  Say(4, " и ");
  Say(0, Num(second->Number));
  Say(4, " равно ");
  Say(14, files::Fixed(d, 4, 3));
  Say(4, " км.");
  kit.PutLn();
}

void NetProgram::NearestTask() {
  DistanceHeading(" Исполняется задание 2 - определение узлов, ближайших к заданному.", true);
  NetNode* ref = AskDistanceNode(6, " Укажите номер опорного узла и нажмите кл.\"", false,
                                 "   Номер опорного узла должен быть положительным!");
  if (!ref) return;
  int16_t q = 0;
  do {
    ctx().StatusRow = 7;
    kit.SetColors(15, 1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    Say(15, " Укажите количество ближайших узлов Q (");
    Say(14, "0<Q<" + Num(db.NodeCount));
    Say(15, ") и нажмите кл.\"");
    Say(13, "Enter");
    Say(15, "\": ");
    kit.SetFg(13);
    kit.ReadInteger(q);
    kit.SetFg(15);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState == 0 && (q < 1 || q >= db.NodeCount)) {
      ctx().DialogState = 1;
      ctx().StatusRow = 18;
      kit.SetBg(4);
      kit.NextStatusLine();
      kit.Put(" Количество ближайших узлов задано неверно!");
      kit.RetryPrompt();
      kit.ClearLines(19, 3);
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);
  if (ctx().DialogState != 0) return;

  const std::vector<NearEntry> list = NearestNodes(db, ref, q);
  if (list.empty()) {
    kit.SetBg(4);
    kit.NextStatusLine();
    kit.PutLn(" Список ближайших узлов пуст!");
    return;
  }
  kit.SetBg(15);
  kit.SetFg(4);
  kit.NextStatusLine();
  Say(4, " Ближайшими к узлу ");
  Say(0, Num(ref->Number));
  Say(4, " являются узлы: ");
  kit.PutLn();
  constexpr size_t kPage = 13;
  for (size_t from = 0; from < list.size(); from += kPage) {
    ctx().StatusRow = 9;
    kit.SetBg(15);
    for (size_t i = 0; i < kPage; ++i) {
      const size_t at = from + i;
      if (at < list.size()) {
        kit.SetFg(0);
        kit.NextStatusLine();
        kit.Put("     " + files::Int(list[at].Number, 5));
        kit.SetFg(14);
        kit.Put(files::Fixed(list[at].Distance, 10, 3));
        kit.PutLn(" км.");
      } else {
        kit.NextStatusLine();
      }
    }
    if (from + kPage < list.size()) {
      kit.SetColors(15, 1);
      kit.NextStatusLine();
      Say(15, "Нажмите кл.\"");
      Say(29, "Enter");
      Say(15, "\".");
      kit.SetCursorMode(2);
      kit.WaitKeys({kbd::kEnter});
    }
  }
  ctx().StatusRow = 22;
}

void NetProgram::DistanceDirective() {
  DistanceHeading(" Могут быть исполнены задания: ", false);
  static const char* const kTasks[3][2] = {
      {"    0", " - выход из подпрограммы;"},
      {"    1", " - определение расстояния между двумя узлами;"},
      {"    2", " - определение узлов, ближайших к заданному."},
  };
  for (const auto& t : kTasks) {
    kit.NextStatusLine();
    Say(14, t[0]);
    Say(4, t[1]);
    kit.PutLn();
  }
  int16_t task = -1;
  do {
    ctx().StatusRow = 9;
    kit.SetColors(4, 2);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    Say(4, " Наберите номер задания и нажмите кл.\"");
    Say(15, "Enter");
    Say(4, "\": ");
    kit.SetFg(15);
    kit.ReadInteger(task);
    if (ctx().DialogState != -2) kit.FormatError();
    if (ctx().DialogState == 0 && (task < 0 || task > 2)) {
      kit.SetBg(4);
      ctx().DialogState = 1;
      ctx().StatusRow = 18;
      kit.NextStatusLine();
      kit.PutLn(" Номер поддирективы ошибочен! ");
      kit.RetryPrompt();
      kit.ClearLines(19, 3);
    }
    if (ctx().DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx().DialogState == 1);
  if (ctx().DialogState == 0 && task == 1) DistanceTask();
  if (ctx().DialogState == 0 && task == 2) NearestTask();
  if (ctx().DialogState != 0 || task == 0)
    ctx().DialogState = 0;
  else
    DirectiveDone();
}

}  // namespace network
