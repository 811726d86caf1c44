// Names that lead to a pipe or a device, refused at the file prompts of a
// program's menu: the shared scene of the programs' "not a regular file" tests.
// The directory holds the pipe w.isx (with a partner, so that a wrong open fails
// the test instead of hanging it) and dev.isx, a link to /dev/null; each case is
// typed at the menu of a fresh program, its failure report checked, and the menu
// must come back with the pipe and the device untouched.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard/keyboard.h"

namespace testsupport {

struct MenuRefusal {
  std::string keys;     // typed at the menu: the directive and the name
  std::string message;  // row 22 of the failure report
};

// The failure messages of the files layer for a name that cannot be opened or
// created, as row 22 shows them.
std::string OpenFailure(std::string_view name);
std::string CreateFailure(std::string_view name);

// Directives 2 and 3 given the pipe's base name, 4 its full name, and 1 the
// device's base name: the file prompts of a program menu with the usual four.
std::vector<MenuRefusal> UsualMenuRefusals();

// Makes w.isx and dev.isx in the current directory, then runs each case: `lead`
// (the keys from the program's start to its menu) and the case's keys, the
// message on row 22 and checkNote for the rows under it, Enter, the menu shown
// again (row 4), 0 Enter; runFresh runs a fresh program on `keys` to its end.
// Afterwards the pipe is still a pipe and /dev/null still a device.
void ExpectRefusedAtTheMenu(kbd::ScriptBackend& keys, const std::vector<MenuRefusal>& cases, std::string_view lead,
                            const std::function<void()>& checkNote, const std::function<void()>& runFresh);

}  // namespace testsupport
