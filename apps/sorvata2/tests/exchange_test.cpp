// sorvata2 export and import: the standard files of the transport, game and
// queueing programs as a user makes them. Export then import gives back the same
// source-data file byte for byte; glpsol judges the exported cost LP against the
// program's own least cost; Python's csv reader judges the CSV files and compares
// the queueing table with the results file of the solve; every refusal leaves the
// directory as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "testing/batch_compare.h"
#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"

namespace {

using testsupport::Crlf;
using testsupport::ReadFile;
using testsupport::WriteFile;

// A real in the data files' 17-character form.
std::string E17(double x) {
  // The sign is written apart so that a positive number gets a blank in its place: 2 gives "
  // 2.0000000000E+00", and -0.001 gives "-1.0000000000E-03". The width of 17 holds while the
  // exponent has two digits, as it does for the values used here, up to 1.7e38.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.10E", std::fabs(x));
  return std::string(x < 0 ? "-" : " ") + buf;
}

// A transport source-data file as the program writes it.
std::string TransportIsx(const std::vector<int>& A, const std::vector<int>& B, const std::vector<double>& CT) {
  // The order is the two counts, the supplies, the demands, then the costs row by row, one number
  // to a line. CT must hold A.size() * B.size() values; this is not checked, and a shorter list
  // would make a file that ends early.
  std::vector<std::string> lines = {std::to_string(A.size()), std::to_string(B.size())};
  for (int a : A) lines.push_back(std::to_string(a));
  for (int b : B) lines.push_back(std::to_string(b));
  for (double c : CT) lines.push_back(E17(c));
  return Crlf(lines);
}

// C is the flat list of M * N payoffs to side A; as with the transport file, its length is left to
// the caller.
std::string GameIsx(int M, int N, const std::vector<double>& C) {
  std::vector<std::string> lines = {std::to_string(M), std::to_string(N)};
  for (double c : C) lines.push_back(E17(c));
  return Crlf(lines);
}

// A holds the supplies, B the demands, and CT the costs by rows, so in the 3 x 3 task CT[3] = 6 is
// the cost from the second supply to the first demand.
struct TransportTask {
  const char* name;
  std::vector<int> A, B;
  std::vector<double> CT;
};

// Every task here must have equal sums of A and B, because the cost criterion and the LP export
// refuse any other. An unbalanced task belongs in the test that needs it.
std::vector<TransportTask> BalancedTasks() {
  TransportTask largest{"20 x 20", {}, {}, {}};
  for (int i = 0; i < 20; ++i) largest.A.push_back(21 + i % 5);
  // Since 7 and 20 have no common factor, (j * 7) % 20 visits each index once. B is thus A in
  // another order, and both add up to 460.
  for (int j = 0; j < 20; ++j) largest.B.push_back(largest.A[(j * 7) % 20]);
  // The costs are 1 to 23, with a half added where i + j is divisible by 4: the first is 1.5,
  // while i = j = 1 gives 21.
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) largest.CT.push_back((i * 7 + j * 13) % 23 + 1 + ((i + j) % 4 ? 0 : 0.5));
  // Three supplies of 51 and seventeen demands of 9 both make 153.
  TransportTask wide{"3 x 17 with a zero cost", {51, 51, 51}, std::vector<int>(17, 9), {}};
  // The formula gives 0 at i = j = 0, which is the zero cost of the name.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 17; ++j) wide.CT.push_back((i * 37 + j * 53) % 150);
  // In the degenerate task each supply equals one demand, so a shipment can exhaust both at once.
  // The costs of the fourth task have at most eleven significant digits, all that the source
  // format keeps.
  return {
      {"3 x 3", {20, 30, 25}, {25, 30, 20}, {3, 8, 5, 6, 2, 7, 4, 9, 1}},
      {"1 x 1", {7}, {7}, {2.5}},
      {"degenerate", {10, 20, 30, 40}, {10, 20, 30, 40}, {9, 1, 9, 9, 9, 9, 1, 9, 9, 9, 9, 1, 1, 9, 9, 9}},
      {"eleven-digit costs", {3, 4}, {2, 5}, {1.2345678901, 0.00012345678901, 98765.432109, 7}},
      largest,
      wide,
  };
}

