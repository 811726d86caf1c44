// The directive menu that the LP, transport, game and queueing programs share:
// the title screen, then the banner, the list of directives and the number prompt,
// until 0 or Esc at the prompt.
#pragma once
#include <functional>
#include <span>

#include "kit/kit.h"

namespace kit {

struct MenuItem {
  const char* number;  // "    1"
  const char* text;    // " - первичный ввод исходных данных"
};

// A menu's number prompt on the status line after `row`: `prompt` ending in a
// quotation mark, "Enter" in white, a quotation mark and ": ", in the heading
// colours with the cursor on. The number is then typed in white.
void MenuPrompt(Kit& k, int16_t row, std::string_view prompt);

// Shows the menu and runs `run(n)` for each directive chosen (items[0] is 0, the
// way out; the last item's number is the largest accepted). A file that fails
// inside a directive is reported and the menu comes back. Returns when the user
// types 0 or presses Esc at the prompt or in its correction prompt.
void DirectiveMenu(Kit& k, std::span<const MenuItem> items, const std::function<void(int)>& run);

// A program's top routine: the whole screen in text mode, the title screen, the
// menu, and at the end the screen cleared light grey on black.
void RunProgramMenu(Kit& k, std::span<const MenuItem> items, const std::function<void(int)>& run);

}  // namespace kit
