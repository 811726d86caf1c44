// sorvata2 solve lp BASE --ranges / --exact and planika solve BASE --ranges /
// --exact: what the options add beside the solve (the sensitivity table, the exact
// optimum and the agreement line), and that the solve's own files and status stay
// those of the dialogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "testing/batch_compare.h"
#include "testing/file_helpers.h"

namespace {

using testsupport::Crlf;
using testsupport::ReadFile;
using testsupport::SplitLines;

class SolveExtras : public testsupport::DialogueAndBatch {
 protected:
  SolveExtras() : DialogueAndBatch("sorvata2") {}
  static std::string SolveKeys(const std::string& base) { return "\r1\r\r3\r" + base + "\r\r0\r0\r"; }

  // The dialogue's solve and the batch solve with `options` on the same source: the
  // batch run's outcome, its files the dialogue's once `extra` (the file the options
  // add) is taken out and returned.
  struct Run {
    testsupport::CommandRun batch;
    std::string extra;
  };
  Run SolveBoth(const std::string& source, const std::vector<std::string>& options, const std::string& extra) {
    Fresh();
    Give("task.isx", source);
    const testsupport::PipedRun d = Dialogue(SolveKeys("task"));
    EXPECT_TRUE(d.exit.exited && d.exit.status == 0);
    std::vector<std::string> args = {"solve", "lp", "task"};
    args.insert(args.end(), options.begin(), options.end());
    Run r{Batch(args), {}};
    if (!extra.empty() && std::filesystem::exists(batchDir_ / extra)) {
      r.extra = ReadFile(batchDir_ / extra);
      std::filesystem::remove(batchDir_ / extra);
    }
    EXPECT_TRUE(SameFiles());
    return r;
  }
};

// Maximise 3x1 + 2x2, x1 + x2 <= 4, x1 + 3x2 <= 6, x1 >= 1.
std::string OpenEnds(bool integer) {
  std::vector<std::string> lines = {"2", "1", "2", integer ? "1" : "0"};
  if (integer) lines.push_back("2");
  lines.insert(lines.end(),
               {"1 0 4", "2 0 6", "3 0 1", "1 1 1", "2 1 1", "3 1 1", "4 1 -3", "1 2 1", "2 2 3", "4 2 -2"});
  return Crlf(lines);
}

// The CSV records of a ranges file by kind and number; the "#" lines apart.
struct Table {
  std::vector<std::string> comments;
  std::map<std::string, std::vector<std::string>> records;  // "x1", "row2" -> the fields after the number
};

Table ReadTable(const std::string& text) {
  Table t;
  const std::vector<std::string> lines = SplitLines(text);
  EXPECT_FALSE(lines.empty());
  if (lines.empty()) return t;
  EXPECT_EQ(lines[0], "kind,number,activity,marginal,coefficient,lower,upper");
  for (size_t k = 1; k < lines.size(); ++k) {
    if (lines[k].rfind('#', 0) == 0) {
      t.comments.push_back(lines[k]);
      continue;
    }
    std::vector<std::string> f;
    size_t at = 0;
    for (size_t comma; (comma = lines[k].find(',', at)) != std::string::npos; at = comma + 1)
      f.push_back(lines[k].substr(at, comma - at));
    f.push_back(lines[k].substr(at));
    EXPECT_EQ(f.size(), 7u) << lines[k];
    if (f.size() == 7) t.records[f[0] + f[1]] = {f.begin() + 2, f.end()};
  }
  return t;
}

TEST_F(SolveExtras, RangesFileBesideTheDialoguesFiles) {
  const Run r = SolveBoth(OpenEnds(false), {"--ranges"}, "task.ranges.csv");
  EXPECT_EQ(r.batch.exit.status, 0);
  EXPECT_EQ(SplitLines(r.batch.out),
            (std::vector<std::string>{"Решение задачи закончено.", "Результаты решения записаны в файл \"task.rez\".",
                                      "Диапазоны устойчивости решения записаны в файл \"task.ranges.csv\"."}));
  // The numbers glpsol's sensitivity report gives for the same problem; LF line ends.
  EXPECT_EQ(r.extra,
            "kind,number,activity,marginal,coefficient,lower,upper\n"
            "x,1,4,0,3,2,inf\n"
            "x,2,0,-1,2,-inf,3\n"
            "row,1,4,3,4,1,6\n"
            "row,2,4,0,6,4,inf\n"
            "row,3,4,0,1,-inf,4\n");
}

TEST_F(SolveExtras, IntegerProblemRangesAreThoseOfTheLastRelaxation) {
  // x2 integer: the continuous optimum is integral, no cut is made.
  Table t = ReadTable(SolveBoth(OpenEnds(true), {"--ranges"}, "task.ranges.csv").extra);
  EXPECT_EQ(t.comments, (std::vector<std::string>{"# целочисленная задача: диапазоны последней решенной "
                                                  "непрерывной задачи; отсечений в ней: 0"}));
  // Maximise 5x1 + x2 + 6x3, x1 + 2x2 + 9x3 <= 31, 7x1 + 8x2 + 2x3 <= 21, all
  // integer: the cuts give x = (2, 0, 3); the last relaxation has that optimum.
  const std::string knapsack = Crlf({"2", "0", "3", "3", "1", "2", "3", "1 0 31", "2 0 21", "1 1 1", "2 1 7", "3 1 -5",
                                     "1 2 2", "2 2 8", "3 2 -1", "1 3 9", "2 3 2", "3 3 -6"});
  const Run r = SolveBoth(knapsack, {"--ranges"}, "task.ranges.csv");
  t = ReadTable(r.extra);
  const std::vector<std::string> log = SplitLines(ReadFile(batchDir_ / "iterativ.txt"));
  ASSERT_FALSE(log.empty());
  std::string last;  // the last solve's header "KI=..   MT=..   NT=.."
  for (const std::string& line : log)
    if (line.rfind("KI=", 0) == 0) last = line;
  const int MT = std::stoi(last.substr(last.find("MT=") + 3));
  ASSERT_EQ(t.comments.size(), 1u);
  EXPECT_EQ(t.comments[0],
            "# целочисленная задача: диапазоны последней решенной непрерывной задачи; отсечений в ней: " +
                std::to_string(MT - 2));
  EXPECT_GT(MT, 2) << "the problem needs cuts";
  // The last relaxation's optimum is within 0.01 of (2, 0, 3), which the results
  // file writes; the table gives the relaxation's own values.
  const std::vector<std::string> rez = SplitLines(ReadFile(batchDir_ / "task.REZ"));
  const int xs[] = {2, 0, 3};
  double x[4] = {};
  for (int j = 1; j <= 3; ++j) {
    EXPECT_EQ(rez[3 + j],
              "         " + std::to_string(j) + "  X[" + std::to_string(j) + "]= " + std::to_string(xs[j - 1]));
    x[j] = std::stod(t.records["x" + std::to_string(j)].at(0));
    EXPECT_NEAR(x[j], xs[j - 1], 0.01) << "x" << j;
  }
  EXPECT_NEAR(std::stod(t.records["row1"].at(0)), x[1] + 2 * x[2] + 9 * x[3], 1e-9);
  EXPECT_NEAR(std::stod(t.records["row2"].at(0)), 7 * x[1] + 8 * x[2] + 2 * x[3], 1e-9);
  // One problem throughout: a row that does not bind has no dual value, and its
  // right-hand side may fall to its activity and rise without end.
  for (const char* row : {"row1", "row2"}) {
    SCOPED_TRACE(row);
    const std::vector<std::string>& f = t.records[row];
    if (std::stod(f.at(0)) < std::stod(f.at(2)) - 1e-9) {
      EXPECT_EQ(f.at(1), "0");
      EXPECT_EQ(f.at(3), f.at(0));
      EXPECT_EQ(f.at(4), "inf");
    }
  }
  // The worked example of the README (max 5x1 + 4x2, 6x1 + 4x2 <= 24, x1 + 2x2 <= 6,
  // both integer): x = (4, 0) leaves 2 of row 2, which has no dual value; the
  // numbers are glpsol's for the relaxation with its three cuts.
  const std::string plan =
      Crlf({"2", "0", "2", "2", "1", "2", "1 0 24", "2 0 6", "1 1 6", "2 1 1", "3 1 -5", "1 2 4", "2 2 2", "3 2 -4"});
  EXPECT_EQ(SolveBoth(plan, {"--ranges"}, "task.ranges.csv").extra,
            "kind,number,activity,marginal,coefficient,lower,upper\n"
            "# целочисленная задача: диапазоны последней решенной непрерывной задачи; отсечений в ней: 3\n"
            "x,1,4,0,5,4.66666666667,6\n"
            "x,2,0,0,4,3.33333333333,4.28571428571\n"
            "row,1,24,0.25,24,22.6666666667,24\n"
            "row,2,4,0,6,4,inf\n");
}

TEST_F(SolveExtras, NoRangesWithoutAnOptimum) {
  // x1 <= 1 and x1 >= 2; an older table stays as it was.
  Fresh();
  Give("task.isx", Crlf({"1", "1", "1", "0", "1 0 1", "2 0 2", "1 1 1", "2 1 1", "3 1 -1"}));
  Give("task.ranges.csv", "older\n");
  const testsupport::CommandRun b = Batch({"solve", "lp", "task", "--ranges"});
  EXPECT_EQ(b.exit.status, 1);
  EXPECT_EQ(SplitLines(b.out),
            (std::vector<std::string>{"Задача решения не имеет - условия противоречивы.",
                                      "Результаты решения записаны в файл \"task.rez\".",
                                      "Диапазоны устойчивости не записаны: задача решения не имеет."}));
  EXPECT_EQ(ReadFile(batchDir_ / "task.ranges.csv"), "older\n");
}

// A source value beyond the range of the file's reals (here 1E+200, which GLPK's
// exact solve cannot take) is refused at its file and line before anything is
// written, with or without the options: status 2, the results, the log and the
// tables of an earlier run as they were.
TEST_F(SolveExtras, ValueOutsideTheFileRangeIsRefusedAtItsLine) {
  const std::string older = "older\r\n";
  for (const std::vector<std::string>& options :
       {std::vector<std::string>{}, {"--exact"}, {"--ranges"}, {"--exact", "--ranges"}}) {
    SCOPED_TRACE(options.empty() ? std::string("no options") : options[0] + " " + options.back());
    Fresh();
    // max x1 + x2; x1 + x2 <= 1E+200, x1 integer.
    Give("task.isx", Crlf({"1", "0", "2", "1", "1", "1 0  1.0000000000E+200", "1 1  1.0000000000E+00",
                           "3 1 -1.0000000000E+00", "1 2  1.0000000000E+00", "3 2 -1.0000000000E+00"}));
    for (const char* f : {"task.rez", "iterativ.txt", "task.ranges.csv"}) Give(f, older);
    const auto before = testsupport::FilesIn(batchDir_);
    std::vector<std::string> args = {"solve", "lp", "task"};
    args.insert(args.end(), options.begin(), options.end());
    const testsupport::CommandRun b = Batch(args);
    ASSERT_TRUE(b.exit.exited);
    EXPECT_EQ(b.exit.status, 2);
    EXPECT_EQ(b.out, "");
    // The file is named in the spelling the solve opens it by (one file either way).
    std::string err = b.err;
    if (const size_t at = err.find("task.ISX"); at != std::string::npos) err.replace(at, 8, "task.isx");
    EXPECT_EQ(err,
              "sorvata2: Файл \"task.isx\": нарушен формат данных (строка 6): число \"1.0000000000E+200\" вне "
              "допустимого диапазона (по модулю от 2.9E-39 до 1.7E+38).\n");
    EXPECT_EQ(testsupport::FilesIn(batchDir_), before);
  }
}

TEST_F(SolveExtras, StandaloneEditionRangesMatchTheSuitesWithItsSlacksAsVariables) {
  const testsupport::CommandRun suite = [&] {
    Fresh();
    Give("task.isx", OpenEnds(false));
    return Batch({"solve", "lp", "task", "--ranges"});
  }();
  ASSERT_EQ(suite.exit.status, 0);
  const Table s = ReadTable(ReadFile(batchDir_ / "task.ranges.csv"));
  // The same rows as equations: x1 + x2 + x3 = 4, x1 + 3x2 + x4 = 6, x1 - x5 = 1.
  Fresh();
  Give("task.isx", Crlf({"3", "5", "0", "1 0 4", "2 0 6", "3 0 1", "1 1 1", "2 1 1", "3 1 1", "4 1 -3", "1 2 1",
                         "2 2 3", "4 2 -2", "1 3 1", "2 4 1", "3 5 -1"}));
  const testsupport::CommandRun planika = Batch({"solve", "task", "--ranges"}, "planika");
  ASSERT_EQ(planika.exit.status, 0) << planika.err;
  const Table p = ReadTable(ReadFile(batchDir_ / "task.ranges.csv"));
  EXPECT_EQ(p.records.at("x1"), s.records.at("x1"));
  EXPECT_EQ(p.records.at("x2"), s.records.at("x2"));
  for (const char* row : {"row1", "row2", "row3"}) {
    // An equation's activity is its right-hand side; the rest is the suite's.
    std::vector<std::string> expected = s.records.at(row);
    expected[0] = expected[2];
    EXPECT_EQ(p.records.at(row), expected) << row;
  }
  // Its slack variables: x4 is basic (x1 + 3x2 <= 6 does not bind).
  EXPECT_EQ(p.records.at("x4").at(0), "2");
  EXPECT_EQ(p.records.at("x3").at(1), "-3");
}

TEST_F(SolveExtras, ExactOptimumAndTheAgreementLineLeaveTheSolveAsItIs) {
  const std::string integer = "Точный оптимум (метод ветвей и границ GLPK, не более 60 с): ";
  const std::string kProven =
      " (допустимость проверена в точной арифметике, оптимальность - поиском GLPK с нулевым зазором).";
  const struct {
    const char* name;
    std::string source;
    int status;
    std::vector<std::string> tail;  // the lines after the solve's own
  } kCases[] = {
      // The cuts reach x = (2, 0, 3), the true optimum.
      {"agrees",
       Crlf({"2", "0", "3", "3", "1", "2", "3", "1 0 31", "2 0 21", "1 1 1", "2 1 7", "3 1 -5", "1 2 2", "2 2 8",
             "3 2 -1", "1 3 9", "2 3 2", "3 3 -6"}),
       0,
       {integer + "L=28" + kProven, "Ответ комплекса совпадает с точным (с точностью 0.01)."}},
      // max x1, 200 x1 <= 599, x1 integer: 2.995 is within 0.01 of 3, which breaks
      // the row, so the loop cuts on to the optimum.
      {"agrees_where_rounding_would_break_the_row",
       Crlf({"1", "0", "1", "1", "1", "1 0 599", "1 1 200", "2 1 -1"}),
       0,
       {integer + "L=2" + kProven, "Ответ комплекса совпадает с точным (с точностью 0.01)."}},
      // A 0/1 knapsack of weights 2^8 + 2^(2+j) + 1 against half their sum: the cuts
      // stop changing L long before the optimum, and the answer is approximate.
      {"disagrees",
       Crlf({"6",       "0",        "5",        "5",       "1",        "2",       "3",       "4",
             "5",       "1 0 1",    "2 0 1",    "3 0 1",   "4 0 1",    "5 0 1",   "6 0 766", "1 1 1",
             "6 1 265", "7 1 -265", "2 2 1",    "6 2 273", "7 2 -273", "3 3 1",   "6 3 289", "7 3 -289",
             "4 4 1",   "6 4 321",  "7 4 -321", "5 5 1",   "6 5 385",  "7 5 -385"}),
       0,
       {integer + "L=706" + kProven, "Приближенный ответ комплекса (L=766) не совпадает с точным (L=706)."}},
      {"both_without_a_solution",
       Crlf({"1", "1", "1", "0", "1 0 1", "2 0 2", "1 1 1", "2 1 1", "3 1 -1"}),
       1,
       {"Точный оптимум (симплекс-метод GLPK в точной арифметике, не более 60 с): решения нет - условия "
        "противоречивы.",
        "Ответ комплекса совпадает с точным."}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const Run r = SolveBoth(c.source, {"--exact"}, "");
    EXPECT_EQ(r.batch.exit.status, c.status);
    EXPECT_EQ(r.batch.err, "");
    const std::vector<std::string> lines = SplitLines(r.batch.out);
    ASSERT_GE(lines.size(), c.tail.size() + 2);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()), c.tail);
    EXPECT_EQ(lines[lines.size() - 3], "Результаты решения записаны в файл \"task.rez\".");
  }
}