class Exchange : public testsupport::ExecutableTestOf<"sorvata2"> {
 protected:
  testsupport::CommandRun Run(const std::vector<std::string>& args) {
    testsupport::CommandRun r = testsupport::RunCommand(exe_, args);
    // A run that did not end by itself has no meaningful status, so this is checked for every
    // command.
    EXPECT_TRUE(r.exit.exited);
    return r;
  }
  // Runs and expects status 0 with the one line naming the file written.
  void Writes(const std::vector<std::string>& args, const std::string& file) {
    // The output is compared whole, so this suits only commands that have nothing to add. A
    // transport import may print remarks and is checked by hand in its tests.
    const testsupport::CommandRun r = Run(args);
    EXPECT_EQ(r.exit.status, 0) << r.err;
    EXPECT_EQ(r.out, "Записан файл " + file + "\n");
    EXPECT_EQ(r.err, "");
  }
  // A Python script's standard output (stdin closed), status 0 expected.
  std::string Python(const std::string& script, const std::vector<std::string>& args = {}) {
    // The script is run from the working directory and removed afterwards so that it does not stay
    // among the files under test. Its own name comes first in the list, which makes args[0] the
    // script's sys.argv[1].
    WriteFile("judge.py", script);
    std::vector<std::string> all = {"judge.py"};
    all.insert(all.end(), args.begin(), args.end());
    const testsupport::CommandRun r = testsupport::RunCommand("/usr/bin/python3", all);
    EXPECT_EQ(r.exit.status, 0) << r.err;
    std::filesystem::remove("judge.py");
    return r.out;
  }
};

// The CSV's shape by Python's csv module: records and fields of each.
const char* const kCsvShape =
    "import csv, sys\n"
    "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
    "    rows = list(csv.reader(f))\n"
    "print(len(rows), ' '.join(str(len(r)) for r in rows))\n"
    "print(rows[0][0])\n";

TEST_F(Exchange, TransportCsvRoundTripGivesTheSameSourceFile) {
  std::vector<TransportTask> tasks = BalancedTasks();
  // The CSV is a plain copy of the data, so supplies of 32768 against demands of 18 must pass,
  // although such a task cannot be solved. The costs run from 0 to 1.7e38 to try the number format
  // at its ends.
  tasks.push_back({"unbalanced, largest amounts, edge values",
                   {32767, 1},
                   {5, 6, 7},
                   {0, 1.7e38, 1.2345678901e-30, 12345678901, 0.1, 99}});
  for (const TransportTask& t : tasks) {
    SCOPED_TRACE(t.name);
    const std::string isx = TransportIsx(t.A, t.B, t.CT);
    WriteFile("t.isx", isx);
    Writes({"export", "transport", "t", "--format", "csv"}, "t.csv");
    const std::string shape = Python(kCsvShape, {"t.csv"});
    const size_t M = t.A.size(), N = t.B.size();
    std::string widths;
    // Besides the costs there is a heading row and a row of demands, a label column and a column
    // of supplies. A 3 x 3 task therefore has five records of five fields, and the script prints
    // "5 5 5 5 5 5".
    for (size_t r = 0; r < M + 2; ++r) widths += (r ? " " : "") + std::to_string(N + 2);
    EXPECT_EQ(shape, std::to_string(M + 2) + " " + widths + "\nCT[i,j]\n");
    const testsupport::CommandRun r = Run({"import", "transport", "t.csv", "u"});
    EXPECT_EQ(r.exit.status, 0) << r.err;
    // Only the start is compared, since the unbalanced task adds a remark after this line.
    EXPECT_TRUE(r.out.starts_with("Записан файл u.isx\n")) << r.out;
    EXPECT_EQ(ReadFile("u.isx"), isx);
    // The next import has no --replace and would be refused if this file stayed.
    std::filesystem::remove("u.isx");
  }
}

