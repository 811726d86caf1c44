// Directive 2 of the network program: adding, correcting and removing nodes.
#include <cstdint>
#include <cstdlib>

#include "network/program.h"
#include "network/program_helpers.h"
#include "platform/files/files.h"

namespace network {

// Asks latitude, longitude and marker in turn and returns false as soon as one question does. The
// earlier outputs may be filled by then, so the caller must use the values only on true. The
// ending completes each refusal sentence, which lets EditNode word it differently for a known and
// a new node.
bool NetProgram::AskNodeValues(std::string_view ending, double& lat, double& lon, int16_t& marker) {
  // The two coordinate questions differ only in row, wording and limit, so one loop asks both;
  // value points at the caller's variable that takes the answer.
  const struct Coordinate {
    int16_t row;
    const char* question;
    const char* message;
    double limit;
    double* value;
  } coords[] = {
      {6, " Укажите широту  узла в <град>.<мин><сек> и нажмите кл.\"", "   Значение широты узла ", 90, &lat},
      {7, " Укажите долготу узла в <град>.<мин><сек> и нажмите кл.\"", "   Значение долготы узла ", 180, &lon},
  };
  for (const Coordinate& c : coords) {
    if (!kit.AskReal(*c.value, {.ask =
                                    [&] {
                                      // Set inside the callback, so the question goes to its own
                                      // row wherever earlier output left StatusRow.
                                      ctx().StatusRow = c.row;
                                      kit.SetBg(kBlue);
                                      kit.SetCursorMode(1);
                                      kit.NextStatusLine();
                                      EnterQuestion(c.question);
                                    },
                                .lo = -c.limit,
                                .hi = c.limit,
                                .outside =
                                    [&] {
                                      Refuse({{c.message, kWhite}, {ending, kWhite}}, false);
                                    },
                                .clearRow = 19,
                                .clearCount = 5,
                                .afterFg = kWhite}))
      return false;
  }
  // After a malformed marker the error rows stay until the marker is right.
  return kit.AskInteger(marker, {.ask =
                                     [this] {
                                       ctx().StatusRow = 8;
                                       kit.SetBg(kBlue);
                                       kit.NextStatusLine();
                                       kit.SetCursorMode(1);
                                       kit.SayLn({{" Укажите признак обозначения узла ( ", kWhite},
                                                  {"0", kYellow},
                                                  {" - круг, ", kWhite},
                                                  {"3", kYellow},
                                                  {" - треугольник, ", kWhite},
                                                  {"4", kYellow},
                                                  {" - квадрат ) ", kWhite}});
                                       kit.NextStatusLine();
                                       EnterQuestion(" и нажмите кл.\"");
                                     },
                                 .lo = 0,
                                 .hi = 4,
                                 .check = [](long m) { return m == 0 || m == 3 || m == 4; },
                                 .outside =
                                     [&] {
                                       // The range 0 to 4 alone would let 1 and 2 through; check
                                       // narrows it to the three markers the question offers.
                                       Refuse({{"   Значение признака ", kWhite}, {ending, kWhite}}, false);
                                       // This question gives no clearRow, unlike the coordinate
                                       // questions, so the handler clears the same five rows
                                       // itself.
                                       kit.ClearLines(19, 5);
                                     },
                                 .afterFg = kWhite});
}

// The sign chooses the work: a positive number corrects the node or adds it, a negative one
// removes the node of that absolute value, so -7 removes node 7.
void NetProgram::EditNode(int16_t nuz) {
  // Widened to int first: the absolute value of -32768 is 32768, which int16_t cannot hold.
  const int wanted = std::abs(int(nuz));
  NetNode* node = db.FindNumber(wanted);
  double lat = 0, lon = 0;
  int16_t marker = 0;
  if (nuz > 0) {
    // A node in the list is corrected, another one added.
    const bool known = node != nullptr;
    kit.SetFg(kYellow);
    kit.NextStatusLine();
    kit.PutLn(known ? " Корректируются характеристики узла." : " Включается новый узел.");
    kit.SetFg(kWhite);
    // Nothing in the database has been touched yet, so leaving the questions here keeps a known
    // node as it was and adds no half-filled new one.
    if (!AskNodeValues(known ? "недопустимо ! " : "задано неверно! ", lat, lon, marker)) return;
    if (!known) node = db.AddNode(nuz);
    // Must come before the assignments below, after which the values would always be equal. A new
    // node counts as a change without comparing its fields; a known node given the same values
    // again leaves unsaved_ as it was.
    if (!known || node->Lat != lat || node->Lon != lon || node->Marker != marker) unsaved_ = true;
    node->Lat = lat;
    node->Lon = lon;
    node->Marker = marker;
    kit.SetColors(kAnswer);
    kit.NextStatusLine();
    kit.PutLn(known ? " Новые координаты и признак введены." : " Координаты и признак нового узла введены.");
    kit.SetFg(kWhite);
  } else if (node) {
    // The message below uses wanted and not the node, which must not be touched after its removal.
    db.RemoveNode(node);
    unsaved_ = true;
    kit.SetBg(kRed);
    kit.NextStatusLine();
    kit.SayLn({{" Узел  ", kWhite}, {files::Int(wanted), kYellow}, {"  и линии связи с ним исключены.", kWhite}});
  } else if (nuz < 0) {
    // Reached only for a negative number with no such node; 0 without a matching node changes
    // nothing and shows no message.
    kit.SetColors(kRefusal);
    kit.NextStatusLine();
    kit.PutLn("   Указанный узел отсутствует! Введена ли база?");
  }
}

void NetProgram::NodesDirective() {
  kit.DirectiveHeading(" Исполняется директива 2 - коррекция состава и характеристик узлов.");
  kit.SetColors(kPrompt);
  kit.NextStatusLine();
  kit.SayLn({{" Укажите номер узла ", kWhite},
             {"NUZ ", kYellow},
             {", ( для исключения узла - ", kWhite},
             {"NUZ<0", kYellow},
             {" ) и нажмите кл.\"", kWhite},
             {"Enter", kKeyName},
             {"\":", kWhite}});
  int16_t nuz = 0;
  // The whole int16_t range is accepted because the sign carries the choice between editing and
  // removal; EditNode sorts the cases out.
  if (kit.AskInteger(nuz, {.ask = [this] { AnswerLine(5, " NUZ= "); },
                           .lo = INT16_MIN,
                           .hi = INT16_MAX,
                           .clearRow = 19,
                           .clearCount = 5,
                           .afterFg = kWhite})) {
    EditNode(nuz);
    // The questions inside EditNode can also end the dialogue; the message rows are then cleared
    // here.
    if (ctx().DialogState != kGoOn) kit.ClearLines(19, 5);
  }
  // A dialogue broken off ends only this directive: the state is set back to kGoOn, and
  // DirectiveDone is left out because nothing was completed.
  if (ctx().DialogState != kGoOn)
    ctx().DialogState = kGoOn;
  else
    DirectiveDone();
  // Runs on both paths, since a node added, moved or removed can change the extent; after an
  // abandoned dialogue it works over unchanged nodes.
  db.RecomputeExtent();
}

}  // namespace network
