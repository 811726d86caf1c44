// The graphics screen: a 640 x 480 framebuffer of 16 colours (the adapter's
// numbering, EGA palette) with the operations of a classic graphics library:
// colours, solid and dashed line styles, solid fill, lines, circles, filled bars,
// flood fill bounded by a colour, pixels and 8 x 8 bitmap text at a point.
//
// The framebuffer is the truth, as video memory is for the text console: a
// presenter only shows it. InitGraph opens the presenter chosen by SetDisplay:
// the SDL2 window (the default), nothing at all (headless, for tests and for
// writing PNG snapshots), or a display that is never available (tests of the
// failure path). While the window is up, its key presses are fed into the
// keyboard (kbd::PushKey) and its events are pumped from the keyboard's idle hook,
// so a program waiting for a key in the terminal also sees the window's keys.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace graph {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Result codes of the last operation.
constexpr int grOk = 0;
constexpr int grNoInitGraph = -1;
constexpr int grNotDetected = -2;
constexpr int grError = -11;

// Line styles and thicknesses.
constexpr int SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4;
constexpr int NormWidth = 1, ThickWidth = 3;
// Fill patterns: only empty (background colour) and solid are drawn.
constexpr int EmptyFill = 0, SolidFill = 1;
// Text: the default 8 x 8 font, horizontal.
constexpr int DefaultFont = 0, HorizDir = 0;

// The pixels and the drawing state. All drawing clips at the screen edges.
class Framebuffer {
 public:
  Framebuffer();
  void Clear(int colour = 0);

  int MaxX() const { return kWidth - 1; }
  int MaxY() const { return kHeight - 1; }

  void SetColor(int c) { colour_ = c & 15; }
  int GetColor() const { return colour_; }
  void SetBkColor(int c) { bk_ = c & 15; }
  int GetBkColor() const { return bk_; }
  // style SolidLn..UserBitLn; pattern is used for UserBitLn; thickness NormWidth or ThickWidth.
  void SetLineStyle(int style, uint16_t pattern, int thickness);
  void SetFillStyle(int pattern, int colour);
  void SetTextStyle(int font, int direction, int size);

  void PutPixel(int x, int y, int c);
  int GetPixel(int x, int y) const;  // -1 outside the screen
  // A line in the drawing colour and line style, both ends included.
  void Line(int x1, int y1, int x2, int y2);
  // A circle outline in the drawing colour (solid whatever the line style).
  void Circle(int x, int y, int r);
  // A filled rectangle in the fill colour, corners included, no outline.
  void Bar(int x1, int y1, int x2, int y2);
  // Fills, in the fill colour, the 4-connected region around (x, y) of pixels
  // that are not of the border colour. Nothing when the seed is of that colour.
  void FloodFill(int x, int y, int border);
  // ASCII text with the 8 x 8 font, top-left corner at (x, y), transparent cells.
  void OutTextXY(int x, int y, std::string_view text);

  const std::vector<uint8_t>& Pixels() const { return px_; }
  // Bumped by every change, so a presenter knows when to show the picture again.
  uint64_t Version() const { return version_; }

 private:
  void Plot(int x, int y, int c);
  void ThinLine(int x1, int y1, int x2, int y2, uint16_t pattern);
  std::vector<uint8_t> px_;
  int colour_ = 15, bk_ = 0, fillColour_ = 15, fillPattern_ = SolidFill;
  int lineStyle_ = SolidLn, thickness_ = NormWidth, textSize_ = 1;
  uint16_t userPattern_ = 0xFFFF;
  uint64_t version_ = 0;
};

// The 8 x 8 bitmap of an ASCII character (rows from the top, the most significant
// bit leftmost); characters without a glyph are blank.
const uint8_t* AsciiGlyph(unsigned char ch);

// RGB of a colour in the EGA palette, 0xRRGGBB.
uint32_t PaletteRgb(int colour);

// Writes the framebuffer as an 8-bit RGB PNG. Returns false on failure.
bool WritePng(const Framebuffer& fb, const std::string& path);

// --- the graphics screen of the program -----------------------------------------

enum class Display { Window, Headless, Unavailable };
void SetDisplay(Display d);  // the presenter InitGraph opens; Window by default
Display GetDisplay();

// Starts graphics: a cleared screen in the default state. GraphResult tells grOk
// or, when no window can be opened, grNotDetected. The driver path is accepted for
// the program's call and not used (the framebuffer needs no driver file).
void InitGraph(std::string_view driverPath);
int GraphResult();  // the code of the last operation; reading it resets it to grOk
// Closes graphics back to the text screen and repaints it. Closing the window
// itself has the same effect once the program reads its next key: the window
// then pushes Enter so a program waiting for a line of input goes on.
void CloseGraph();
bool GraphActive();
// True after the user closed the window while graphics were active.
bool WindowClosed();
// Shows the framebuffer now (a presenter also shows it while the program waits).
void Present();
// Waits ms milliseconds through the keyboard's Delay (which shows the screens and
// lets the window pump its events). While the window is up the full time is kept
// even when the key source does not wait itself (piped keys), the window's events
// being pumped meanwhile, so an animation keeps its pace and the window answers.
void Delay(int ms);

Framebuffer& Screen();
int GetMaxX();
int GetMaxY();
void SetBkColor(int c);
void SetColor(int c);
void SetLineStyle(int style, uint16_t pattern, int thickness);
void SetFillStyle(int pattern, int colour);
void SetTextStyle(int font, int direction, int size);
void Line(int x1, int y1, int x2, int y2);
void Circle(int x, int y, int r);
void Bar(int x1, int y1, int x2, int y2);
void FloodFill(int x, int y, int border);
void OutTextXY(int x, int y, std::string_view text);
void PutPixel(int x, int y, int c);
int GetPixel(int x, int y);

// Cuts the segment (x1, y1)-(x2, y2) to the rectangle [lo, hiX] x [lo, hiY]
// (Liang-Barsky). False when nothing of it lies inside.
bool ClipSegment(double& x1, double& y1, double& x2, double& y2, double lo, double hiX, double hiY);

}  // namespace graph
