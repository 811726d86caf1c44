/*
 * Checks the text windows by filling page 0 with a known pattern, opening, drawing or copying, and
 * comparing cells or whole pages of bytes. Opening and closing are tested as a pair: the screen,
 * the writing area, the cursor and the colour must all return. Other tests cover refused
 * arguments, narrow windows and the corner cell of the screen, where a plain write would scroll.
 */
#include "kit/textwin.h"
#include "kit_fixture.h"

namespace {

using namespace kit::textwin;
using TextWin = KitFixture;

// The letter depends on row plus column and the attribute on the row, so a shift by one row or
// column changes the cells.
void FillScreen() {
  for (int r = 1; r <= 25; ++r)
    for (int c = 1; c <= 80; ++c) crt::SetCell(c, r, static_cast<uint8_t>('A' + (r + c) % 26), static_cast<uint8_t>(r));
}

// A page is 80 by 25 cells of two bytes, character and attribute: 4000 bytes.
std::string PageBytes(int page) { return std::string(reinterpret_cast<char*>(crt::Page(page)), 4000); }

TEST_F(TextWin, ViewerWindowAndItsRestore) {
  FillScreen();
  crt::Window(3, 4, 60, 20);
  crt::GotoXY(5, 6);
  crt::TextAttr = 0x1E;
  const std::string before = PageBytes(0);

  OpenWindow(6, 5, 74, 24, 0, 7, 0, 1);
  EXPECT_EQ(crt::RowText(5, 6, 8), "╔══");
  EXPECT_EQ(crt::RowText(5, 73, 74), "═╗");
  EXPECT_EQ(crt::RowText(14, 6, 6), "║");
  EXPECT_EQ(crt::RowText(14, 74, 74), "║");
  EXPECT_EQ(crt::RowText(24, 6, 7), "╚═");
  EXPECT_EQ(crt::RowText(24, 74, 74), "╝");
  EXPECT_EQ(crt::RowAttrs(10, 6, 8), "070707");
  // Row 10, column 5 is cell 9 * 80 + 4 counted from zero, at two bytes a cell.
  EXPECT_EQ(crt::RowText(10, 5, 5), before.substr((9 * 80 + 4) * 2, 1));  // outside untouched
  EXPECT_EQ(crt::WindMinX(), 7);
  EXPECT_EQ(crt::WindMinY(), 6);
  EXPECT_EQ(crt::WindMaxX(), 73);
  EXPECT_EQ(crt::WindMaxY(), 23);
  EXPECT_EQ(crt::WhereX(), 1);
  EXPECT_EQ(crt::WhereY(), 1);

  // Spoils the window so that the comparison below proves a real restore.
  crt::Write("scribble");
  CloseWindow(1);
  EXPECT_EQ(PageBytes(0), before);
  EXPECT_EQ(crt::WindMinX(), 3);
  EXPECT_EQ(crt::WindMinY(), 4);
  EXPECT_EQ(crt::WindMaxX(), 60);
  EXPECT_EQ(crt::WindMaxY(), 20);
  EXPECT_EQ(crt::WhereX(), 5);
  EXPECT_EQ(crt::WhereY(), 6);
  EXPECT_EQ(crt::TextAttr, 0x1E);
}

TEST_F(TextWin, FrameInTheLastCellDoesNotScroll) {
  FillScreen();
  const std::string row1 = crt::RowText(1);
  SetColors(15, 1);
  FramedWindow(70, 20, 80, 25, 1);
  EXPECT_EQ(crt::RowText(25, 70, 80), "└─────────┘");
  EXPECT_EQ(crt::RowText(20, 70, 80), "┌─────────┐");
  EXPECT_EQ(crt::RowText(1), row1);
  EXPECT_EQ(crt::RowAttrs(25, 80, 80), "f1");  // the corner keeps the cleared cell's colour
}

TEST_F(TextWin, RefusedArgumentsChangeNothing) {
  FillScreen();
  const std::string before = PageBytes(0);
  const struct {
    // In turn: slot below 1, slot above 3, one column wide, past column 80, one row high, column
    // 0.
    int x1, y1, x2, y2, slot;
  } refused[] = {{6, 5, 74, 24, 0}, {6, 5, 74, 24, 4}, {6, 5, 6, 24, 1},
                 {6, 5, 81, 24, 1}, {6, 9, 74, 9, 1},  {0, 5, 74, 24, 1}};
  for (const auto& r : refused) {
    OpenWindow(r.x1, r.y1, r.x2, r.y2, 0, 7, 0, r.slot);
    EXPECT_EQ(PageBytes(0), before) << r.x1 << " " << r.slot;
    // Slots outlive a test, so this needs them cleared beforehand.
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(Slot(k).attr, 0) << k;
  }
  CloseWindow(0);
  CloseWindow(4);
  EXPECT_EQ(PageBytes(0), before);
  DrawFrame(5, 5, 5, 9, 0);
  EXPECT_EQ(PageBytes(0), before);
}

TEST_F(TextWin, FramedWindowWritingArea) {
  FramedWindow(10, 10, 20, 15, 2);  // blank frame: the whole rectangle
  EXPECT_EQ(crt::WindMinX(), 10);
  EXPECT_EQ(crt::WindMaxX(), 20);
  EXPECT_EQ(crt::WindMaxY(), 15);
  crt::Window(1, 1, 80, 25);
  FramedWindow(10, 10, 12, 15, 0);  // 3 columns: only the left frame column is excluded
  // Here x2 - x1 is 2, not above 2, so column 12 stays inside; 15 - 10 is 5, so the bottom moves
  // to 14.
  EXPECT_EQ(crt::WindMinX(), 11);
  EXPECT_EQ(crt::WindMaxX(), 12);
  EXPECT_EQ(crt::WindMinY(), 11);
  EXPECT_EQ(crt::WindMaxY(), 14);
}

TEST_F(TextWin, CopyPageAndCursorShape) {
  FillScreen();
  CopyPage(0, 3);
  EXPECT_EQ(PageBytes(3), PageBytes(0));
  const std::string p2 = PageBytes(2);
  CopyPage(0, 4);
  // Pages run from 0 to 3; a copy with either end outside that range does nothing.
  CopyPage(5, 2);
  EXPECT_EQ(PageBytes(2), p2);
  CursorOff();
  EXPECT_FALSE(crt::CursorVisible());
  CursorOn();
  EXPECT_TRUE(crt::CursorVisible());
}

}  // namespace
