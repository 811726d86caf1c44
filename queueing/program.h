// The queueing program's state and directives: 1 input of the source data, 2 its
// display, 3 the evaluation into the results file, 4 the results viewer.
#pragma once
#include <string>

#include "kit/kit.h"
#include "queueing/laws.h"

namespace queueing {

class QueueingProgram {
 public:
  QueueingProgram() : k(kit::kQueueingTexts) {}

  void Run();               // title screen and menu
  void InputQueueing();     // directive 1
  void ControlQueueing();   // directive 2
  void EvaluateQueueing();  // directive 3
  void ViewResults();       // directive 4

  kit::Kit k;
  QueueParams q;  // the parameters last read or written
  Evaluation ev;  // the last evaluation

 private:
  // The base-name prompt of directives 2 and 3 (rows 6 and 7) with the file check;
  // returns false when the directive is to end. `name` gets the base name + ".isx".
  bool AskSourceName(const char* row6, const char* row7, std::string& base, std::string& name);
  // The DialogState of an evaluation that the formulas refuse.
  static constexpr int16_t kRefused = 2;
  void ShowRefusal(Outcome why);
  void WaitEnterOrEsc();
};

}  // namespace queueing
