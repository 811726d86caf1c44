// The channel kinds of a flow as the command line gives them ("--kinds 5,7"): the
// kinds the dialogue would take, and its refusal of a kind given twice.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "network/network.h"

namespace {

// Spaces around a number and a leading plus are accepted, and 32767, the largest int16_t, still
// passes.
TEST(FlowKinds, AcceptedLists) {
  const struct {
    const char* text;
    // In the order typed, not sorted: "7,5,1" must give 7, 5, 1.
    std::vector<int16_t> kinds;
  } kCases[] = {
      {"5", {5}}, {"5,7", {5, 7}}, {"7,5,1", {7, 5, 1}}, {" 5 , 7 ", {5, 7}}, {"+3", {3}}, {"32767,1", {32767, 1}},
  };
  for (const auto& c : kCases) {
    // The 99 put in beforehand must be gone afterwards, which shows that the parser replaces the
    // list instead of adding to it.
    std::vector<int16_t> kinds = {99};
    EXPECT_EQ(network::ParseFlowKinds(c.text, kinds), "") << c.text;
    EXPECT_EQ(kinds, c.kinds) << c.text;
  }
}

// A whole number below 1 that fits 16 bits, such as -32768, is refused as not positive; 32768 does
// not fit and gets the same message as text that is no number. An empty item between commas is
// quoted as "", while a wholly blank list has its own message.
TEST(FlowKinds, RefusedLists) {
  const std::string twice = "Указанный вид КС задан повторно.";
  const struct {
    const char* text;
    std::string why;
  } kCases[] = {
      {"5,5", twice},
      {"7,5,7", twice},
      {"1,2,3,2", twice},
      {"0", "тип КС \"0\" должен быть положительным"},
      {"5,0", "тип КС \"0\" должен быть положительным"},
      {"-3", "тип КС \"-3\" должен быть положительным"},
      {"-32768", "тип КС \"-32768\" должен быть положительным"},
      {"x", "тип КС \"x\" задан неверно: нужно целое число от 1 до 32767"},
      {"5,x7", "тип КС \"x7\" задан неверно: нужно целое число от 1 до 32767"},
      {"1.5", "тип КС \"1.5\" задан неверно: нужно целое число от 1 до 32767"},
      {"5;7", "тип КС \"5;7\" задан неверно: нужно целое число от 1 до 32767"},
      {"32768", "тип КС \"32768\" задан неверно: нужно целое число от 1 до 32767"},
      {"5,", "тип КС \"\" задан неверно: нужно целое число от 1 до 32767"},
      {",5", "тип КС \"\" задан неверно: нужно целое число от 1 до 32767"},
      {"5,,7", "тип КС \"\" задан неверно: нужно целое число от 1 до 32767"},
      {"-", "тип КС \"-\" задан неверно: нужно целое число от 1 до 32767"},
      {"", "не указаны типы КС"},
      {"  ", "не указаны типы КС"},
  };
  for (const auto& c : kCases) {
    // Only the message is checked; what a refusal leaves in the list is not pinned down here.
    std::vector<int16_t> kinds;
    EXPECT_EQ(network::ParseFlowKinds(c.text, kinds), c.why) << '"' << c.text << '"';
  }
}

}  // namespace
