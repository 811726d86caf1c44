// What the window's key presses become in the program's keyboard. Internal to the
// graphics library; the key codes are SDL's (SDL_Keycode), kept as int here so
// this header needs no SDL.
#pragma once
#include <string>
#include <vector>

namespace graph {

// The DOS key bytes for a key pressed in the window: Enter, Esc, Backspace and Tab
// as themselves, the extended keys as 0 and their scan code; nothing for keys
// whose characters arrive as text input.
std::vector<int> DosKeysForSdlKey(int sdlKeycode);

// The bytes for typed text (UTF-8 from the window): code page 866, characters it
// lacks as '?'.
std::string DosKeysForText(const char* utf8);

}  // namespace graph
