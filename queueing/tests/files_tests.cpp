// The source-data file and the results file of the queueing program.
#include <gtest/gtest.h>

#include <cstdlib>

#include "queueing/source_file.h"
#include "queueing/tests/reference.h"
#include "testing/file_range.h"

namespace queueing {
namespace {

using testref::Make;

// Parses text held in memory. The name "t.isx" is the one the expected error messages below quote.
QueueParams Read(const std::string& text) {
  auto in = files::TextReader::FromString(text, "t.isx");
  return ReadSource(in);
}

TEST(SourceFile, ReadsTheFiveValuesOneALine) {
  // The LA line has a word after its number and the CC line has blanks on both sides; neither may
  // change the value. 1.5 and 2.5 are exact in binary, so the comparisons can be exact.
  const QueueParams q = Read("4\r\n 1.5000000000E+00   rest\r\n2.5\r\n  3 \r\n10\r\n");
  EXPECT_EQ(q.type, 4);
  EXPECT_EQ(q.LA, 1.5);
  EXPECT_EQ(q.MU, 2.5);
  EXPECT_EQ(q.CC, 3);
  EXPECT_EQ(q.CZ, 10);
  // Blank lines before a number are skipped; LF alone ends a line too.
  EXPECT_EQ(Read("\n1\n\n2\n5\n1\n-1\n").CZ, -1);
}

// Each text breaks one rule and keeps the others, so a case fails when its own check is lost. The
// last two cover rules tied to the type: type 2 takes one channel, so CC = 3 is refused even with
// CZ = 6, and type 3 takes no limit, so CZ must be -1 and 6 is refused.
TEST(SourceFile, MalformedOrInadmissibleFilesAreFormatErrors) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"empty", ""},
      {"ends_early", "1\r\n2\r\n5\r\n"},
      {"not_a_number", "1\r\nx\r\n5\r\n1\r\n-1\r\n"},
      {"type_out_of_range", "6\r\n2\r\n5\r\n1\r\n-1\r\n"},
      {"rate_not_positive", "1\r\n0\r\n5\r\n1\r\n-1\r\n"},
      {"no_channels", "3\r\n2\r\n5\r\n0\r\n-1\r\n"},
      {"fewer_places_than_channels", "4\r\n2\r\n5\r\n3\r\n2\r\n"},
      {"channels_in_a_single_channel_type", "2\r\n2\r\n5\r\n3\r\n6\r\n"},
      {"limit_in_an_unlimited_type", "3\r\n2\r\n5\r\n2\r\n6\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(Read(c.text), files::FormatError);
  }
}

// LA and MU beyond the range of the file's reals are refused at their line, naming
// the range; a value in the range that is not positive is refused as inadmissible.
TEST(SourceFile, RatesOutsideTheFileRangeAreRefusedAtTheirLine) {
  // Every value is tried once as LA and once as MU with the other rate at 1. The remaining lines,
  // type 2 with CC = 1 and CZ = 5, are admissible, so a refusal can come from the tried value
  // alone.
  for (const testsupport::RangeValue& c : testsupport::kRangeValues) {
    for (const int line : {2, 3}) {
      SCOPED_TRACE(std::string(c.name) + (line == 2 ? " as LA" : " as MU"));
      const std::string rate = c.text;
      const std::string text =
          "2\r\n" + (line == 2 ? rate : "1") + "\r\n" + (line == 3 ? rate : "1") + "\r\n1\r\n5\r\n";
      // The expected number comes from the C library, and the comparison below is exact, so the
      // reader has to round the text just as strtod does.
      const double v = std::strtod(c.text, nullptr);
      try {
        const QueueParams q = Read(text);
        // Reached when Read did not throw, so this fails for a value that should have been
        // refused, either for its range or for not being positive.
        EXPECT_TRUE(c.taken && v > 0) << "taken";
        EXPECT_EQ(line == 2 ? q.LA : q.MU, v);
      } catch (const files::FormatError& e) {
        // A value within the range passes the reading of its line and is refused with the
        // parameters as a whole, so the message names no line. One beyond the range is refused
        // while its line is read, and both the exception and its text carry the line number.
        if (c.taken) {
          EXPECT_LE(v, 0) << e.what();
          EXPECT_EQ(std::string(e.what()), "Файл \"t.isx\": нарушен формат данных: недопустимые параметры СМО.");
        } else {
          EXPECT_EQ(e.line, line);
          EXPECT_EQ(std::string(e.what()), "Файл \"t.isx\": нарушен формат данных (строка " + std::to_string(line) +
                                               "): " + files::RangeRefusal(rate) + ".");
        }
      }
    }
  }
}

