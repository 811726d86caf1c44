/*
 * Keeps the text screen as pairs of character and attribute bytes and moves a cursor through a
 * rectangular window of it. The writing calls end in PutOne, which stores into page 0 or acts on a
 * control code, with LineFeed and ScrollUp for new lines. The cursor is held in screen coordinates
 * and stays inside the window: Window homes it, GotoXY refuses outside targets and PutOne wraps at
 * once.
 */
#include "console.h"

#include <cstring>

#include "cp866.h"

namespace crt {
namespace {

uint8_t g_mem[kPages * kPageBytes];
int g_x1 = 1, g_y1 = 1, g_x2 = kCols, g_y2 = kRows;  // window, screen coordinates
int g_cx = 1, g_cy = 1;                              // cursor, screen coordinates
int g_cursorStart = 6, g_cursorEnd = 7;

// Coordinates count from 1 and are not checked here. Column 3, row 2, page 1 gives 4096 + 160 + 4
// = 4260. The 25 rows take 4000 bytes, so the last 96 of a page belong to no cell.
uint8_t* CellPtr(int col, int row, int page) { return g_mem + page * kPageBytes + (row - 1) * 160 + (col - 1) * 2; }

void BlankRow(int row, int fromCol, int toCol, uint8_t attr) {
  for (int c = fromCol; c <= toCol; ++c) {
    uint8_t* p = CellPtr(c, row, 0);
    p[0] = ' ';
    p[1] = attr;
  }
}

// Moves rows [top+1, bottom] of the window up by one, blanking the bottom row.
void ScrollUp(int top, int bottom) {
  // Going down from the top, each row is read before it is overwritten. With top equal to bottom
  // nothing moves and the row is just blanked.
  for (int r = top; r < bottom; ++r) std::memmove(CellPtr(g_x1, r, 0), CellPtr(g_x1, r + 1, 0), (g_x2 - g_x1 + 1) * 2);
  BlankRow(bottom, g_x1, g_x2, TextAttr);
}

void LineFeed() {
  if (g_cy < g_y2)
    ++g_cy;
  else
    ScrollUp(g_y1, g_y2);
}

void PutOne(uint8_t c) {
  switch (c) {
    case 13:
      g_cx = g_x1;
      return;
    case 10:
      LineFeed();
      return;
    case 8:
      if (g_cx > g_x1) --g_cx;
      return;
    case 7:
      return;
    default:
      break;
  }
  uint8_t* p = CellPtr(g_cx, g_cy, 0);
  p[0] = c;
  p[1] = TextAttr;
  // The wrap comes as soon as the last column is filled, so a character in the bottom right cell
  // scrolls the window. With columns 10 to 14, a write at 14 makes g_cx 15, which returns to 10.
  if (++g_cx > g_x2) {
    g_cx = g_x1;
    LineFeed();
  }
}

}  // namespace

uint8_t TextAttr = 0x07;

uint8_t* Page(int k) { return g_mem + k * kPageBytes; }
uint8_t CharAt(int col, int row, int page) { return CellPtr(col, row, page)[0]; }
uint8_t AttrAt(int col, int row, int page) { return CellPtr(col, row, page)[1]; }
void SetCell(int col, int row, uint8_t ch, uint8_t attr, int page) {
  uint8_t* p = CellPtr(col, row, page);
  p[0] = ch;
  p[1] = attr;
}

// Only the low byte counts: 30 gives foreground 14 with blink, and 256 gives 0. The 0x70 mask
// keeps the background.
void TextColor(int c) {
  c &= 0xFF;
  uint8_t fg = static_cast<uint8_t>(c & 0x0F);
  uint8_t blink = c >= 16 ? 0x80 : 0;
  TextAttr = static_cast<uint8_t>((TextAttr & 0x70) | fg | blink);
}

void TextBackground(int c) { TextAttr = static_cast<uint8_t>((TextAttr & 0x8F) | ((c & 7) << 4)); }

void Window(int x1, int y1, int x2, int y2) {
  if (x1 < 1 || y1 < 1 || x2 > kCols || y2 > kRows || x1 > x2 || y1 > y2) return;
  g_x1 = x1;
  g_y1 = y1;
  g_x2 = x2;
  g_y2 = y2;
  g_cx = x1;
  g_cy = y1;
}

int WindMinX() { return g_x1; }
int WindMinY() { return g_y1; }
int WindMaxX() { return g_x2; }
int WindMaxY() { return g_y2; }

void GotoXY(int x, int y) {
  const int sx = g_x1 + x - 1, sy = g_y1 + y - 1;
  if (x < 1 || y < 1 || sx > g_x2 || sy > g_y2) return;
  g_cx = sx;
  g_cy = sy;
}

int WhereX() { return g_cx - g_x1 + 1; }
int WhereY() { return g_cy - g_y1 + 1; }

void Write(std::string_view utf8) {
  for (size_t i = 0; i < utf8.size();) {
    const int c = cp866::FromUnicode(cp866::DecodeUtf8(utf8, i));
    PutOne(static_cast<uint8_t>(c < 0 ? '?' : c));
  }
}

void WriteCp866(std::string_view text) {
  for (unsigned char c : text) PutOne(c);
}

void WriteChar(uint8_t c) { PutOne(c); }

void WriteLn() {
  g_cx = g_x1;
  LineFeed();
}

void WriteLn(std::string_view utf8) {
  Write(utf8);
  WriteLn();
}

void ClrScr() {
  for (int r = g_y1; r <= g_y2; ++r) BlankRow(r, g_x1, g_x2, TextAttr);
  g_cx = g_x1;
  g_cy = g_y1;
}

void ClrEol() { BlankRow(g_cy, g_cx, g_x2, TextAttr); }

void DelLine() { ScrollUp(g_cy, g_y2); }

void InsLine() {
  // Works from the bottom up, the reverse of ScrollUp; the other order would repeat the cursor's
  // row through the rest of the window.
  for (int r = g_y2; r > g_cy; --r) std::memmove(CellPtr(g_x1, r, 0), CellPtr(g_x1, r - 1, 0), (g_x2 - g_x1 + 1) * 2);
  BlankRow(g_cy, g_x1, g_x2, TextAttr);
}

void SetCursorShape(int startLine, int endLine) {
  g_cursorStart = startLine;
  g_cursorEnd = endLine;
}

bool CursorVisible() { return (g_cursorStart & 0x20) == 0; }

// Codes such as 13 are stored as characters here, not obeyed as in PutOne.
void PutCharAtCursor(int page, uint8_t ch) {
  if (page < 0 || page > 3) return;
  CellPtr(g_cx, g_cy, page)[0] = ch;
}

void Reset() {
  for (int i = 0; i < kPages * kPageBytes; i += 2) {
    g_mem[i] = ' ';
    g_mem[i + 1] = 0x07;
  }
  TextAttr = 0x07;
  g_x1 = g_y1 = 1;
  g_x2 = kCols;
  g_y2 = kRows;
  g_cx = g_cy = 1;
  g_cursorStart = 6;
  g_cursorEnd = 7;
}

std::string RowText(int row, int page) { return RowText(row, 1, kCols, page); }

std::string RowText(int row, int fromCol, int toCol, int page) {
  std::string out;
  for (int c = fromCol; c <= toCol; ++c) cp866::AppendUtf8(out, cp866::ToUnicode(CharAt(c, row, page)));
  return out;
}

std::string RowAttrs(int row, int fromCol, int toCol, int page) {
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (int c = fromCol; c <= toCol; ++c) {
    const uint8_t a = AttrAt(c, row, page);
    out += hex[a & 0x0F];
    out += hex[((a >> 4) & 7) + ((a & 0x80) ? 8 : 0)];
  }
  return out;
}

std::string ScreenText() {
  std::string out;
  for (int r = 1; r <= kRows; ++r) {
    out += RowText(r);
    out += '\n';
  }
  return out;
}

namespace {
struct Init {
  // Static storage starts as zeros, so without this call the cells would hold code 0 with
  // attribute 0.
  Init() { Reset(); }
} g_init;
}  // namespace

}  // namespace crt
