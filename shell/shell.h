// The suite shell: title screen, main menu 0..5 and the call of the chosen program.
#pragma once
#include <array>
#include <functional>

namespace shell {

// Top routines of the programs by menu number (index 1..5; 0 is unused). An empty
// entry runs nothing and the menu comes back.
using ProgramTable = std::array<std::function<void()>, 6>;

void RunSuite(const ProgramTable& programs);

}  // namespace shell