// SourceLines gives the lines without their ends, so CR LF is added before they are read back.
// 0.25 is exact both in binary and in the ten printed decimals, hence the exact comparison after
// the round trip.
TEST(SourceFile, WritesWhatItReads) {
  const QueueParams q = Make(5, 0.25, 3, 2, 7);
  const auto lines = SourceLines(q);
  EXPECT_EQ(lines, (std::vector<std::string>{"5", " 2.5000000000E-01", " 3.0000000000E+00", "2", "7"}));
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  const QueueParams back = Read(text);
  EXPECT_EQ(back.type, 5);
  EXPECT_EQ(back.LA, 0.25);
  EXPECT_EQ(back.CZ, 7);
  EXPECT_EQ(SourceLines(Make(1, 2, 5, 1, -1)).back(), "-1");
}

// With LA = 2 and MU = 5, RO is 0.4: Ls = 0.4 / 0.6 = 0.6667, Lq = 0.4 Ls = 0.2667, Ws = 1 / (5 -
// 2) = 0.3333 and Wq = 0.4 Ws = 0.1333. In row 0 the waiting law is already 1 - RO = 0.6, the
// share of requests that do not wait.
TEST(ResultsFile, SingleChannelSystem) {
  const QueueParams q = Make(1, 2, 5, 1, -1);
  const auto lines = ResultLines(q, EvaluateSystem(q));
  ASSERT_EQ(lines.size(), 37u);
  const std::vector<std::string> head = {
      "ИСХОДНЫЕ ДАННЫЕ И РЕЗУЛЬТАТЫ ОЦЕНКИ  СМО:",
      "",
      "   Тип СМО: одноканальная с ожиданием обслуживания",
      "   Параметр входного потока:  2.0000000000E+00",
      "   Параметр потока обслуживания:  5.0000000000E+00",
      "   Количество каналов обслуживания: 1",
      "   Максимальное количество требований в СМО: не ограничено",
      "",
      "ОСНОВНЫЕ  ОПЕРАЦИОННЫЕ  ХАРАКТЕРИСТИКИ:",
      "",
      " 6.6666666667E-01 - среднее количество требований в системе,",
      " 2.6666666667E-01 - среднее количество требований в очереди,",
      " 3.3333333333E-01 - среднее время пребывания требования в системе,",
      " 1.3333333333E-01 - среднее время пребывания требования в очереди.",
      "",
      "ЗАКОНЫ РАСПРЕДЕЛЕНИЯ ВРЕМЕНИ ПРЕБЫВАНИЯ ТРЕБОВАНИЯ ",
      "В СИСТЕМЕ И В ОЧЕРЕДИ:",
      "           T           Fs(t<T)     Fq(t<T)",
      "",
      "   0.0000000000E+00    0.000000    0.600000",
  };
  for (size_t i = 0; i < head.size(); ++i) EXPECT_EQ(lines[i], head[i]) << "line " << i + 1;
  // Line 29, the level 0.5: T near ln 2 / 3, Fq near 0.8.
  const std::string& row9 = lines[28];
  // Two blanks, T in 17 characters, four blanks, Fs in 8, four blanks, Fq in 8: 43 in all. Fs with
  // its blanks therefore starts at 19 and the digits of Fq at 35, the offsets used below.
  ASSERT_EQ(row9.size(), 2u + 17 + 4 + 8 + 4 + 8);
  EXPECT_EQ(row9.substr(0, 2), "  ");
  // The search stops once the law's values at its two ends differ by at most 0.001. Fs rises at a
  // rate of about 1.5 here, so T is within some 0.0004 of ln 2 / 3 and the tolerance leaves room.
  EXPECT_NEAR(std::atof(row9.substr(2, 17).c_str()), 0.231, 0.001);
  // Exact, because the table stores the level itself in Fs and not the law's value at the T that
  // was found.
  EXPECT_EQ(row9.substr(19, 12), "    0.500000");
  EXPECT_EQ(row9.substr(31, 6), "    0.");
  EXPECT_NEAR(std::atof(row9.substr(35).c_str()), 0.8, 0.001);
  // Index 36 is the last of the 18 rows, which start at index 19.
  EXPECT_EQ(lines[36].substr(19, 12), "    0.999000");
}