TEST_F(Exchange, ImportSaysWhatItRoundedAndThatTheTaskIsUnbalanced) {
  // The first cost has 15 digits and is cut to 1.2345678901E-01, while 2 is exact, so one element
  // counts as rounded. The supply is 5 and the demands 1 + 2 = 3. Neither remark is a refusal: the
  // status stays 0 and the file is written.
  WriteFile("t.csv", "\"CT[i,j]\",1,2,A[i]\n1,0.123456789012345,2,5\nB[j],1,2,\n");
  const testsupport::CommandRun r = Run({"import", "transport", "t.csv", "t"});
  EXPECT_EQ(r.exit.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "Записан файл t.isx\n"
            "Округлено до 11 значащих цифр элементов CT[i,j]: 1.\n"
            "Сумма ресурсов A (5) не равна сумме потребностей B (3): решение такой задачи будет отклонено.\n");
  EXPECT_EQ(ReadFile("t.isx"), Crlf({"1", "2", "5", "1", "2", " 1.2345678901E-01", " 2.0000000000E+00"}));
}

// The least cost of the results file: its C_min line.
double CMin(const std::string& rez) {
  // The tag has six characters, hence the offset. Without the line the NAN makes the caller's
  // EXPECT_NEAR fail.
  const size_t at = rez.find("C_min=");
  return at == std::string::npos ? NAN : std::strtod(rez.c_str() + at + 6, nullptr);
}

TEST_F(Exchange, GlpsolFindsTheLeastCostOfTheCostCriterion) {
  for (const TransportTask& t : BalancedTasks()) {
    SCOPED_TRACE(t.name);
    WriteFile("t.isx", TransportIsx(t.A, t.B, t.CT));
    Writes({"export", "transport", "t", "--format", "lp"}, "t.lp");
    // The option -w makes glpsol write its solution as plain text, which is easier to take apart
    // than its report.
    const testsupport::CommandRun judge = testsupport::RunCommand("/usr/bin/glpsol", {"--lp", "t.lp", "-w", "t.sol"});
    ASSERT_EQ(judge.exit.status, 0) << judge.out;
    // The solution file's "c ..." remarks, then "s mip ROWS COLS o|f VALUE".
    const std::string sol = ReadFile("t.sol");
    // The leading newline ties the match to the start of a line, and s + 1 then steps over it. The
    // length ends just before the next newline, so sscanf sees the one status line.
    const size_t s = sol.find("\ns mip ");
    ASSERT_NE(s, std::string::npos) << sol;
    const std::string line = sol.substr(s + 1, sol.find('\n', s + 1) - s - 1);
    char status = 0;
    double value = NAN;
    int rows = 0, cols = 0;
    // All four conversions must succeed, or the values below would be the initial ones.
    ASSERT_EQ(std::sscanf(line.c_str(), "s mip %d %d %c %lf", &rows, &cols, &status, &value), 4) << line;
    EXPECT_EQ(status, 'o') << "an integer optimum";
    // One row for each supply and each demand: six for the 3 x 3 task.
    EXPECT_EQ(rows, static_cast<int>(t.A.size() + t.B.size()));
    const testsupport::CommandRun solve = Run({"solve", "transport", "t", "--criterion", "2"});
    ASSERT_EQ(solve.exit.status, 0) << solve.err;
    // Rounding to two decimals moves a cost by at most half a hundredth, so 12.344 may stand in
    // the file as 12.34.
    EXPECT_NEAR(CMin(ReadFile("t.rez")), value, 0.005) << "C_min is written with 2 decimals";
    // Removed so that a later pass cannot read the solution or the results of an earlier one.
    for (const char* f : {"t.lp", "t.sol", "t.rez"}) std::filesystem::remove(f);
  }
}

