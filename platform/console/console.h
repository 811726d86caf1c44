// The text console: video memory of four pages (page 0 visible), the current
// window, the cursor and the text attribute, with the operations of a DOS text
// console. Everything a program shows is written here; the terminal backend only
// displays page 0, and tests read the same memory.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace crt {

constexpr int kCols = 80;
constexpr int kRows = 25;
constexpr int kPageBytes = 4096;
constexpr int kPages = 4;

// Colours in the adapter's numbering.
enum Color : int {
  Black = 0,
  Blue = 1,
  Green = 2,
  Cyan = 3,
  Red = 4,
  Magenta = 5,
  Brown = 6,
  LightGray = 7,
  DarkGray = 8,
  LightBlue = 9,
  LightGreen = 10,
  LightCyan = 11,
  LightRed = 12,
  LightMagenta = 13,
  Yellow = 14,
  White = 15,
  Blink = 128
};

// --- video memory ---------------------------------------------------------------
uint8_t* Page(int k);                            // 4096 bytes: row r at 160*r, cell = char, attr
uint8_t CharAt(int col, int row, int page = 0);  // 1-based screen coordinates
uint8_t AttrAt(int col, int row, int page = 0);
void SetCell(int col, int row, uint8_t ch, uint8_t attr, int page = 0);

// --- state ----------------------------------------------------------------------
extern uint8_t TextAttr;                      // fg bits 0-3, bg bits 4-6, blink bit 7
void TextColor(int c);                        // c >= 16: c mod 16 with blink
void TextBackground(int c);                   // c mod 8, keeps fg and blink
void Window(int x1, int y1, int x2, int y2);  // screen coordinates; ignored when invalid
int WindMinX();                               // current window, screen coordinates (1-based)
int WindMinY();
int WindMaxX();
int WindMaxY();
void GotoXY(int x, int y);  // relative to the window; ignored outside it
int WhereX();               // relative to the window
int WhereY();

// --- writing --------------------------------------------------------------------
// Writes UTF-8 text converted to CP866 at the cursor in TextAttr, with the wrap and
// scroll of the window. CR, LF, BS and BEL act as controls.
void Write(std::string_view utf8);
void WriteCp866(std::string_view cp866text);  // the same for CP866 bytes
void WriteChar(uint8_t cp866char);
void WriteLn();  // CR LF: next line of the window, scrolling at the bottom
void WriteLn(std::string_view utf8);
void ClrScr();   // the window in TextAttr, cursor to (1,1)
void ClrEol();   // cursor to the window's right edge
void DelLine();  // delete the line at the cursor within the window
void InsLine();

// --- the two video services -----------------------------------------------------
void SetCursorShape(int startLine, int endLine);  // start line bit 5 set hides the cursor
bool CursorVisible();
void PutCharAtCursor(int page, uint8_t ch);  // character only, cursor stays

// Resets everything: all pages blank light grey on black, full window, cursor (1,1).
void Reset();

// --- for tests and backends -----------------------------------------------------
// Row (1-based) of page 0 as UTF-8 text, and its attributes as a string of bytes.
std::string RowText(int row, int page = 0);
std::string RowText(int row, int fromCol, int toCol, int page = 0);
// Attributes of a row, two characters per cell: the foreground as a hex digit
// (0-f) and the background as a hex digit 0-7, plus 8 when the cell blinks ("f1"
// is white on blue, "e4" yellow on red, "ef" blinking yellow on light grey).
std::string RowAttrs(int row, int fromCol = 1, int toCol = kCols, int page = 0);
// Screen text of the whole page 0 (25 lines joined with '\n'), for debugging.
std::string ScreenText();

}  // namespace crt
