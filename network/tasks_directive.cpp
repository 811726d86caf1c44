// Directive 7 of the network program: the maximum connected flow and the shortest
// routes between a source and a sink.
#include <cstdint>
#include <string>

#include "network/netalgo.h"
#include "network/program.h"
#include "network/program_helpers.h"
#include "network/task_checks.h"
#include "platform/files/files.h"

namespace network {

// Asks for a task, a source and a sink, then computes the maximum connected flow or the shortest
// routes between them and points the user to the network scheme. TasksDirective leads through the
// choice, the empty-database test and AskSourceAndSink to FlowTask or RoutesTask, and Esc on the
// way shows up as a DialogState other than kGoOn. The refusal functions return the message to
// show, or an empty view for an accepted answer. FlowTask gathers channel kinds in the member
// kinds, which is emptied before each run.
std::string_view SourceRefusal(const NetDatabase& db, long number) {
  if (number < 1) return "   Номер узла-источника должен быть положительным!";
  // The upper bound is tested before the conversion, since int(number) could land a huge value on
  // an existing node: where long has 64 bits, 4294967301 would become 5.
  if (number > INT16_MAX || !db.FindNumber(int(number)))
    return " Указанный номер узла-источника  отсутствует! Введена ли база?";
  return {};
}

std::string_view SinkRefusal(const NetDatabase& db, long number) {
  if (number < 1) return "   Номер узла-стока должен быть положительным!";
  if (number > INT16_MAX || !db.FindNumber(int(number)))
    return " Указанный номер узла-стока в cписке узлов отсутствует!";
  return {};
}

// Both pointers are read without a null test, so call this only after the two lookups have
// succeeded.
std::string_view SameNodesRefusal(const NetNode* source, const NetNode* sink) {
  return source->Number == sink->Number ? " Номера узла-источника и узла-стока одинаковы!" : std::string_view{};
}

std::string_view KindRefusal(const FlowKinds& chosen, long kind) {
  // The range test comes before the cast because int16_t(70000) would be 4464 and could match a
  // kind never typed. With 5 already chosen, 5 is refused while 0 and 70000 both pass.
  if (kind >= 1 && kind <= INT16_MAX && HasKind(chosen, int16_t(kind))) return " Указанный вид КС задан повторно.";
  return {};
}

std::string_view RelaysRefusal(long relays) {
  return relays < 0 ? "   Значение количества переприемов должно быть неотрицательным!" : std::string_view{};
}

namespace {

// Indexed by the task number, so the order must follow TasksDirective: 0 leaves, 1 runs FlowTask,
// 2 runs RoutesTask. The leading dash joins a title to its number both in the list and in the
// heading.
constexpr const char* kTitles[3] = {
    " - отказ от задания;",
    " - определение максимального связного потока",
    " - определение кратчайших маршрутов",
};

// The end of a task: where to look at its result.
void TaskDone(kit::Kit& kit, std::string_view hint, std::string_view mode) {
  kit.SetColors(kError);
  kit.ctx.StatusRow = 18;
  kit.NextStatusLine();
  kit.PutLn("   Задание исполнено.");
  kit.NextStatusLine();
  // The parts are joined without blanks, so the callers supply them: FlowTask starts the mode with
  // one, RoutesTask ends the hint with one, and both end the mode with one.
  kit.Say({{hint, kWhite}, {mode, kYellow + kBlink}, {"режиме.", kWhite}});
}

}  // namespace

bool NetProgram::AskSourceAndSink(NetNode*& source, NetNode*& sink) {
  // Goes round again only for kRetry, which the refusal of equal nodes leaves behind. Typing 5 for
  // both therefore repeats both questions, while Esc at that refusal ends the loop with false.
  do {
    int16_t numis = 0, numst = 0;
    // The check lambdas below fill these while looking the number up, so an accepted answer
    // already has its node. The refusal functions search once more only to pick the message.
    source = sink = nullptr;
    // The refusals of the source clear their own rows.
    if (!kit.AskInteger(numis, {.ask =
                                    [this] {
                                      // On a second round the sink's earlier answer may still
                                      // stand on row 11, below the source's answer on row 9.
                                      kit.ClearLines(11, 2);
                                      ctx().StatusRow = 8;
                                      kit.SetBg(kBlue);
                                      kit.NextStatusLine();
                                      kit.SetFg(kYellow);
                                      kit.Put(" NUMIS= ");
                                    },
                                .lo = 1,
                                .hi = INT16_MAX,
                                .check = [&](long n) { return (source = db.FindNumber(int(n))) != nullptr; },
                                .outside = [&] { Refuse(SourceRefusal(db, numis), true); },
                                .clearRow = 19,
                                .clearCount = 5,
                                .afterFg = kWhite,
                                .clearAfterOutside = false}))
      break;
    kit.NextStatusLine();
    EnterQuestion(" Укажите номер узла-стока и нажмите кл. \"");
    if (!kit.AskInteger(numst, {.ask =
                                    [this] {
                                      ctx().StatusRow = 10;
                                      kit.SetColors(kAnswer);
                                      kit.NextStatusLine();
                                      kit.Put(" NUMST= ");
                                    },
                                .lo = 1,
                                .hi = INT16_MAX,
                                .check = [&](long n) { return (sink = db.FindNumber(int(n))) != nullptr; },
                                .outside = [&] { Refuse(SinkRefusal(db, numst), true); },
                                .clearRow = 19,
                                .clearCount = 5,
                                .afterFg = kWhite}))
      break;
    if (const std::string_view why = SameNodesRefusal(source, sink); !why.empty()) Refuse(why, true);
  } while (ctx().DialogState == kRetry);
  return ctx().DialogState == kGoOn;
}

void NetProgram::TasksDirective() {
  kinds.clear();
  kit.DirectiveHeading(" Исполняется директива 7 - определение характеристик сети.");
  kit.NextStatusLine();
  kit.PutLn(" Могут быть выполнены задания:");
  for (int i = 0; i < 3; ++i) ChoiceLine("    " + files::Int(i), kTitles[i]);
  int16_t task = -1;
  NetNode* source = nullptr;
  NetNode* sink = nullptr;
  bool ready = false;
  if (AskChoice(task, 8, " Наберите номер задания и нажмите кл.\"", 2, " Номер задания ошибочен!", false)) {
    // Tested after the choice, so task 0 leaves without a complaint even when no database is
    // loaded.
    if (task != 0 && db.Empty()) {
      NodesEmptyMessage();
    } else if (task != 0) {
      kit.ClearLines(5, 5);
      kit.SetColors(kHeading);
      ctx().StatusRow = 5;
      kit.NextStatusLine();
      kit.PutLn(" Исполняется задание " + files::Int(task) + kTitles[task]);
      kit.SetColors(kPrompt);
      ctx().StatusRow = 7;
      kit.NextStatusLine();
      EnterQuestion(" Укажите номер узла-источника и нажмите кл. \"");
      ready = AskSourceAndSink(source, sink);
      // Rows 19 to 23 may still hold a refusal and its prompt when the questions were given up.
      if (ctx().DialogState != kGoOn) kit.ClearLines(19, 5);
    }
  }

  // Without ready the pointers may be null, and both tasks read through them at once.
  if (ready && task == 1) FlowTask(source, sink);
  if (ready && task == 2) RoutesTask(source, sink);

  // Task 0 and an abandoned question, including one inside FlowTask, skip the closing prompt;
  // DialogState is put back so that the Esc does not carry over into what runs next. The
  // empty-list message goes through DirectiveDone, which keeps it on the screen until a key is
  // pressed.
  if (ctx().DialogState != kGoOn || task == 0)
    ctx().DialogState = kGoOn;
  else
    DirectiveDone();
}

void NetProgram::FlowTask(NetNode* source, NetNode* sink) {
  kinds.clear();
  kit.SetBg(kBlue);
  kit.NextStatusLine();
  kit.SayLn({{" Укажите учитываемый при определении макс. связного потока ", kWhite},
             {"тип", kYellow},
             {" КС - ", kWhite},
             {"TKS", kYellow}});
  kit.NextStatusLine();
  kit.SayLn({{" (для окончания ввода положить ", kWhite},
             {"TKS=0", kYellow},
             {") и нажмите кл. \"", kWhite},
             {"Enter", kKeyName},
             {"\":", kWhite}});
  // The kinds until TKS=0 (or less); a kind given twice is refused.
  int16_t tks = 1;
  // Typing 7, 5, 7, 0 leaves the kinds 5 and 7: the second 7 is refused and 0 ends the input. A 0
  // as the first answer leaves kinds empty, and MaxConnectedFlow is then called with no kinds.
  do {
    if (!kit.AskInteger(tks, {.ask =
                                  [this] {
                                    ctx().StatusRow = 13;
                                    kit.SetColors(kAnswer);
                                    kit.NextStatusLine();
                                    kit.Put(" TKS= ");
                                  },
                              .lo = INT16_MIN,
                              .hi = INT16_MAX,
                              .check = [this](long k) { return KindRefusal(kinds, k).empty(); },
                              .outside = [&] { Refuse(KindRefusal(kinds, tks), false); },
                              .clearRow = 19,
                              .clearCount = 5,
                              .afterFg = kWhite}))
      break;
    if (tks > 0) {
      // Put in front, so 7 followed by 5 is held as 5, 7.
      kinds.insert(kinds.begin(), tks);
      // The TKS row is used again for the next kind, so the last accepted one is kept in view on
      // row 23.
      ctx().StatusRow = 22;
      kit.SetColors(kLastValue);
      kit.NextStatusLine();
      kit.Say({{" TKS= ", kBlack}, {files::Int(tks), kLightBlue}, {" - последнее введенное значение.", kBlack}});
    }
  } while (tks >= 1);
  // Esc and the closing 0 both arrive here, and only DialogState tells them apart. After Esc the
  // kinds gathered so far are dropped and no flow is computed.
  if (ctx().DialogState == kAbandon) {
    kinds.clear();
    return;
  }
  kit.ClearLines(23, 1);
  // The relays question goes on row 12 over the first line of the kinds text; the second line on
  // row 13 and the TKS answer on row 14 would otherwise remain under it.
  kit.ClearLines(13, 2);
  int16_t relays = 0;
  if (!kit.AskInteger(relays, {.ask =
                                   [this] {
                                     ctx().StatusRow = 11;
                                     kit.SetBg(kBlue);
                                     kit.NextStatusLine();
                                     kit.SetCursorMode(1);
                                     EnterQuestion(" Укажите допустимое количество переприемов и нажмите кл. \"");
                                   },
                               .lo = 0,
                               .hi = INT16_MAX,
                               .outside = [&] { Refuse(RelaysRefusal(relays), false); },
                               .clearRow = 19,
                               .clearCount = 5,
                               .afterFg = kWhite}))
    return;

  const int64_t total = MaxConnectedFlow(db, source, sink, relays, kinds);
  kit.SetColors(kRed, kLightGrey);
  ctx().StatusRow = 15;
  kit.NextStatusLine();
  kit.SayLn({{kFlowTotalFrom, kRed},
             {files::Int(source->Number), kBlack},
             {kFlowTotalTo, kRed},
             {files::Int(sink->Number), kBlack},
             {kFlowTotalIs, kRed},
             {std::to_string(total), kWhite + kBlink}});
  TaskDone(kit, " Для визуализации потока отобразите схему связи в", " динамическом ");
  kinds.clear();
}

// Shows no figures of its own: the closing message sends the user to the scheme in dynamic mode
// for the routes.
void NetProgram::RoutesTask(NetNode* source, NetNode* sink) {
  ShortestRoutes(db, source->Number, sink->Number);
  TaskDone(kit, " Для представления результата отобразите схему связи в ", "динамическом ");
}

}  // namespace network
