// Small writing helpers shared by the LP directives.
#pragma once
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "kit/kit.h"

namespace lp {

// A counter of elements went past the 16-bit range.
struct CounterOverflow : std::runtime_error {
  CounterOverflow() : std::runtime_error("Переполнение счетчика элементов: файл слишком велик.") {}
};

// An element line of the source-data file: I, a blank, J, a blank, A in the
// 17-character exponent form.
inline std::string ElementLine(int I, int J, double A) {
  return std::to_string(I) + " " + std::to_string(J) + " " + files::Exp17(A);
}

class Texts {
 public:
  explicit Texts(kit::Kit& k) : k_(k) {}
  // Writes the pieces in turn in colour c1, c2, c1, ...
  void Alternate(std::initializer_list<std::string> parts, int c1, int c2) {
    bool first = true;
    for (const std::string& p : parts) {
      k_.SetFg(first ? c1 : c2);
      k_.Put(p);
      first = !first;
    }
  }
  // Writes each piece in its own colour.
  void Say(std::initializer_list<std::pair<std::string, int>> parts) {
    for (const auto& [text, colour] : parts) {
      k_.SetFg(colour);
      k_.Put(text);
    }
  }
  // On the next status line, yellow on red: lead, " Нажмите кл. "Enter"." with
  // Enter blinking white; waits for Enter or Esc (Esc: DialogState -2), then
  // clears that row.
  void PressEnter(const char* lead) {
    k_.SetColors(14, 4);
    k_.NextStatusLine();
    const int row = k_.ctx.StatusRow;
    k_.Put(lead);
    k_.Put(" Нажмите кл. \"");
    k_.SetFg(31);
    k_.Put("Enter");
    k_.SetFg(14);
    k_.Put("\".");
    k_.SetCursorMode(2);
    if (k_.WaitKeys({13, 27}) == 27) k_.ctx.DialogState = -2;
    k_.ClearLines(row, 1);
  }

 private:
  kit::Kit& k_;
};

}  // namespace lp
