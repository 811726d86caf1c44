// A clean screen, a scratch directory and a scripted keyboard for the LP
// program's tests.
#pragma once
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/tests/kit_screen_test.h"
#include "lp/lp_program.h"
#include "testing/file_helpers.h"

using testsupport::Crlf;
using testsupport::Exists;
using testsupport::ListDir;
using testsupport::ReadFile;
using testsupport::SplitLines;
using testsupport::WriteFile;

class LPFixture : public KitScreenTest {};

// The example problem: maximise 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6.
inline const std::vector<std::string> kExampleElements = {
    "1 0  4.0000000000E+00", "2 0  6.0000000000E+00", "1 1  1.0000000000E+00", "2 1  1.0000000000E+00",
    "3 1 -3.0000000000E+00", "1 2  1.0000000000E+00", "2 2  3.0000000000E+00", "3 2 -2.0000000000E+00"};

// The example's source-data file, with NI = 0 or with x1 integer.
inline std::string ExampleFile(bool integer) {
  std::string s = integer ? "2\r\n0\r\n2\r\n1\r\n1\r\n" : "2\r\n0\r\n2\r\n0\r\n";
  for (const auto& e : kExampleElements) s += e + "\r\n";
  return s;
}

// The example's results file, line by line: solved as it stands or with x1
// integer, to the end or interrupted at the first cut.
inline std::vector<std::string> ExampleResults(bool integer, bool interrupted) {
  const char* word = interrupted ? "приближенное " : "оптимальное ";
  return {std::string("        -1  4  (получено ") + word + "решение)",
          std::string("           ") + (interrupted ? "Приближенное " : "Оптимальное ") + "значение линейной формы:",
          "         0  L= 1.2000000000E+01",
          std::string("           ") + (interrupted ? "Приближенные " : "Оптимальные ") +
              "значения переменных прямой задачи:",
          integer ? "         1  X[1]= 4" : "         1  X[1]= 4.0000000000E+00",
          "         2  X[2]= 0",
          "         3  X[3]= 0",
          "         4  X[4]= 2.0000000000E+00",
          "           Оптимальные значения переменных двойственной задачи:",
          "         5  Y[1]= 3.0000000000E+00",
          "         6  Y[2]= 0.0000000000E+00"};
}
