// The queueing program's state and directives: 1 input of the source data, 2 its
// display, 3 the evaluation into the results file, 4 the results viewer.
#pragma once
#include <string>
#include <string_view>
#include <vector>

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

// Directive 3, the same from the screen and from the command line:
// - the parameters of the source file `name` (a files::FormatError when they are
//   not ones the input could have written);
QueueParams ReadSourceFile(const std::string& name);
// - the results file of the base name;
inline std::string ResultsName(const std::string& base) { return base + ".rez"; }
// - the lines of an evaluation the formulas refuse (the reason, then that nothing
//   is evaluated), each with its leading blank;
std::vector<std::string> RefusalLines(const QueueParams& q, Outcome why);
// - what a refused evaluation does to `results`: an earlier results file of that
//   name is removed, so none is left behind; a symbolic link (or anything but a
//   regular file) by that name is the user's and stays, with what it leads to;
void RemoveRefusedResults(const std::string& results);
// - the results of an evaluated system written to `results`, through a temporary
//   file so that a failed write keeps the older results;
void WriteResults(const std::string& results, const QueueParams& q, const Evaluation& ev);
// - the outcome texts: the file being solved (its name, then a quotation mark and a
//   full stop follow), the end of the solve, the results file (the same).
inline constexpr std::string_view kSolvingLead = "   Решается задача по исходным данным из  файла \"";
inline constexpr std::string_view kSolvedText = "   Задача решена.";
inline constexpr std::string_view kResultsLead = "   Результаты записаны в файл \"";

}  // namespace queueing
