// The key decoder: the bytes a terminal (or a pipe) sends, turned into the DOS key
// codes the programs read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/keyboard/keyboard.h"

namespace {

using kbd::KeyDecoder;

constexpr int kFlush = -1;  // in a byte list: call Flush here (the escape delay passed)

struct DecodeCase {
  const char* name;
  std::vector<int> bytes;  // bytes fed one at a time; kFlush marks a Flush
  std::vector<int> keys;   // DOS codes out, extended keys as 0 + scan code
  bool flushAtEnd = true;
};

std::vector<int> Bytes(std::string_view s) { return {s.begin(), s.end()}; }
std::vector<int> Cat(std::vector<int> a, const std::vector<int>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const DecodeCase kCases[] = {
    {"lone_esc_needs_flush", {27}, {}, false},
    {"lone_esc_then_flush", {27, kFlush}, {27}},
    {"esc_then_letter",
     Bytes("\x1b"
           "a"),
     {27, 'a'}},
    {"esc_then_digit",
     Bytes("\x1b"
           "1"),
     {27, '1'}},
    {"esc_esc_then_flush", {27, 27, kFlush}, {27, 27}},
    {"esc_flush_then_sequence_bytes_later", Cat({27, kFlush}, Bytes("[A")), {27, '[', 'A'}},
    {"f1_ss3", Bytes("\x1bOP"), {0, kbd::kF1}},
    {"f1_vt", Bytes("\x1b[11~"), {0, kbd::kF1}},
    {"f1_linux_console", Bytes("\x1b[[A"), {0, kbd::kF1}},
    {"f1_with_modifier", Bytes("\x1b[1;2P"), {0, kbd::kF1}},
    {"pgup", Bytes("\x1b[5~"), {0, kbd::kPgUp}},
    {"pgdn", Bytes("\x1b[6~"), {0, kbd::kPgDn}},
    {"end_csi_f", Bytes("\x1b[F"), {0, kbd::kEnd}},
    {"end_ss3_f", Bytes("\x1bOF"), {0, kbd::kEnd}},
    {"end_vt_4", Bytes("\x1b[4~"), {0, kbd::kEnd}},
    {"end_rxvt_8", Bytes("\x1b[8~"), {0, kbd::kEnd}},
    {"ins", Bytes("\x1b[2~"), {0, kbd::kIns}},
    {"del", Bytes("\x1b[3~"), {0, kbd::kDel}},
    {"home_csi_h", Bytes("\x1b[H"), {0, kbd::kHome}},
    {"home_vt_1", Bytes("\x1b[1~"), {0, kbd::kHome}},
    {"arrows_csi", Bytes("\x1b[A\x1b[B\x1b[C\x1b[D"), {0, kbd::kUp, 0, kbd::kDown, 0, kbd::kRight, 0, kbd::kLeft}},
    {"arrows_ss3", Bytes("\x1bOA\x1bOD"), {0, kbd::kUp, 0, kbd::kLeft}},
    {"arrow_with_ctrl_modifier", Bytes("\x1b[1;5C"), {0, kbd::kRight}},
    {"unknown_sequence_gives_nothing", Bytes("\x1b[99~x"), {'x'}},
    {"terminal_report_gives_no_keys", Bytes("\x1b[?1;2cx"), {'x'}},
    {"mouse_report_gives_no_keys", Bytes("\x1b[<0;10;5Mx"), {'x'}},
    {"cr_is_enter", Bytes("\r"), {13}},
    {"lf_is_enter", Bytes("\n"), {13}},
    {"cr_lf_is_one_enter", Bytes("\r\n"), {13}},
    {"cr_cr_is_two_enters", Bytes("\r\r"), {13, 13}},
    {"lf_lf_is_two_enters", Bytes("\n\n"), {13, 13}},
    {"cr_lf_cr_lf_is_two_enters", Bytes("\r\n\r\n"), {13, 13}},
    {"cr_key_lf_is_two_enters", Bytes("\r1\n"), {13, '1', 13}},
    {"del_byte_is_backspace", {127}, {8}},
    {"bs_byte_is_backspace", {8}, {8}},
    {"tab_and_space", Bytes("\t "), {9, 32}},
    {"digits_and_minus", Bytes("-12.5"), {'-', '1', '2', '.', '5'}},
    // А Я а п р я Ё ё in UTF-8 -> CP866 0x80 0x9F 0xA0 0xAF 0xE0 0xEF 0xF0 0xF1
    {"cyrillic_utf8_to_cp866",
     Bytes("\xd0\x90\xd0\xaf\xd0\xb0\xd0\xbf\xd1\x80\xd1\x8f\xd0\x81\xd1\x91"),
     {0x80, 0x9F, 0xA0, 0xAF, 0xE0, 0xEF, 0xF0, 0xF1}},
    {"cyrillic_between_ascii",
     Bytes("1\xd0\x96"
           "2"),
     {'1', 0x86, '2'}},
    {"broken_utf8_keeps_the_next_key", {0xD0, '\r'}, {13}},
    {"broken_utf8_keeps_a_following_esc_sequence", Cat({0xD0}, Bytes("\x1b[5~")), {0, kbd::kPgUp}},
    {"unfinished_utf8_dropped_by_flush", {0xD0, kFlush, 'a'}, {'a'}},
};

class KeyDecoderTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(KeyDecoderTest, Decodes) {
  const DecodeCase& c = GetParam();
  KeyDecoder d;
  for (int b : c.bytes) {
    if (b == kFlush)
      d.Flush();
    else
      d.Feed(static_cast<uint8_t>(b));
  }
  if (c.flushAtEnd) d.Flush();
  EXPECT_EQ(d.Drain(), c.keys);
  EXPECT_FALSE(d.HasKeys());
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<DecodeCase>& i) { return i.param.name; });

// An escape sequence fed one byte at a time is held back whole until it is complete:
// nothing is given for its first bytes, so a program never sees a stray Esc.
TEST(KeyDecoderPending, HoldsAnIncompleteSequence) {
  KeyDecoder d;
  d.Feed(27);
  d.Feed('[');
  d.Feed('5');
  EXPECT_TRUE(d.Pending());
  EXPECT_FALSE(d.HasKeys());
  d.Feed('~');
  EXPECT_FALSE(d.Pending());
  ASSERT_TRUE(d.HasKeys());
  EXPECT_EQ(d.Pop(), 0);
  EXPECT_EQ(d.Pop(), kbd::kPgUp);
  EXPECT_FALSE(d.HasKeys());
}

TEST(KeyDecoderPending, HalfACyrillicLetterWaitsForTheRest) {
  KeyDecoder d;
  d.Feed(0xD0);
  EXPECT_TRUE(d.Pending());
  EXPECT_FALSE(d.HasKeys());
  d.Feed(0x90);
  EXPECT_EQ(d.Drain(), std::vector<int>{0x80});
}

}  // namespace
