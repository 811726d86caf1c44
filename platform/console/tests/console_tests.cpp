#include <gtest/gtest.h>

#include "platform/console/console.h"
#include "platform/console/cp866.h"

namespace {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override { crt::Reset(); }
};

TEST(Cp866, EveryCodeRoundTripsThroughUnicode) {
  for (int c = 0x20; c < 0x100; ++c) {
    const char32_t u = cp866::ToUnicode(static_cast<uint8_t>(c));
    EXPECT_EQ(cp866::FromUnicode(u), c) << "code " << c;
  }
  // Controls are text controls, not the glyphs the adapter shows for them.
  EXPECT_EQ(cp866::FromUnicode(U'\n'), 10);
  EXPECT_EQ(cp866::ToUnicode(0x01), U'\u263A');
}

TEST(Cp866, KnownLetters) {
  const struct {
    uint8_t code;
    char32_t uni;
  } cases[] = {{0x80, U'А'}, {0x9F, U'Я'},      {0xA0, U'а'}, {0xAF, U'п'}, {0xE0, U'р'}, {0xEF, U'я'},
               {0xF0, U'Ё'}, {0xF1, U'ё'},      {0xC9, U'╔'}, {0xBC, U'╝'}, {0xB3, U'│'}, {0xDA, U'┌'},
               {0xFC, U'№'}, {0xFF, U'\u00A0'}, {0xB0, U'░'}, {0xDB, U'█'}};
  for (const auto& c : cases) EXPECT_EQ(cp866::ToUnicode(c.code), c.uni) << int(c.code);
  EXPECT_EQ(cp866::FromUtf8("Пуск"), "\x8F\xE3\xE1\xAA");
  EXPECT_EQ(cp866::ToUtf8("\x8F\xE3\xE1\xAA"), "Пуск");
  EXPECT_EQ(cp866::FromUtf8("€"), "?");
}

TEST(Cp866, Utf8Validity) {
  EXPECT_TRUE(cp866::IsValidUtf8("abc Привет"));
  EXPECT_FALSE(cp866::IsValidUtf8("\x8F\xE3\xE1\xAA"));
  EXPECT_FALSE(cp866::IsValidUtf8("\xD0"));  // cut off
  // A fault or a letter at every place in and after runs of ASCII (read eight bytes
  // at a time), and a letter cut off at the very end.
  for (size_t at = 0; at < 20; ++at) {
    const std::string ascii(at, 'a'), tail(at % 9, 'b');
    EXPECT_FALSE(cp866::IsValidUtf8(ascii + "\x8F" + tail)) << at;
    EXPECT_FALSE(cp866::IsValidUtf8(ascii + "\xD0")) << at;
    EXPECT_TRUE(cp866::IsValidUtf8(ascii + "П" + tail)) << at;
    EXPECT_TRUE(cp866::IsValidUtf8(ascii)) << at;
  }
  EXPECT_EQ(cp866::Utf8Length("Пуск1"), 5u);
}

TEST_F(ConsoleTest, WritingWrapsAtTheWindowEdgeAndScrollsAtTheBottom) {
  crt::Window(10, 5, 14, 6);  // 5 x 2
  crt::TextAttr = 0x1F;
  crt::Write("abcdefgh");
  EXPECT_EQ(crt::RowText(5, 10, 14), "abcde");
  EXPECT_EQ(crt::RowText(6, 10, 14), "fgh  ");
  EXPECT_EQ(crt::WhereX(), 4);
  crt::Write("ij");  // fills row 6; the cursor wraps and the window scrolls
  EXPECT_EQ(crt::RowText(5, 10, 14), "fghij");
  EXPECT_EQ(crt::RowText(6, 10, 14), "     ");
  EXPECT_EQ(crt::WhereY(), 2);
  EXPECT_EQ(crt::WhereX(), 1);
  // Outside the window nothing moved.
  EXPECT_EQ(crt::RowText(5, 9, 9), " ");
  EXPECT_EQ(crt::RowText(4, 10, 14), "     ");
}

TEST_F(ConsoleTest, WriteLnAtTheBottomScrollsAndDelLineMovesLinesUp) {
  for (int r = 1; r <= 25; ++r) {
    crt::GotoXY(1, r);
    crt::Write(std::string(1, char('A' + r - 1)));
  }
  crt::GotoXY(1, 3);
  crt::DelLine();
  EXPECT_EQ(crt::RowText(3, 1, 1), "D");
  EXPECT_EQ(crt::RowText(24, 1, 1), "Y");
  EXPECT_EQ(crt::RowText(25, 1, 1), " ");
  crt::GotoXY(5, 25);
  crt::WriteLn();
  EXPECT_EQ(crt::RowText(1, 1, 1), "B");
  EXPECT_EQ(crt::WhereY(), 25);
}

TEST_F(ConsoleTest, ColoursFollowTheAdapterRules) {
  crt::TextColor(30);
  crt::TextBackground(7);
  EXPECT_EQ(crt::TextAttr, 0x80 | 0x70 | 14);  // blinking yellow on light grey
  crt::TextColor(16);
  EXPECT_EQ(crt::TextAttr, 0x80 | 0x70 | 0);
  crt::TextBackground(9);  // mod 8, keeps fg and blink
  EXPECT_EQ(crt::TextAttr, 0x80 | 0x10 | 0);
  crt::TextColor(9);  // below 16: no blink
  EXPECT_EQ(crt::TextAttr, 0x10 | 9);
}

TEST_F(ConsoleTest, ClrEolAndPutCharAtCursor) {
  crt::TextAttr = 0x4E;
  crt::Write("hello");
  crt::GotoXY(3, 1);
  crt::ClrEol();
  EXPECT_EQ(crt::RowText(1, 1, 5), "he   ");
  EXPECT_EQ(crt::RowAttrs(1, 3, 3), "e4");
  crt::TextAttr = 0x07;
  crt::PutCharAtCursor(0, 'Z');
  EXPECT_EQ(crt::RowText(1, 3, 3), "Z");
  EXPECT_EQ(crt::RowAttrs(1, 3, 3), "e4");  // the attribute stays
  EXPECT_EQ(crt::WhereX(), 3);
  crt::PutCharAtCursor(4, 'Q');  // no such page: nothing
  EXPECT_EQ(crt::RowText(1, 3, 3), "Z");
}

}  // namespace
