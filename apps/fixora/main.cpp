// FIXORA: writes a corrected copy of an executable (see patchtool/fixora.h).
#include <unistd.h>

#include <iostream>
#include <string>
#include <vector>

#include "patchtool/fixora.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // The tool starts on a cleared screen, as it did on the console; a pipe or a
  // file gets the messages alone.
  if (isatty(STDOUT_FILENO)) std::cout << "\x1b[H\x1b[2J" << std::flush;
  const std::vector<std::string> parameters(argv + 1, argv + argc);
  return patchtool::RunFixora(parameters, std::cin, std::cout);
}
