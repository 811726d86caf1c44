// FIXORA: writes a corrected copy of an executable (see patchtool/fixora.h).
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "patchtool/fixora.h"

namespace {

constexpr std::string_view kUsage =
    "Использование:\n"
    "  fixora ИМЯ.EXE         исправленная копия ИМЯ.fxr в текущем каталоге\n"
    "  fixora --help | -h     эта справка\n"
    "  fixora --version       версия\n"
    "Файл, имя которого начинается с \"-\", указывается как ./-ИМЯ.EXE.\n"
    "Код завершения: 0 - копия записана, 1 - имя или файл непригодны, 2 - неверное число параметров.\n";

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  // A word starting with "-" is an option, never a file name.
  for (const std::string& p : parameters) {
    if (p.size() < 2 || p[0] != '-') continue;
    if (p == "--help" || p == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (p == "--version") {
      std::cout << "fixora " << SORVATA_VERSION << '\n';
      return 0;
    }
    std::cerr << "fixora: неизвестный параметр \"" << p << "\"\n" << kUsage;
    return patchtool::kExitUsage;
  }
  // The tool starts on a cleared screen, as it did on the console; a pipe or a
  // file gets the messages alone.
  if (isatty(STDOUT_FILENO)) std::cout << "\x1b[H\x1b[2J" << std::flush;
  return patchtool::RunFixora(parameters, std::cin, std::cout);
}
