// Directive 9 of the network program: the distance between two nodes and the
// nodes nearest to a given one.
#include <vector>

#include "network/netalgo.h"
#include "network/program.h"
#include "network/program_helpers.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"

namespace network {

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
