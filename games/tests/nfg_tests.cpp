// The strategic-form game text on strings: what the writer gives, what the reader
// takes in both versions and what it refuses, and the round trip through the
// payoff-matrix file's own writer and reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/game_lp.h"
#include "games/nfg.h"
#include "platform/files/files.h"
#include "testing/file_range.h"

namespace games {
namespace {

// A refusal is recorded here with the reader's message but does not end the test: the fatal ASSERT
// macros need a void function. The caller then goes on with whatever the game holds, so its own
// comparisons may fail as well, and the first failure is the one to read.
MatrixGame Read(const std::string& text) {
  MatrixGame g;
  std::string error;
  EXPECT_TRUE(ParseNfg(text, g, error)) << error;
  return g;
}

// The matrix is given row by row, {1, -2.5, 0} and {3, 1e-5, -4}, while the text goes column by
// column: its first line holds the pairs for column 1, "1 -1" and "3 -3". Each pair is a payoff
// and its negation, and the negation of 0 has to come out as "0", not "-0".
TEST(Nfg, WritesThePayoffVersionWithTheFirstPlayerVaryingFastest) {
  const MatrixGame g{.M = 2, .N = 3, .C = {1, -2.5, 0, 3, 1e-5, -4}};
  // The quotation mark inside the title must be escaped with a backslash; bare, it would end the
  // title early.
  EXPECT_EQ(GameNfg("ta\"sk", g),
            "NFG 1 R \"ta\\\"sk\" { \"A\" \"B\" } { 2 3 }\n\n"
            "1 -1 3 -3\n"
            "-2.5 2.5 1e-05 -1e-05\n"
            "0 0 -4 4\n");
}

TEST(Nfg, ReadsBothVersionsAndTheLongFormOfStrategies) {
  // In the order of the texts below, first player fastest, this matrix reads 1, 3, -2.5, 0.5, 0,
  // -4. A reader that kept the text's order would swap elements, which the 2 x 3 shape with
  // unequal values brings out.
  const std::vector<double> kMatrix = {1, -2.5, 0, 3, 0.5, -4};  // 2 x 3, row order
  // In the outcome version the closing numbers pick outcomes by their place in the list, counted
  // from 1. "1 2 3 4 0 5" gives 1, 3, -2.5, 0.5, then 0 for the null outcome at (A1, B3), and -4
  // from the fifth outcome.
  const struct {
    const char* name;
    std::string text;
  } kCases[] = {
      {"payoff version, counts", "NFG 1 R \"g\" { \"A\" \"B\" } { 2 3 }\n1 -1 3 -3 -2.5 2.5 1/2 -1/2 0 0 -4 4\n"},
      {"payoff version, names and a comment, any blanks",
       "NFG 1 R \"a \\\"quoted\\\" title\"\r\n{ \"Row\" \"Column\" }\r\n{ { \"r1\" \"r2\" }\n{ \"c1\" \"c2\" \"c3\" } "
       "}\n"
       "\"a comment\"\n\n1 -1\t3 -3\n-2.5 2.5 5e-1 -0.5\n0 -0 -4 4"},
      {"outcome version, an outcome used twice, the null outcome",
       "NFG 1 R \"g\" { \"A\" \"B\" }\n{ { \"1\" \"2\" } { \"1\" \"2\" \"3\" } }\n\"\"\n"
       "{\n{ \"\" 1, -1 }\n{ \"x\" 3 -3 }\n{ \"\" -2.5, 2.5 }\n{ \"\" 0.5, -0.5 }\n{ \"\" -4, 4 }\n}\n"
       "1 2 3 4 0 5\n"},
      {"version letter D of older files", "NFG 1 D \"g\" { \"A\" \"B\" } { 2 3 } 1 -1 3 -3 -2.5 2.5 .5 -.5 0 0 -4 4"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const MatrixGame g = Read(c.text);
    EXPECT_EQ(g.M, 2);
    EXPECT_EQ(g.N, 3);
    // Exact comparison is sound here: 1/2, 5e-1, 0.5 and .5 all denote a value a double holds
    // exactly, and -0 equals 0.
    EXPECT_EQ(g.C, kMatrix);
  }
}

TEST(Nfg, RefusesWhatTheProgramHasNoFormForNamingTheLine) {
  // One strategy of B over the limit of 38, with no payoffs following: the size has to be refused
  // before the payoffs are read, or the message would be about the missing ones.
  std::string wide = "NFG 1 R \"g\" { \"A\" \"B\" } { 1 39 }\n";
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } kCases[] = {
      {"empty", "", "строка 1: файл должен начинаться словом NFG"},
      {"another format", "EFG 2 R \"g\" { \"A\" \"B\" }", "строка 1: файл должен начинаться словом NFG"},
      {"another version", "NFG 2 R \"g\"", "строка 1: после NFG ожидался номер версии формата 1, а не \"2\""},
      {"no title", "NFG 1 R { \"A\" \"B\" }", "строка 1: ожидалось название игры в кавычках, а не \"{\""},
      {"three players", "NFG 1 R \"g\"\n{ \"1\" \"2\" \"3\" } { 2 2 2 }",
       "строка 2: игроков 3, а программа решает только антагонистические игры двух сторон"},
      {"one player", "NFG 1 R \"g\" { \"1\" } { 2 }",
       "строка 1: игроков 1, а программа решает только антагонистические игры двух сторон"},
      {"counts of three players for two", "NFG 1 R \"g\" { \"A\" \"B\" } { 2 2 2 }",
       "строка 1: ожидалось \"}\" после стратегий двух игроков, а не \"2\""},
      {"no strategies", "NFG 1 R \"g\" { \"A\" \"B\" } { { } { \"1\" } }",
       "строка 1: у каждого игрока должна быть хотя бы одна стратегия"},
      {"zero strategies", "NFG 1 R \"g\" { \"A\" \"B\" } { 0 2 }",
       "строка 1: ожидалось количество стратегий игрока, а не \"0\""},
      {"more strategies of B than the solve takes", wide,
       "строка 1: стратегий стороны В 39, а программа решает игры не более чем с 38 стратегиями стороны В"},
      {"M + N beyond 16 bits", "NFG 1 R \"g\" { \"A\" \"B\" } { 32760 8 }",
       "строка 1: стратегий 32760 + 8, а M+N должно быть не больше 32767"},
      {"not zero-sum", "NFG 1 R \"g\" { \"A\" \"B\" } { 2 1 }\n1 -1\n2 2\n",
       "строка 3: игра не антагонистическая: исход (A2, B1) дает стороне A 2, а стороне B 2, не -2"},
      {"not zero-sum by rounding", "NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 } 0.1 -0.10000000000000002",
       "строка 1: игра не антагонистическая: исход (A1, B1) дает стороне A 0.1, а стороне B -0.10000000000000002, "
       "не -0.1"},
      {"payoffs run out", "NFG 1 R \"g\" { \"A\" \"B\" } { 2 1 }\n1 -1\n2\n",
       "строка 3: ожидалось выигрыш стороны B (число), а не конец файла"},
      {"too many payoffs", "NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 }\n1 -1\n2 -2\n",
       "строка 3: лишний текст после всех исходов игры: \"2\""},
      {"a word for a payoff", "NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 } x -1",
       "строка 1: ожидалось выигрыш стороны A (число), а не \"x\""},
      {"a fraction by zero", "NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 } 1/0 -1/0",
       "строка 1: ожидалось выигрыш стороны A (число), а не \"1/0\""},
      {"a payoff beyond the real range", "NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 } 1e39 -1e39",
       "строка 1: число \"1e39\" вне допустимого диапазона (по модулю от 2.9E-39 до 1.7E+38)"},
      {"unclosed label", "NFG 1 R \"g\" { \"A\" \"B } { 1 1 } 1 -1", "строка 1: метка в кавычках не закрыта"},
      {"outcome of three payoffs", "NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 }\n{ { \"\" 1, -1, 0 } }\n1",
       "строка 2: в исходе 1 выигрышей 3, а игроков 2"},
      {"outcome not zero-sum", "NFG 1 R \"g\" { \"A\" \"B\" } { 2 1 }\n{ { \"\" 1, -1 } { \"\" 1, 1 } }\n1\n2\n",
       "строка 4: игра не антагонистическая: исход (A2, B1) дает стороне A 1, а стороне B 1, не -1"},
      {"outcome number beyond the list", "NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 }\n{ { \"\" 1, -1 } }\n2",
       "строка 3: ожидалось номер исхода от 0 до 1 для исхода игры, а не \"2\""},
      {"contingencies run out", "NFG 1 R \"g\" { \"A\" \"B\" } { 2 1 }\n{ { \"\" 1, -1 } }\n1",
       "строка 3: ожидалось номер исхода от 0 до 1 для исхода игры, а не конец файла"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    MatrixGame g;
    std::string error;
    EXPECT_FALSE(ParseNfg(c.text, g, error));
    // The whole message is compared, so a change of wording or of the line counting shows up here.
    EXPECT_EQ(error, c.error);
  }
}

// Both readers of a payoff, the payoff-matrix file's (the solve and the correction)
// and the import of the game text, refuse a value beyond the range of the file's
// reals at its line, naming the range; so does the import for a fraction whose
// quotient lies beyond it.
TEST(GameReaders, PayoffsOutsideTheFileRangeAreRefused) {
  for (const testsupport::RangeValue& c : testsupport::kRangeValues) {
    SCOPED_TRACE(c.name);
    const std::string text = c.text;
    auto in = files::TextReader::FromString("1\r\n2\r\n 1.0000000000E+00\r\n" + text + "\r\n", "g.isx");
    try {
      const GameSource s = ReadGameSource(in);
      // Reaching this line means nothing was thrown, so a value marked as refused fails here; one
      // marked as taken that is refused fails in the handler below.
      EXPECT_TRUE(c.taken) << "the file reader took it";
      ASSERT_EQ(s.values.size(), 2u);
      EXPECT_EQ(s.values[1], std::strtod(c.text, nullptr));
    } catch (const files::FormatError& e) {
      EXPECT_FALSE(c.taken) << e.what();
      EXPECT_EQ(e.line, 4);
      EXPECT_EQ(std::string(e.what()),
                "Файл \"g.isx\": нарушен формат данных (строка 4): " + files::RangeRefusal(text) + ".");
    }
    MatrixGame g;
    std::string error;
    // The sign is flipped in the text, not by arithmetic, so both payoffs have the same digits and
    // the zero-sum check cannot be what refuses the game.
    const std::string negated = text[0] == '-' ? text.substr(1) : "-" + text;
    EXPECT_EQ(ParseNfg("NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 }\n" + text + " " + negated + "\n", g, error), c.taken)
        << error;
    if (!c.taken) {
      // Both payoffs are out of range, and the message must quote A's, which comes first.
      EXPECT_EQ(error, "строка 2: " + files::RangeRefusal(text));
    }
  }
  // The quotients are 3/2, 1E-40 (below 2.9E-39), 1E+39 (above 1.7E+38) and the upper limit
  // itself, which is still taken. A refusal quotes the fraction as written, not its quotient.
  const struct {
    std::string a, b;  // the payoffs of A and B
    bool taken;
  } fractions[] = {
      {"3/2", "-3/2", true},
      {"1/" + std::string("1") + std::string(40, '0'), "-1/" + std::string("1") + std::string(40, '0'), false},
      {"1" + std::string(39, '0') + "/1", "-1" + std::string(39, '0') + "/1", false},
      {"17" + std::string(37, '0') + "/1", "-17" + std::string(37, '0') + "/1", true},  // 1.7E+38 itself
  };
  for (const auto& f : fractions) {
    SCOPED_TRACE(f.a);
    MatrixGame g;
    std::string error;
    EXPECT_EQ(ParseNfg("NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 }\n" + f.a + " " + f.b + "\n", g, error), f.taken) << error;
    if (!f.taken) {
      EXPECT_EQ(error, "строка 2: " + files::RangeRefusal(f.a));
    }
  }
}

// The matrix as the program's writer puts it and its reader takes it back.
std::vector<double> ThroughSourceFile(const MatrixGame& g) {
  std::string text;
  // The writer returns lines without their ends, so CR LF is added here.
  for (const std::string& line : GameSourceLines(g.M, g.N, g.C)) text += line + "\r\n";
  files::TextReader in = files::TextReader::FromString(text);
  const GameSource src = ReadGameSource(in);
  EXPECT_EQ(src.M, g.M);
  EXPECT_EQ(src.N, g.N);
  return src.values;
}

TEST(Nfg, ReadsBackEveryValueTheSourceFileHolds) {
  // 32766 + 1 is 32767, the largest M + N the reader accepts.
  MatrixGame tall{.M = 32766, .N = 1, .C = {}};
  for (int i = 0; i < tall.M; ++i) tall.C.push_back(i % 7 - 3.25);
  // The signs alternate and the factor k gives many products more digits than the file keeps, so
  // these values also exercise its rounding.
  MatrixGame widest{.M = 3, .N = kMaxStrategiesB, .C = {}};
  for (int k = 0; k < widest.M * widest.N; ++k) widest.C.push_back((k % 2 ? -1 : 1) * 1.2345678901e-20 * k);
  const struct {
    const char* name;
    MatrixGame game;
  } kCases[] = {
      {"one by one", {.M = 1, .N = 1, .C = {-7}}},
      {"negative and zero", {.M = 2, .N = 2, .C = {-1, 0, -0.5, -3}}},
      {"large and small magnitudes", {.M = 1, .N = 4, .C = {1.7e38, -1.7e38, 2.9e-39, -1.2345678901e-30}}},
      {"eleven digits", {.M = 2, .N = 1, .C = {1.2345678901, -98765.432109}}},
      {"most strategies of A", tall},
      {"most strategies of B", widest},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    MatrixGame stored = c.game;
    // The file's rounding is applied first. The comparisons below then start from values the file
    // can hold, and a difference can come only from the game text.
    stored.C = ThroughSourceFile(c.game);
    const MatrixGame back = Read(GameNfg("g", stored));
    EXPECT_EQ(back.M, stored.M);
    EXPECT_EQ(back.N, stored.N);
    // Exact equality requires the game text to carry enough digits to restore the same double.
    EXPECT_EQ(back.C, stored.C);
    // Writing both games out again also compares them as file text, where a difference that
    // numeric equality ignores, such as the sign of a zero, could show.
    EXPECT_EQ(GameSourceLines(back.M, back.N, back.C), GameSourceLines(stored.M, stored.N, stored.C));
  }
}

}  // namespace
}  // namespace games
