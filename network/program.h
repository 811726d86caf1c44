// The network program's working variables and directives. NetworkProgram runs one
// NetProgram; tests drive single directives through it.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "network/netalgo.h"
#include "network/netdb.h"

namespace network {

class NetProgram {
 public:
  NetProgram();

  void Run();  // title screen and menu

  // The directives of the menu.
  void LoadDirective();      // 1
  void NodesDirective();     // 2
  void LinesDirective();     // 3
  void SaveDirective();      // 4
  void NodeInfoDirective();  // 5
  void LineInfoDirective();  // 6
  void TasksDirective();     // 7
  void SchemeDirective();    // 8
  void DistanceDirective();  // 9

  // The dialogue pieces shared by the directives.
  NetNode* FindNode(int number);
  void NodesEmptyMessage();
  void LinesEmptyMessage();
  void DirectiveDone();

  kit::Kit kit;
  NetDatabase db;
  FlowKinds kinds;

  // The database holds edits (directives 2 and 3) made since it was last loaded
  // or written.
  bool Unsaved() const { return unsaved_; }

 private:
  // Before the program ends with unsaved edits: asks whether to write them, and
  // runs directive 4 on "Y". True when the program may end; false when the user
  // chose to go back to the menu (Esc, or a save that did not write). When the
  // program must end (graphics could not be started) only Y and N answer, and a
  // save that did not write asks again.
  bool ConfirmLeaving(bool mustEnd);
  bool unsaved_ = false;
  kit::DialogContext& ctx() { return kit.ctx; }
  void Say(int fg, std::string_view text);
  void Heading(std::string_view text);  // " Исполняется директива ..." in 4 on 2
  void WaitEnterOrEsc();
  // The three questions of a node; false when one was abandoned.
  bool AskNodeValues(std::string_view ending, double& lat, double& lon, int16_t& marker);
  bool AskDisplayFlag(int16_t& flag);
  void ChannelInstructions();
  void LastPairLine(int16_t tk, int16_t qk);
  void CorrectLine(NetLine* line);
  void NewLine(NetNode* start, NetNode* end);
  bool AskSourceAndSink(NetNode*& source, NetNode*& sink);
  void FlowTask(NetNode* source, NetNode* sink);
  void RoutesTask(NetNode* source, NetNode* sink);
  void DistanceHeading(std::string_view task, bool blankAfter);
  NetNode* AskDistanceNode(int row, std::string_view question, bool second, std::string_view nonPositive);
  void DistanceTask();
  void NearestTask();
};

}  // namespace network