// Every real of the results in its 17 characters, for systems whose means are
// beyond the two exponent digits at the small end (written as 0) and big systems.
TEST(ResultsFile, EveryValueKeepsItsSeventeenCharacters) {
  // The second system has RO = 1E-60, so its Lq is near RO squared, 1E-120; a third exponent digit
  // would push the text one column to the right. The last one is loaded beyond its channels, 210
  // against 200, which its finite number of places allows.
  const testref::System cases[] = {
      {"many_channels_light_load", Make(3, 0.01, 1, 60, -1)},
      {"single_channel_loss_very_light", Make(2, 1e-60, 1, 1, 5)},
      {"thousand_channels", Make(3, 990, 1, 1000, -1)},
      {"most_places", Make(4, 210, 1, 200, 32767)},
  };
  const std::string zero = " 0.0000000000E+00";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Evaluation ev = EvaluateSystem(c.q);
    ASSERT_EQ(ev.outcome, Outcome::kOk);
    const auto lines = ResultLines(c.q, ev);
    ASSERT_EQ(lines.size(), 37u);
    // The four means. Text starting at column 17 shows that the number before it kept its width,
    // and E at 13 follows a blank, one digit, the point and ten decimals.
    for (int i = 10; i < 14; ++i) {
      EXPECT_EQ(lines[i].find(" - среднее"), 17u) << lines[i];
      EXPECT_EQ(lines[i][13], 'E') << lines[i];
    }
    for (int i = 19; i < 37; ++i) EXPECT_EQ(lines[i].size(), 2u + 17 + 4 + 8 + 4 + 8) << lines[i];
  }
  // Lq of 60 channels at a load of 0.01 is about 2E-206, Wq 2E-204; Ls, Ws as ever.
  const auto q = Make(3, 0.01, 1, 60, -1);
  // Hardly any request waits at this load, so Ls equals RO = 0.01 and Ws equals 1 / MU = 1 to the
  // printed digits.
  const auto lines = ResultLines(q, EvaluateSystem(q));
  EXPECT_EQ(lines[10].substr(0, 17), " 1.0000000000E-02");
  EXPECT_EQ(lines[11].substr(0, 17), zero);
  EXPECT_EQ(lines[12].substr(0, 17), " 1.0000000000E+00");
  EXPECT_EQ(lines[13].substr(0, 17), zero);
}

// The counterpart of the single-channel test: with a CZ other than -1 the heading gives the number
// of places instead of the words for no limit.
TEST(ResultsFile, FiniteSystemShowsItsPlaces) {
  const QueueParams q = Make(4, 2, 1, 3, 10);
  const auto lines = ResultLines(q, EvaluateSystem(q));
  ASSERT_EQ(lines.size(), 37u);
  EXPECT_EQ(lines[2], "   Тип СМО: многоканальная с потерями требований");
  EXPECT_EQ(lines[5], "   Количество каналов обслуживания: 3");
  EXPECT_EQ(lines[6], "   Максимальное количество требований в СМО: 10");
}

}  // namespace
}  // namespace queueing