TEST_F(SolveExtras, StandaloneEditionExactOnEquations) {
  // max 3x1 + 2x2, x1 + x2 + x3 = 4, x1 + 3x2 + x4 = 6, x1 and x2 integer.
  Fresh();
  Give("task.isx", Crlf({"2", "4", "2", "1", "2", "1 0 4", "2 0 6", "1 1 1", "2 1 1", "3 1 -3", "1 2 1", "2 2 3",
                         "3 2 -2", "1 3 1", "2 4 1"}));
  const testsupport::CommandRun r = Batch({"solve", "task", "--ranges", "--exact"}, "planika");
  ASSERT_EQ(r.exit.status, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
            (std::vector<std::string>{"Диапазоны устойчивости решения записаны в файл \"task.ranges.csv\".",
                                      "Точный оптимум (метод ветвей и границ GLPK, не более 60 с): L=12 "
                                      "(допустимость проверена в точной арифметике, оптимальность - поиском "
                                      "GLPK с нулевым зазором).",
                                      "Ответ программы совпадает с точным (с точностью 0.01)."}));
}

}  // namespace

namespace {

const std::string kIntegerExact = "Точный оптимум (метод ветвей и границ GLPK, не более 60 с): ";

// max x1; x1 + x2 <= 22.5, 1E-30 x1 + x2 >= 0, both integer: GLPK's branch and
// bound returns L = 22.5 at a point that breaks the first row. The exact check
// refuses the point, and the suite's own answer (22) is not called a mismatch.
TEST_F(SolveExtras, ExactRefusesAGlpkPointThatBreaksARow) {
  Fresh();
  Give("task.isx", Crlf({"1", "1", "2", "2", "1", "2", "1 0 22.5", "1 1 1", "2 1 1E-30", "3 1 -1", "1 2 1", "2 2 1"}));
  const testsupport::CommandRun r = Batch({"solve", "lp", "task", "--exact"});
  ASSERT_TRUE(r.exit.exited) << r.err;
  EXPECT_EQ(r.exit.status, 0) << r.err;
  const std::vector<std::string> lines = SplitLines(r.out);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "Результаты решения записаны в файл \"task.rez\".");
  EXPECT_EQ(std::vector<std::string>(lines.end() - 2, lines.end()),
            (std::vector<std::string>{
                kIntegerExact + "не найден: ответ GLPK (L=22.5) не прошел проверку в точной арифметике: ограничение "
                                "1 нарушено на 0.5.",
                "Совпадение с точным оптимумом не проверено: ответ GLPK не прошел проверку."}));
}

