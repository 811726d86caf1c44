// The network program: the dialogue pieces its directives share (the node lookup,
// the empty-list messages, the end-of-directive prompt, the question and answer
// lines, the refusal of an answer).
#include "network/program.h"

#include <cstdlib>

#include "network/program_helpers.h"
#include "network/task_checks.h"
#include "platform/files/files.h"
#include "platform/keyboard/keyboard.h"

namespace network {

// Draws and reads the dialogue steps the directives are built from, working through the kit and
// the row and DialogState held in its context. A step sets StatusRow and then calls
// NextStatusLine, so its text lands one row below the value set: 22 gives row 23. Outcomes travel
// back in DialogState, where a refused answer leaves kRetry for the caller's loop to see.
NetProgram::NetProgram() : kit(kit::kNetworkTexts) {}

void NetProgram::EnterQuestion(std::string_view text, std::string_view ending) {
  kit.Alternate({text, "Enter", ending}, kWhite, kKeyName);
}

void NetProgram::PressEnterLine(std::string_view text, int fg) {
  kit.Alternate({text, "Enter", "\"."}, fg, kEnterBlinking);
}

void NetProgram::AnswerLine(int16_t row, std::string_view label) {
  ctx().StatusRow = row;
  kit.SetColors(kAnswer);
  kit.SetCursorMode(1);
  kit.NextStatusLine();
  kit.Put(label);
}

void NetProgram::Refuse(std::initializer_list<kit::Span> text, bool clear) {
  // Set before RetryPrompt, which may turn it into kAbandon on Esc; set afterwards, it would wipe
  // out that choice.
  ctx().DialogState = kRetry;
  ctx().StatusRow = 18;
  kit.SetColors(kRefusal);
  kit.NextStatusLine();
  kit.SayLn(text);
  kit.RetryPrompt();
  if (clear) kit.ClearLines(19, 3);
}

void NetProgram::ChoiceLine(std::string_view number, std::string_view text) {
  kit.NextStatusLine();
  kit.SayLn({{number, kYellow}, {text, kRed}});
}

bool NetProgram::AskChoice(int16_t& choice, int16_t row, std::string_view question, int16_t last,
                           std::string_view refusal, bool clearRefusal) {
  // The lambdas copy the views and not the characters, so the question and the refusal text must
  // stay alive while AskInteger runs. 0 is within the range and reaches the caller as a choice.
  return kit.AskInteger(choice, {.ask =
                                     [=, this] {
                                       ctx().StatusRow = row;
                                       kit.SetColors(kHeading);
                                       kit.SetCursorMode(1);
                                       kit.NextStatusLine();
                                       kit.Alternate({question, "Enter", "\": "}, kRed, kWhite);
                                     },
                                 .lo = 0,
                                 .hi = last,
                                 .outside = [=, this] { Refuse(refusal, clearRefusal); },
                                 .inputFg = kWhite,
                                 .clearRow = 19,
                                 .clearCount = 5});
}

void NetProgram::WaitEnterOrEsc() { kit.WaitKeys({kbd::kEnter, kbd::kEsc}); }

NetNode* NetProgram::FindNode(int number) {
  // -2 and 2 both look up node 2, so a caller that gives the sign a meaning must read it from its
  // own value.
  const int wanted = std::abs(number);
  if (NetNode* n = db.FindNumber(wanted)) return n;
  Refuse({{" Узел ", kWhite}, {files::Int(wanted), kYellow}, {" в списке узлов отсутствует! ", kWhite}}, true);
  return nullptr;
}

void NetProgram::NodesEmptyMessage() {
  kit.SetColors(kRefusal);
  kit.NextStatusLine();
  kit.PutLn(kNodesEmptyText);
}

void NetProgram::LinesEmptyMessage() {
  kit.SetColors(kRefusal);
  kit.NextStatusLine();
  kit.PutLn(" Список линий пуст! ");
}

// Holds the result on the screen until Enter or Esc, then clears only the prompt's row.
void NetProgram::DirectiveDone() {
  ctx().StatusRow = 22;
  kit.SetColors(kAnswer);
  kit.NextStatusLine();
  kit.SetCursorMode(2);
  PressEnterLine("   Исполнение директивы закончено. Нажмите кл. \"", kYellow);
  WaitEnterOrEsc();
  kit.ClearLines(23, 1);
}

}  // namespace network
