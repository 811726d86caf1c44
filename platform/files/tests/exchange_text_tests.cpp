// The shared pieces of the exchange formats: the shortest real that reads back
// exactly, and CSV records written and read by RFC 4180.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files/exchange_text.h"

namespace {

// A zero of either sign comes out as "0", so a negative zero loses its sign in the text. The other
// cases must also pass strtod back to the very same double, since a short text that is off in its
// last bit is no use for exchange.
TEST(ShortestReal, ReadsBackAsTheSameValueInFewDigits) {
  const struct {
    double x;
    const char* text;
  } kCases[] = {
      {0, "0"},
      {-0.0, "0"},
      {3, "3"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.2345678901, "1.2345678901"},
      {1e20, "1e+20"},
      {1.7e38, "1.7e+38"},
      {1.2345678901e-30, "1.2345678901e-30"},
      {12345678901, "12345678901"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(files::ShortestReal(c.x), c.text);
    if (c.x != 0) {
      EXPECT_EQ(std::strtod(files::ShortestReal(c.x).c_str(), nullptr), c.x);
    }
  }
  // Values with every digit a double has still come back exactly.
  for (double x : {1.0 / 3, 2.0 / 3 * 1e-300, 0.30000000000000004, 9007199254740993.0})
    EXPECT_EQ(std::strtod(files::ShortestReal(x).c_str(), nullptr), x) << files::ShortestReal(x);
}

// A comma, a quote or a line end inside a field forces the quotes: CT[i,j] gets them for its
// comma, while A[i] stays bare. A quote inside is doubled, an empty field is written as nothing,
// and the record ends in a plain LF.
TEST(Csv, FieldsAreQuotedOnlyWhereTheyMustBe) {
  EXPECT_EQ(files::CsvRecord({"1", "2.5", "A[i]"}), "1,2.5,A[i]\n");
  EXPECT_EQ(files::CsvRecord({"CT[i,j]", "say \"x\"", "two\nlines", ""}),
            "\"CT[i,j]\",\"say \"\"x\"\"\",\"two\nlines\",\n");
}

TEST(Csv, ReadsWhatItWritesAndWhatSpreadsheetsWrite) {
  const struct {
    const char* name;
    std::string text;
    std::vector<std::vector<std::string>> fields;
    std::vector<int> lines;
  } kCases[] = {
      {"plain LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
      {"CR LF, byte-order mark, no last line end", "\xEF\xBB\xBFx,y\r\n3,4", {{"x", "y"}, {"3", "4"}}, {1, 2}},
      {"quoted comma, doubled quote, line end inside",
       "\"CT[i,j]\",\"a\"\"b\",\"c\nd\"\ne,,\n",
       {{"CT[i,j]", "a\"b", "c\nd"}, {"e", "", ""}},
       {1, 3}},
      {"empty lines at the end", "1\n\n\r\n", {{"1"}}, {1}},
      {"empty text", "", {}, {}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<files::CsvRow> rows;
    std::string error;
    ASSERT_TRUE(files::ParseCsv(c.text, rows, error)) << error;
    // The loop below indexes the expected fields and lines by row, so a wrong row count has to
    // stop the test here.
    ASSERT_EQ(rows.size(), c.fields.size());
    for (size_t r = 0; r < rows.size(); ++r) {
      EXPECT_EQ(rows[r].fields, c.fields[r]);
      EXPECT_EQ(rows[r].line, c.lines[r]);
    }
  }
}

TEST(Csv, RefusesQuotesOutOfPlaceNamingTheLine) {
  const struct {
    const char* text;
    const char* error;
  } kCases[] = {
      {"a,b\n\"open,2\n", "строка 2: поле в кавычках не закрыто"},
      {"a,b\n1,\"x\"y\n", "строка 2: после закрывающей кавычки поля стоит \"y\""},
      {"a\nb\nc x\"y\n", "строка 3: кавычка внутри поля без кавычек"},
  };
  for (const auto& c : kCases) {
    std::vector<files::CsvRow> rows;
    std::string error;
    EXPECT_FALSE(files::ParseCsv(c.text, rows, error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
