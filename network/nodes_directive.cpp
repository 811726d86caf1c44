// Directive 2 of the network program: adding, correcting and removing nodes.
#include <cstdlib>

#include "network/program.h"
#include "network/program_helpers.h"

namespace network {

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

}  // namespace network
