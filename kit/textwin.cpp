// The window module. Saved screens live in the spare display pages 1..3; slot k
// is paired with page k.
#include "kit/textwin.h"

#include <cstring>

#include "platform/console/console.h"

namespace kit::textwin {
namespace {

// Top-left, horizontal, top-right, vertical, bottom-left, bottom-right.
constexpr uint8_t kFrameStyles[3][6] = {
    {0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC},
    {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9},
    {0x20, 0x20, 0x20, 0x20, 0x20, 0x20},
};

// Slot k belongs to page k. Index 0 takes no saved window, because page 0 is the visible screen.
WindowSlot g_slots[4];
int g_cursorEnd = 7;

}  // namespace

void SetColors(int fg, int bg) {
  crt::TextColor(fg);
  crt::TextBackground(bg);
}

void CursorOn() {
  g_cursorEnd = 7;
  crt::SetCursorShape(6, 7);
}

// Bit 5 of the start line hides the cursor; the end line is passed on unchanged.
void CursorOff() { crt::SetCursorShape(0x20, g_cursorEnd); }

void CopyPage(int from, int to) {
  if (from < 0 || to < 0 || from > 3 || to > 3) return;
  uint8_t row[160];
  for (int r = 0; r < 25; ++r) {
    std::memcpy(row, crt::Page(from) + r * 160, 160);
    std::memcpy(crt::Page(to) + r * 160, row, 160);
  }
}

void PutCharAtCursor(int page, uint8_t ch) { crt::PutCharAtCursor(page, ch); }

// Coordinates count from the corner of the current window, as GotoXY does. Bad arguments draw
// nothing, and the cursor returns to where it was.
void DrawFrame(int x1, int y1, int x2, int y2, int8_t style) {
  if (!(1 <= x1 && x1 < x2 && x2 <= 80 && 1 <= y1 && y1 < y2 && y2 <= 25)) return;
  if (style < 0 || style > 2) return;  // only 0..2 are ever passed
  const uint8_t* f = kFrameStyles[style];
  const int cx = crt::WhereX(), cy = crt::WhereY();
  crt::GotoXY(x1, y1);
  crt::WriteChar(f[0]);
  // Fills the cells between the corners: columns 1 to 69 leave 67.
  for (int i = 0; i < x2 - x1 - 1; ++i) crt::WriteChar(f[1]);
  crt::WriteChar(f[2]);
  for (int y = y1 + 1; y <= y2 - 1; ++y) {
    crt::GotoXY(x1, y);
    crt::WriteChar(f[3]);
    crt::GotoXY(x2, y);
    crt::WriteChar(f[3]);
  }
  crt::GotoXY(x1, y2);
  crt::WriteChar(f[4]);
  for (int i = 0; i < x2 - x1 - 1; ++i) crt::WriteChar(f[1]);
  // The last cell through the character-only service, so the window never scrolls.
  PutCharAtCursor(0, f[5]);
  crt::GotoXY(cx, cy);
}

void FramedWindow(int x1, int y1, int x2, int y2, int8_t style) {
  if (!(x1 >= 1 && x2 <= 80 && x1 < x2 && y2 <= 25 && y1 < y2)) return;
  // The window first covers the whole rectangle, so clearing takes in the frame's cells and the
  // frame is drawn from (1, 1). Clearing uses the current colours, so they must be set before the
  // call.
  crt::Window(x1, y1, x2, y2);
  crt::ClrScr();
  DrawFrame(1, 1, x2 - x1 + 1, y2 - y1 + 1, style);
  // A blank frame needs no room, so the writing area then stays the whole rectangle.
  if (style != 2) {
    // The right and bottom edges are pulled in only when the window is wide enough.
    if (x2 - x1 > 2) --x2;
    if (y2 - y1 > 2) --y2;
    crt::Window(x1 + 1, y1 + 1, x2, y2);
  }
  crt::GotoXY(1, 1);
}

void OpenWindow(int x1, int y1, int x2, int y2, int fg, int bg, int8_t style, int slot) {
  if (!(1 <= slot && slot <= 3 && x1 >= 1 && x2 <= 80 && x1 < x2 && y1 >= 1 && y2 <= 25 && y1 < y2)) return;
  // Screen, writing area, cursor and colour are saved before SetColors and FramedWindow change
  // them.
  CopyPage(0, slot);
  WindowSlot& s = g_slots[slot];
  // Zero-based, column in the low byte and row in the high byte: a corner at (3, 4) is stored as
  // 0x0302.
  s.topLeft = static_cast<uint16_t>((crt::WindMinX() - 1) | ((crt::WindMinY() - 1) << 8));
  s.bottomRight = static_cast<uint16_t>((crt::WindMaxX() - 1) | ((crt::WindMaxY() - 1) << 8));
  s.cursorX = static_cast<uint8_t>(crt::WhereX());
  s.cursorY = static_cast<uint8_t>(crt::WhereY());
  s.attr = crt::TextAttr;
  SetColors(fg, bg);
  FramedWindow(x1, y1, x2, y2, style);
}

void CloseWindow(int slot) {
  if (slot < 1 || slot > 3) return;
  CopyPage(slot, 0);
  const WindowSlot& s = g_slots[slot];
  // The window comes before the cursor, because setting it moves the cursor home and the saved
  // position counts from its corner.
  crt::Window((s.topLeft & 0xFF) + 1, (s.topLeft >> 8) + 1, (s.bottomRight & 0xFF) + 1, (s.bottomRight >> 8) + 1);
  crt::TextAttr = s.attr;
  crt::GotoXY(s.cursorX, s.cursorY);
}

// k must lie in 0..3.
const WindowSlot& Slot(int k) { return g_slots[k]; }

void ResetSlots() {
  for (auto& s : g_slots) s = WindowSlot{};
}

}  // namespace kit::textwin
