// Directives 5 and 6 of the network program: what the database and the last
// network task hold for one node and for one line.
#include <cstdlib>

#include "network/program.h"
#include "network/program_helpers.h"

namespace network {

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

}  // namespace network
