// The window module: colours, the hardware cursor, frames, and framed pop-up
// windows whose closing restores the screen from a spare display page.
#pragma once
#include <cstdint>

namespace kit {

struct WindowSlot {
  uint16_t topLeft = 0;      // low byte column - 1, high byte row - 1
  uint16_t bottomRight = 0;  // same encoding
  uint8_t cursorX = 0;       // inside the window
  uint8_t cursorY = 0;
  uint8_t attr = 0;
};

namespace textwin {

void SetColors(int fg, int bg);
void CursorOn();
void CursorOff();
void CopyPage(int from, int to);
void PutCharAtCursor(int page, uint8_t ch);
void DrawFrame(int x1, int y1, int x2, int y2, int8_t style);
void FramedWindow(int x1, int y1, int x2, int y2, int8_t style);
void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int8_t style, int slot);
void CloseWindow(int slot);
const WindowSlot& Slot(int k);  // for tests
void ResetSlots();              // for tests

}  // namespace textwin
}  // namespace kit
