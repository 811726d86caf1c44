// The network program: the dialogue pieces its directives share (the node lookup,
// the empty-list messages, the end-of-directive prompt).
#include "network/program.h"

#include <cstdlib>

#include "network/program_helpers.h"
#include "platform/keyboard/keyboard.h"

namespace network {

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

}  // namespace network