// A source value of 1E+200 once made GLPK's scaling fail an assertion and end the
// process, the solve's lines lost. Now either the file is refused at its line or
// the solve's lines and results file stand and the exact line gives GLPK's reason.
TEST_F(SolveExtras, AGlpkFaultNeverEndsTheSolve) {
  const struct {
    const char* name;
    std::vector<std::string> source;
  } kCases[] = {
      {"huge_coefficient_continuous", {"1", "0", "1", "0", "1 0 1", "1 1 1E+200", "2 1 -1"}},
      {"huge_coefficient_integer", {"1", "0", "1", "1", "1", "1 0 1", "1 1 1E+200", "2 1 -1"}},
      {"tiny_coefficient_integer", {"1", "0", "1", "1", "1", "1 0 1", "1 1 1E-200", "2 1 -1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    Give("task.isx", Crlf(c.source));
    const testsupport::CommandRun r = Batch({"solve", "lp", "task", "--exact"});
    ASSERT_TRUE(r.exit.exited);
    ASSERT_LT(r.exit.status, 128) << "ended by a signal";
    if (r.exit.status == 2) {
      EXPECT_NE(r.err.find("строка"), std::string::npos) << r.err;
      continue;
    }
    EXPECT_TRUE(r.exit.status == 0 || r.exit.status == 1) << r.exit.status;
    const std::vector<std::string> lines = SplitLines(r.out);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "Результаты решения записаны в файл \"task.rez\".");
    EXPECT_TRUE(std::filesystem::exists(batchDir_ / "task.rez") || std::filesystem::exists(batchDir_ / "task.REZ"));
    EXPECT_NE(lines[lines.size() - 2].find("не найден: внутренняя ошибка GLPK ("), std::string::npos)
        << lines[lines.size() - 2];
    EXPECT_EQ(lines.back(), "Совпадение с точным оптимумом не проверено.");
  }
}

}  // namespace
