// Directives 5 and 6 of the network program: what the database and the last
// network task hold for one node and for one line.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include "network/program.h"
#include "network/program_helpers.h"
#include "platform/files/files.h"

namespace network {

namespace {

// A node's latitude, longitude and marker: <deg>.<min><sec> with 4 decimals.
std::string Place(const NetNode* n) {
  return files::Fixed(n->Lat, 6, 4) + "," + files::Fixed(n->Lon, 7, 4) + ", " + files::Int(n->Marker);
}

}  // namespace

// The question for a node's number on row `row` + 1 in the prompt colours.
std::function<void()> NetProgram::NodeQuestion(int16_t row, std::string_view question) {
  // The closure holds a view of the text, not a copy, so the question must outlive it; the callers
  // pass string literals.
  return [this, row, question] {
    ctx().StatusRow = row;
    kit.SetColors(kPrompt);
    kit.NextStatusLine();
    EnterQuestion(question);
  };
}

// A number that no node has gets its refusal here, so the caller need not check it first.
void NetProgram::ShowNode(int16_t number) {
  NetNode* n = db.FindNumber(number);
  kit.SetBg(kBlack);
  kit.NextStatusLine();
  ctx().StatusRow = 7;
  if (!n) {
    kit.SetBg(kRed);
    kit.NextStatusLine();
    kit.PutLn(" Указанный узел отсутствует.");
    return;
  }
  // A node without links has no lines; this one test picks the background and both wordings of the
  // answer.
  const bool linked = n->Links != nullptr;
  std::string neighbours;
  // Numbers follow the Links order, and AddLine puts a new link at the head: a node joined to 7
  // and then to 9 gives " 9 7". Two lines to the same neighbour name it twice.
  for (NodeLink* k = n->Links; k; k = k->Next) neighbours += " " + files::Int(k->Neighbour->Number);
  kit.SetBg(linked ? kBlue : kRed);
  kit.NextStatusLine();
  kit.SayLn({{linked ? " Узлу " : " Узел ", kWhite},
             {files::Int(n->Number), kYellow},
             {" (", kWhite},
             {Place(n), kYellow},
             {linked ? ") инцидентны узлы: " : ") изолированный", kWhite},
             {neighbours, kYellow},
             {".", kWhite}});
}

void NetProgram::NodeInfoDirective() {
  kit.DirectiveHeading(" Исполняется директива 5 - визуализация характеристик узла.");
  ctx().DialogState = kGoOn;
  if (db.Empty()) {
    NodesEmptyMessage();
  } else {
    int16_t number = 0;
    if (kit.AskInteger(number, {.ask = NodeQuestion(5, " Укажите номер узла и нажмите кл.\""),
                                .lo = INT16_MIN,
                                .hi = INT16_MAX,
                                .clearRow = 19,
                                .clearCount = 5,
                                .afterFg = kWhite}))
      ShowNode(number);
  }
  // A state other than kGoOn skips the closing DirectiveDone and is put back to kGoOn for whatever
  // runs next.
  if (ctx().DialogState != kGoOn)
    ctx().DialogState = kGoOn;
  else
    DirectiveDone();
}

// The two numbers may come in either order, but the answer shows the ends as stored: asked for 7
// and 3, a line from 3 to 7 still has 3 as its start.
void NetProgram::ShowLine(int16_t a, int16_t b) {
  // Equal numbers are refused before the search, since FindLine would also match a line from a
  // node to itself.
  if (a == b) {
    ctx().StatusRow = 7;
    kit.SetBg(kBlack);
    kit.NextStatusLine();
    ctx().StatusRow = 8;
    kit.SetColors(kRefusal);
    kit.NextStatusLine();
    kit.PutLn(" Номера узлов начала и конца линии совпадают!");
    return;
  }
  const NetLine* l = db.FindLine(a, b);
  if (!l) {
    kit.SetColors(kRefusal);
    ctx().StatusRow = 8;
    kit.NextStatusLine();
    kit.PutLn(" Указанная линия отсутствует!");
    return;
  }
  ctx().StatusRow = 7;
  kit.SetBg(kBlack);
  kit.NextStatusLine();
  ctx().StatusRow = 8;
  kit.SetColors(kPrompt);
  // Naming std::pair in the first entry lets the list's type be deduced; the second entry is
  // converted to it.
  for (const auto& [title, n] : {std::pair{" Узел-начало линии: ", l->Start}, {" Узел-конец  линии: ", l->End}}) {
    kit.NextStatusLine();
    kit.SayLn({{title, kWhite}, {files::Int(n->Number), kYellow}, {" (", kWhite}, {Place(n), kYellow}, {")", kWhite}});
  }
  if (l->Channels) {
    std::string groups;
    // Newest group first, as AddGroup prepends: 1/60 followed by 2/30 comes out as "  2/30  1/60".
    for (ChannelGroup* g = l->Channels; g; g = g->Next)
      groups += "  " + files::Int(g->Kind) + "/" + files::Int(g->Count);
    kit.NextStatusLine();
    kit.SayLn({{" Емкость линии (", kWhite}, {"тип/кол-во", kYellow}, {" КС ): ", kWhite}, {groups, kYellow}});
  }
  kit.NextStatusLine();
  kit.SayLn({{" Общее количество каналов максимального потока в линии равно ", kWhite},
             {files::Int(std::labs(long(l->Flow))), kYellow}});
  // The sign of Flow is its direction, so the total above drops it: Flow -12 shows 12 channels,
  // going from End to Start. Zero has no direction and gets no row.
  if (l->Flow != 0) {
    const NetNode* from = l->Flow > 0 ? l->Start : l->End;
    const NetNode* to = l->Flow > 0 ? l->End : l->Start;
    kit.NextStatusLine();
    kit.SayLn({{" (в направлении от ", kWhite},
               {files::Int(from->Number), kKeyName},
               {" к ", kWhite},
               {files::Int(to->Number), kKeyName},
               {")", kWhite}});
  }
  kit.NextStatusLine();
  // Tested against zero, not 1, because ShortestRoutes also marks lines with -1.
  kit.SayLn({{" Отображение - ", kWhite}, {l->Display != 0 ? "динамическое" : "статическое", kYellow}});
}

void NetProgram::LineInfoDirective() {
  kit.DirectiveHeading(" Исполняется директива 6 - визуализация характеристик линии.");
  ctx().DialogState = kGoOn;
  // Nodes may exist without lines, so the test is on the line list and not on Empty.
  if (!db.Lines) {
    LinesEmptyMessage();
  } else {
    int16_t a = 0, b = 0;
    if (kit.AskInteger(a, {.ask = NodeQuestion(5, " Укажите номер узла-начала линии и нажмите кл.\""),
                           .lo = INT16_MIN,
                           .hi = INT16_MAX,
                           .clearRow = 19,
                           .clearCount = 5,
                           .afterFg = kWhite})) {
      if (kit.AskInteger(b, {.ask = NodeQuestion(6, " Укажите номер узла-конца  линии и нажмите кл.\""),
                             .lo = INT16_MIN,
                             .hi = INT16_MAX,
                             .clearRow = 19,
                             .clearCount = 5,
                             .afterFg = kWhite}))
        ShowLine(a, b);
      else
        kit.ClearLines(19, 5);
    }
  }
  if (ctx().DialogState != kGoOn)
    ctx().DialogState = kGoOn;
  else
    DirectiveDone();
}

}  // namespace network
