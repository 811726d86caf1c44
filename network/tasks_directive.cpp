// Directive 7 of the network program: the maximum connected flow and the shortest
// routes between a source and a sink.
#include <string>

#include "network/netalgo.h"
#include "network/program.h"
#include "network/program_helpers.h"

namespace network {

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

}  // namespace network
