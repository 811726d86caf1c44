// The command line's words: options with and without values, integers.
#include <gtest/gtest.h>

#include "apps/cli/cli.h"

namespace {

// Checks how command words are split, refused and converted, calling the cli functions directly
// without starting an executable. The option tests share this list, which holds one option with a
// value and one flag, so both branches of ParseOptions are reached. Cases sit in tables, and each
// case's name or text is printed with a failure to tell which row broke.
const std::vector<cli::KnownOption> kKnown = {{"--criterion", true}, {"--routes", false}};

TEST(Options, WordsAreSortedIntoPositionalsAndOptions) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    std::vector<std::string> positional;
    std::map<std::string, std::string, std::less<>> values;
  } kCases[] = {
      {"nothing", {}, {}, {}},
      {"one_base_name", {"task"}, {"task"}, {}},
      {"value_as_the_next_word", {"task", "--criterion", "2"}, {"task"}, {{"--criterion", "2"}}},
      {"value_after_equals", {"--criterion=3", "task"}, {"task"}, {{"--criterion", "3"}}},
      {"a_flag", {"--routes", "db"}, {"db"}, {{"--routes", ""}}},
      {"a_lone_dash_is_a_word", {"-"}, {"-"}, {}},
      {"after_double_dash_everything_is_a_word", {"--", "--routes", "-x"}, {"--routes", "-x"}, {}},
      {"a_value_may_start_with_a_dash", {"--criterion", "-1"}, {}, {{"--criterion", "-1"}}},
  };
  for (const auto& c : kCases) {
    std::string error;
    const auto o = cli::ParseOptions(c.words, kKnown, error);
    // ASSERT rather than EXPECT, because the lines below dereference `o`, which would be empty
    // after a refusal.
    ASSERT_TRUE(o) << c.name << ": " << error;
    EXPECT_EQ(o->positional, c.positional) << c.name;
    EXPECT_EQ(o->values, c.values) << c.name;
  }
}

TEST(Options, WrongWordsAreRefusedWithTheirReason) {
  const struct {
    const char* name;
    std::vector<std::string> words;
    const char* reason;
  } kCases[] = {
      {"unknown_option", {"task", "--criteria", "1"}, "неизвестный параметр \"--criteria\""},
      {"unknown_short_option", {"-x"}, "неизвестный параметр \"-x\""},
      {"missing_value", {"task", "--criterion"}, "у параметра --criterion нет значения"},
      {"given_twice", {"--routes", "--routes"}, "параметр --routes задан повторно"},
      {"flag_with_a_value", {"--routes=1"}, "параметр --routes задается без значения"},
  };
  for (const auto& c : kCases) {
    std::string error;
    EXPECT_FALSE(cli::ParseOptions(c.words, kKnown, error)) << c.name;
    // The whole message is compared, so rewording a refusal in ParseOptions means changing this
    // table too.
    EXPECT_EQ(error, c.reason) << c.name;
  }
}

// The limits passed are -32768 and 32767, so 32768 and -32769 each miss by one. The row of twenty
// nines is stopped by the length limit before any conversion, while "-" fails because no digit
// follows the sign.
TEST(Options, IntegersAreDecimalWithinTheirLimits) {
  const struct {
    const char* text;
    std::optional<long> value;
  } kCases[] = {
      {"7", 7},
      {"+7", 7},
      {"-3", -3},
      {"32767", 32767},
      {"32768", std::nullopt},
      {"", std::nullopt},
      {"1.5", std::nullopt},
      {"0x10", std::nullopt},
      {"-", std::nullopt},
      {" 1", std::nullopt},
      {"-32769", std::nullopt},
      {"99999999999999999999", std::nullopt},
  };
  for (const auto& c : kCases) EXPECT_EQ(cli::ParseInteger(c.text, -32768, 32767), c.value) << '"' << c.text << '"';
}

TEST(Options, OnePositionalWordIsRequired) {
  cli::Options o;
  EXPECT_THROW(cli::OnePositional(o, "имя базы данных"), cli::ArgumentError);
  o.positional = {"a", "b"};
  try {
    cli::OnePositional(o, "имя");
    // Reached only if the call above returns instead of throwing; without it a missing exception
    // would pass unnoticed.
    ADD_FAILURE() << "two words taken";
  } catch (const cli::ArgumentError& e) {
    // The message names the second word, the first one that is too many.
    EXPECT_EQ(e.message, "лишний аргумент \"b\"");
  }
  o.positional = {"a"};
  EXPECT_EQ(cli::OnePositional(o, "имя"), "a");
}

}  // namespace