TEST_F(Exchange, AnUnbalancedTaskHasNoCostLpAsItHasNoCostPlan) {
  const struct {
    const char* name;
    std::vector<int> A, B;
  } kCases[] = {{"more supply", {5, 6}, {5, 5}}, {"more demand", {5}, {3, 4}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // All costs are 1, which leaves the unequal sums, 11 against 10 and 5 against 7, as the only
    // reason to refuse.
    WriteFile("t.isx", TransportIsx(c.A, c.B, std::vector<double>(c.A.size() * c.B.size(), 1)));
    const auto before = testsupport::FilesIn(".");
    const testsupport::CommandRun exportRun = Run({"export", "transport", "t", "--format", "lp"});
    const testsupport::CommandRun solveRun = Run({"solve", "transport", "t", "--criterion", "2"});
    EXPECT_EQ(exportRun.exit.status, 2);
    EXPECT_EQ(solveRun.exit.status, 2);
    EXPECT_EQ(exportRun.err,
              "sorvata2: Решение задачи невозможно из-за несбалансированности ресурсов и потребностей.\n");
    EXPECT_EQ(exportRun.err, solveRun.err) << "the solve's words";
    EXPECT_EQ(exportRun.out, "");
    // Compared after both commands, so it covers the solve's results file as well as the LP.
    EXPECT_EQ(testsupport::FilesIn("."), before);
  }
}

TEST_F(Exchange, GameTextRoundTripGivesTheSameSourceFile) {
  std::vector<double> tall, widest;
  // The payoffs repeat from -4.5 to 3.5 in steps of 1, all exact in binary, so the long column
  // tests the count and not the rounding.
  for (int i = 0; i < 32766; ++i) tall.push_back(i % 9 - 4.5);
  // The factor k % 3 - 1 runs through -1, 0 and 1, mixing signs and zeros among tiny payoffs: the
  // first is -1.2345678901e-20, the second 0.
  for (int k = 0; k < 2 * 38; ++k) widest.push_back((k % 3 - 1) * 1.2345678901e-20 * (k + 1));
  const struct {
    const char* name;
    int M, N;
    std::vector<double> C;
  } kCases[] = {
      {"1 x 1", 1, 1, {-7}},
      {"negative payoffs", 2, 3, {-1, -2.5, -3, -0.25, -4, -1e-3}},
      {"large and small magnitudes", 2, 2, {1.7e38, -1.7e38, 2.9e-39, -1.2345678901e-30}},
      {"most strategies of A", 32766, 1, tall},
      {"most strategies of B", 2, 38, widest},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const std::string isx = GameIsx(c.M, c.N, c.C);
    WriteFile("g.isx", isx);
    Writes({"export", "games", "g", "--format", "nfg"}, "g.nfg");
    // The title in the header is the base name g, and the two counts are the strategies of A and B
    // in that order.
    EXPECT_TRUE(ReadFile("g.nfg").starts_with("NFG 1 R \"g\" { \"A\" \"B\" } { " + std::to_string(c.M) + " " +
                                              std::to_string(c.N) + " }\n"));
    // Writes also demands that nothing else is printed, so the import may not report any rounding
    // of the payoffs.
    Writes({"import", "games", "g.nfg", "h"}, "h.isx");
    EXPECT_EQ(ReadFile("h.isx"), isx);
    std::filesystem::remove("h.isx");
  }
}

TEST_F(Exchange, AGameImportedSolvesAsTheSameGame) {
  // Matching pennies, outcome version: the value 0 and even strategies.
  WriteFile("p.nfg",
            "NFG 1 R \"pennies\" { \"1\" \"2\" }\n{ { \"H\" \"T\" } { \"H\" \"T\" } }\n\"\"\n"
            "{ { \"win\" 1, -1 } { \"lose\" -1, 1 } }\n1 2 2 1\n");
  Writes({"import", "games", "p.nfg", "p"}, "p.isx");
  // The format varies the first player's strategy fastest, so outcomes 1 2 2 1 mean (H, H), (T,
  // H), (H, T), (T, T). Side A gets 1 when the sides match and -1 otherwise; the strategy and
  // outcome names have no place in the source file.
  EXPECT_EQ(ReadFile("p.isx"), GameIsx(2, 2, {1, -1, -1, 1}));
}

// Python compares every number of the CSV with the results file of the solve.
const char* const kQueueJudge =
    "import csv, sys\n"
    "rows = list(csv.reader(open('q.csv', newline='', encoding='utf-8')))\n"
    "assert rows[0] == ['row','T','Fs(t<T)','Fq(t<T)','Ls','Lq','Ws','Wq'], rows[0]\n"
    "assert len(rows) == 19 and all(len(r) == 8 for r in rows), rows\n"
    "rez = open('q.rez', newline='', encoding='utf-8').read().split('\\r\\n')\n"
    "means = [float(rez[k].split(' - ')[0]) for k in range(10, 14)]\n"
    "assert [float(x) for x in rows[1][4:8]] == means, (rows[1], means)\n"
    "for i in range(18):\n"
    "    r = rows[i + 1]\n"
    "    assert r[0] == str(i) and all(x == '' for x in r[4:8]) or i == 0, r\n"
    "    assert [float(x) for x in r[1:4]] == [float(x) for x in rez[19 + i].split()], (r, rez[19 + i])\n"
    "print('agree')\n";

// A source starts with the type, then LA and MU. Type 1 is given LA/MU = 0.4, as it has no
// solution at 1 or more, while types 2 and 3 are solved here at 1.5 and 2.5.
TEST_F(Exchange, QueueingCsvAgreesWithTheResultsFile) {
  const struct {
    const char* name;
    std::vector<std::string> source;
  } kCases[] = {
      {"type 1", {"1", E17(2), E17(5), "1", "-1"}},     {"type 2", {"2", E17(3), E17(2), "1", "4"}},
      {"type 3", {"3", E17(5), E17(2), "3", "-1"}},     {"type 4", {"4", E17(7.5), E17(1.25), "4", "9"}},
      {"type 5", {"5", E17(0.2), E17(1.5), "2", "12"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Left over from the case before, it would make the check after the export fail for no reason.
    std::filesystem::remove("q.rez");
    WriteFile("q.isx", Crlf(c.source));
    Writes({"export", "queueing", "q", "--format", "csv"}, "q.csv");
    EXPECT_FALSE(testsupport::Exists("q.rez")) << "the export writes no results file";
    ASSERT_EQ(Run({"solve", "queueing", "q"}).exit.status, 0);
    EXPECT_EQ(Python(kQueueJudge), "agree\n");
  }
}

TEST_F(Exchange, RefusalsLeaveTheDirectoryAsItWas) {
  const std::string small = TransportIsx({20, 30, 25}, {25, 30, 20}, {3, 8, 5, 6, 2, 7, 4, 9, 1});
  const std::string game = GameIsx(1, 2, {1, -1});
  const char* const kOldExport = "an older export\n";
  const struct {
    const char* name;
    // The whole directory at the start of the case. Old exports and results are put in where a
    // command could overwrite them, and the malformed CSV is imported with --replace, so it must
    // be rejected before t.isx is opened for writing.
    std::map<std::string, std::string> files;
    std::vector<std::string> args;
    // It is 2 for refusals and 1 in the last case, where the data are valid but LA/MU = 5/2 leaves
    // the queue without a solution.
    int status;
    std::string err;  // the first line of standard error
  } kCases[] = {
      {"no format",
       {{"t.isx", small}},
       {"export", "transport", "t"},
       2,
       "sorvata2: не указан формат (--format csv или lp)"},
      {"unknown format",
       {{"t.isx", small}},
       {"export", "transport", "t", "--format", "mps"},
       2,
       "sorvata2: формат \"mps\" не предусмотрен: допустим --format csv или lp"},
      {"games know nfg only",
       {{"g.isx", game}},
       {"export", "games", "g", "--format", "csv"},
       2,
       "sorvata2: формат \"csv\" не предусмотрен: допустим --format nfg"},
      {"no source file",
       {},
       {"export", "transport", "t", "--format", "csv"},
       2,
       "sorvata2: Файл \"t.isx\" не существует."},
      {"transport over M_max",
       {{"t.isx", "21\r\n3\r\n"}, {"t.csv", kOldExport}},
       {"export", "transport", "t", "--format", "csv"},
       2,
       "sorvata2: Решение задачи невозможно из-за  m > M_max, так как  m=21, а M_max=20. "
       "Необходимо увеличить M_max до 21."},
      {"transport file ends early",
       {{"t.isx", "2\r\n2\r\n5\r\n"}},
       {"export", "transport", "t", "--format", "lp"},
       2,
       "sorvata2: Файл \"t.isx\": нарушен формат данных (строка 4): файл кончился раньше времени."},
      {"game over the solve's capacity",
       {{"g.isx", GameIsx(1, 39, std::vector<double>(39, 1))}},
       {"export", "games", "g", "--format", "nfg"},
       2,
       "sorvata2: Стратегий стороны В больше 38 - такую игру программа решить не может."},
      {"queueing data the input could not write",
       {{"q.isx", Crlf({"9", E17(1), E17(1), "1", "-1"})}},
       {"export", "queueing", "q", "--format", "csv"},
       2,
       "sorvata2: Файл \"q.isx\": нарушен формат данных: недопустимые параметры СМО."},
      {"import into an existing file",
       {{"t.csv", "\"CT[i,j]\",1,A[i]\n1,2,5\nB[j],5,\n"}, {"t.isx", small}},
       {"import", "transport", "t.csv", "t"},
       2,
       "sorvata2: Файл \"t.isx\" уже есть и не заменен: чтобы заменить его, укажите --replace."},
      {"import from no file", {}, {"import", "games", "g.nfg", "g"}, 2, "sorvata2: Файл \"g.nfg\" не существует."},
      {"malformed CSV",
       {{"t.csv", "\"CT[i,j]\",1,A[i]\n1,-2,5\nB[j],5,\n"}, {"t.isx", small}},
       {"import", "transport", "t.csv", "t", "--replace"},
       2,
       "sorvata2: t.csv: строка 2, столбец 2: CT[1,1] = \"-2\" - должно быть число CT[i,j]>=0"},
      {"a game that is not zero-sum",
       {{"g.nfg", "NFG 1 R \"g\" { \"A\" \"B\" } { 1 1 }\n3 3\n"}},
       {"import", "games", "g.nfg", "g"},
       2,
       "sorvata2: g.nfg: строка 2: игра не антагонистическая: исход (A1, B1) дает стороне A 3, а стороне B 3, не -3"},
      {"no base name",
       {{"g.nfg", "NFG"}},
       {"import", "games", "g.nfg"},
       2,
       "sorvata2: не указано базовое имя файла исходных данных"},
      {"a load too high: no solution, nothing written",
       {{"q.isx", Crlf({"1", E17(5), E17(2), "1", "-1"})}, {"q.rez", "older results\r\n"}, {"q.csv", kOldExport}},
       {"export", "queueing", "q", "--format", "csv"},
       1,
       "sorvata2: С точностью до  0.0001  параметр RO=LA/MU больше или равен 1.0 ."},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Cases reuse names such as t.isx and q.csv, and "no source file" needs them to be absent, so
    // the directory is emptied first.
    for (const auto& f : testsupport::ListDir()) std::filesystem::remove_all(f);
    for (const auto& [name, bytes] : c.files) WriteFile(name, bytes);
    const auto before = testsupport::FilesIn(".");
    const testsupport::CommandRun r = Run(c.args);
    EXPECT_EQ(r.exit.status, c.status);
    // Only the first line is fixed, as some refusals may go on with further lines. With no
    // newline, find gives npos and the whole text is compared.
    EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(testsupport::FilesIn("."), before);
  }
}

}  // namespace
