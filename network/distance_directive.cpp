// Directive 9 of the network program: the distance between two nodes and the
// nodes nearest to a given one.
#include <cstdint>
#include <vector>

#include "network/netalgo.h"
#include "network/program.h"
#include "network/program_helpers.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"

namespace network {

// Every line is preceded by its own background colour and NextStatusLine, so the order of these
// pairs is the order of the coloured bands on the screen. The menu passes false for blankAfter to
// put its choices directly under the green line.
void NetProgram::DistanceHeading(std::string_view task, bool blankAfter) {
  kit.DirectiveHeading(" Исполняется директива 9 - определение расстояний.");
  kit.SetBg(kBlack);
  kit.NextStatusLine();
  kit.PutLn();
  kit.SetBg(kGreen);
  kit.NextStatusLine();
  kit.PutLn(task);
  if (blankAfter) {
    kit.SetBg(kBlack);
    kit.NextStatusLine();
    kit.PutLn();
  }
}

// Returns the node itself, or null when the question ended without an accepted answer. The check
// stores the node it looks up, so the number is not searched for a second time. The callbacks hold
// references to locals, which works because AskInteger finishes before this method returns.
NetNode* NetProgram::AskDistanceNode(int16_t row, std::string_view question, bool second,
                                     std::string_view nonPositive) {
  NetNode* node = nullptr;
  int16_t number = 0;
  // The refusals clear their own rows.
  const bool found = kit.AskInteger(number, {.ask =
                                                 [&] {
                                                   // The row is set anew on every asking, so a repeated
                                                   // question lands on its own row and not below the
                                                   // refusal.
                                                   ctx().StatusRow = row;
                                                   kit.SetColors(kPrompt);
                                                   kit.SetCursorMode(1);
                                                   kit.NextStatusLine();
                                                   EnterQuestion(question);
                                                 },
                                             .lo = 1,
                                             .hi = INT16_MAX,
                                             .check = [&](long n) { return (node = db.FindNumber(int(n))) != nullptr; },
                                             .outside =
                                                 [&] {
                                                   // Both kinds of bad answer arrive here: a number
                                                   // below 1, and a number for which the check found no
                                                   // node.
                                                   if (number < 1) {
                                                     Refuse(nonPositive, true);
                                                   } else if (!second) {
                                                     // For the first node the likely cause is that no
                                                     // database has been entered, so the text asks about
                                                     // it. By the second question a node has already been
                                                     // found, and that hint would make no sense.
                                                     Refuse(" Указанный узел отсутствует! Введена ли база?", true);
                                                   } else {
                                                     // Written where the cursor stands, right after the number typed.
                                                     ctx().DialogState = kRetry;
                                                     ctx().StatusRow = 18;
                                                     kit.SetColors(kRefusal);
                                                     kit.PutLn(" Указанный узел отсутствует! ");
                                                     kit.RetryPrompt();
                                                     // This branch does not go through Refuse, so it sets
                                                     // the retry state, prints the prompt and clears the
                                                     // rows below by itself.
                                                     kit.ClearLines(19, 3);
                                                   }
                                                 },
                                             .clearRow = 19,
                                             .clearCount = 5,
                                             .afterFg = kWhite,
                                             .clearAfterOutside = false});
  // The result of AskInteger decides, not the pointer alone, so an abandoned question gives null
  // whatever the last lookup left in node.
  return found ? node : nullptr;
}

void NetProgram::DistanceTask() {
  DistanceHeading(" Исполняется задание 1 - определение расстояния между двумя узлами.", true);
  NetNode* first = AskDistanceNode(6, " Укажите номер первого узла и нажмите кл.\"", false,
                                   "   Номер узла должен быть положительным!");
  // On null the task just returns; DistanceDirective learns from DialogState that the question was
  // abandoned.
  if (!first) return;
  NetNode* second = AskDistanceNode(7, " Укажите номер второго узла и нажмите кл.\"", true,
                                    "   Номер узла должен быть положительным!");
  if (!second) return;
  const double d = NodeDistance(first->Lat, first->Lon, second->Lat, second->Lon);
  kit.SetColors(kRed, kWhite);
  // The result has a fixed row, which leaves the two questions on rows 6 and 7 visible above it.
  ctx().StatusRow = 10;
  kit.NextStatusLine();
  kit.SayLn({{" Расстояние между узлами ", kRed},
             {files::Int(first->Number), kBlack},
             {" и ", kRed},
             {files::Int(second->Number), kBlack},
             {" равно ", kRed},
             {files::Fixed(d, 4, 3), kYellow},
             {" км.", kRed}});
}

void NetProgram::NearestTask() {
  DistanceHeading(" Исполняется задание 2 - определение узлов, ближайших к заданному.", true);
  NetNode* ref = AskDistanceNode(6, " Укажите номер опорного узла и нажмите кл.\"", false,
                                 "   Номер опорного узла должен быть положительным!");
  if (!ref) return;
  int16_t q = 0;
  // The upper bound is NodeCount - 1 because the reference node is not its own neighbour: with 5
  // nodes, 1 to 4 are accepted, which matches the 0<Q<5 shown in the question. With a single node
  // the range is empty.
  if (!kit.AskInteger(q, {.ask =
                              [this] {
                                ctx().StatusRow = 7;
                                kit.SetColors(kPrompt);
                                kit.SetCursorMode(1);
                                kit.NextStatusLine();
                                kit.Say({{" Укажите количество ближайших узлов Q (", kWhite},
                                         {"0<Q<" + files::Int(db.NodeCount), kYellow}});
                                EnterQuestion(") и нажмите кл.\"");
                              },
                          .lo = 1,
                          .hi = db.NodeCount - 1,
                          .outside = [this] { Refuse(" Количество ближайших узлов задано неверно!", true); },
                          .clearRow = 19,
                          .clearCount = 5,
                          .afterFg = kWhite}))
    return;

  const std::vector<NearEntry> list = NearestNodes(db, ref, q);
  // The nearest nodes may come back as an empty list even for an accepted Q. This return leaves
  // DialogState alone, so the directive still ends in the ordinary way.
  if (list.empty()) {
    kit.SetBg(kRed);
    kit.NextStatusLine();
    kit.PutLn(" Список ближайших узлов пуст!");
    return;
  }
  kit.SetBg(kWhite);
  kit.SetFg(kRed);
  kit.NextStatusLine();
  kit.SayLn({{" Ближайшими к узлу ", kRed}, {files::Int(ref->Number), kBlack}, {" являются узлы: ", kRed}});
  // 13 to a page, Enter between the pages.
  constexpr size_t kPage = 13;
  // The pages start at 0, 13, 26 and so on; a list of 30 gives pages of 13, 13 and 4.
  for (size_t from = 0; from < list.size(); from += kPage) {
    // Going back to row 9 makes each page overwrite the one before it.
    ctx().StatusRow = 9;
    // The prompt between pages changes the colours, so the white background is set again for each
    // page.
    kit.SetBg(kWhite);
    for (size_t i = 0; i < kPage; ++i) {
      const size_t at = from + i;
      if (at < list.size()) {
        kit.SetFg(kBlack);
        kit.NextStatusLine();
        kit.SayLn({{"     " + files::Int(list[at].Number, 5), kBlack},
                   {files::Fixed(list[at].Distance, 10, 3) + " км.", kYellow}});
      } else {
        // Unused places on the last page still take their row, so the page keeps its full height.
        // In a list of 30, four rows are filled and nine are passed over this way.
        kit.NextStatusLine();
      }
    }
    // The prompt appears only when another page follows: 13 nodes need no Enter, 14 need one.
    if (from + kPage < list.size()) {
      kit.SetColors(kPrompt);
      kit.NextStatusLine();
      PressEnterLine("Нажмите кл.\"", kWhite);
      kit.SetCursorMode(2);
      kit.WaitKeys({kbd::kEnter});
    }
  }
  // The closing row is the same for a short list and a long one, so what is printed next does not
  // depend on how far the last page went.
  ctx().StatusRow = 22;
}

void NetProgram::DistanceDirective() {
  DistanceHeading(" Могут быть исполнены задания: ", false);
  ChoiceLine("    0", " - выход из подпрограммы;");
  ChoiceLine("    1", " - определение расстояния между двумя узлами;");
  ChoiceLine("    2", " - определение узлов, ближайших к заданному.");
  // The start value differs from 0, so a question left without an answer is not taken for the
  // choice to exit.
  int16_t task = -1;
  if (AskChoice(task, 9, " Наберите номер задания и нажмите кл.\"", 2, " Номер поддирективы ошибочен! ", true)) {
    if (task == 1) DistanceTask();
    if (task == 2) NearestTask();
  }
  // The tasks return nothing, so DialogState is how they report that a question was abandoned. In
  // that case, and for choice 0, the state goes back to kGoOn and the closing step is skipped;
  // only a task that ran through reaches DirectiveDone.
  if (ctx().DialogState != kGoOn || task == 0)
    ctx().DialogState = kGoOn;
  else
    DirectiveDone();
}

}  // namespace network
