// The network program's working variables and directives. NetworkProgram runs one
// NetProgram; tests drive single directives through it.
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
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

  // Shared dialogue pieces (program.cpp).
  // `text` in white, then "Enter" in the key-name colour and `ending` in white.
  void EnterQuestion(std::string_view text, std::string_view ending = "\": ");
  // `text` in `fg`, then "Enter" blinking and "\"." in `fg`.
  void PressEnterLine(std::string_view text, int fg);
  // An answer line: row `row` + 1 in yellow on blue, the cursor shown, `label`.
  void AnswerLine(int16_t row, std::string_view label);
  // A refused answer: the text on row 19 in white on red, the correction prompt
  // under it, DialogState kRetry (or kAbandon on Esc); rows 19..21 cleared after
  // when `clear`.
  void Refuse(std::initializer_list<kit::Span> text, bool clear);
  void Refuse(std::string_view text, bool clear) { Refuse({{text, kit::colour::kWhite}}, clear); }
  // A line of a list to choose from (the menu, the tasks of 7 and 9): the number
  // in yellow, the text in red.
  void ChoiceLine(std::string_view number, std::string_view text);
  // The choice from such a list: `question` on row `row` + 1 in the heading
  // colours, the number typed in white; a number outside 0..last gets `refusal`
  // (rows 19..21 cleared after it when `clearRefusal`).
  bool AskChoice(int16_t& choice, int16_t row, std::string_view question, int16_t last, std::string_view refusal,
                 bool clearRefusal);
  void WaitEnterOrEsc();

  // Directive 2.
  // The three questions of a node; false when one was abandoned.
  bool AskNodeValues(std::string_view ending, double& lat, double& lon, int16_t& marker);
  void EditNode(int16_t nuz);
  // Directive 3.
  bool AskDisplayFlag(int16_t& flag);
  void ChannelInstructions();
  void LastPairLine(int16_t tk, int16_t qk);
  bool ReadPair(int16_t& tk, int16_t& qk);
  void PairsEnded(std::string_view partly, std::string_view done);
  void CorrectLine(NetLine* line);
  void NewLine(NetNode* start, NetNode* end);
  NetNode* AskEndNode(int16_t& nkl);
  void ChangeLine(int16_t nnl, int16_t nkl, NetNode* start, NetNode* end);
  // Directives 5 and 6.
  std::function<void()> NodeQuestion(int16_t row, std::string_view question);
  void ShowNode(int16_t number);
  void ShowLine(int16_t a, int16_t b);
  // Directive 7.
  bool AskSourceAndSink(NetNode*& source, NetNode*& sink);
  void FlowTask(NetNode* source, NetNode* sink);
  void RoutesTask(NetNode* source, NetNode* sink);
  // Directive 9.
  void DistanceHeading(std::string_view task, bool blankAfter);
  NetNode* AskDistanceNode(int16_t row, std::string_view question, bool second, std::string_view nonPositive);
  void DistanceTask();
  void NearestTask();
};

}  // namespace network
