// Directive 3 end to end (questions, checks, results files, the display of the
// chains, stopping a run) and the program menu.
#include <array>
#include <fstream>

#include "testing/file_range.h"
#include "transport/element_reader.h"
#include "transport/exchange.h"
#include "transport/tests/program_fixture.h"
#include "transport/tests/task_helpers.h"

namespace {

// A task file holds one number per line: the counts of sources and consumers, the supplies, the
// demands, then the cost or time table row by row. Here that gives 3 and 3, supplies 20, 30, 25,
// demands 25, 30, 20, and the rows 3 8 5, 6 2 7 and 4 9 1.
const std::vector<std::string> kTask3x3 = {"3", "3", "20", "30", "25", "25", "30", "20", "3",
                                           "8", "5", "6",  "2",  "7",  "4",  "9",  "1"};

using SolveDirective = ProgramFixture;

// The readers of a cost: the source file's element reader (the solve and the
// correction) and the CSV import refuse a value beyond the range of the file's
// reals, naming the line (the import: line and field) and the range.
TEST(TransportReaders, CostsOutsideTheFileRangeAreRefused) {
  for (const testsupport::RangeValue& c : testsupport::kRangeValues) {
    SCOPED_TRACE(c.name);
    const std::string text = c.text;
    transport::ElementReader r = transport::ElementReader::FromString("1\r\n1\r\n5\r\n5\r\n" + text + "\r\n", "t.isx");
    for (int k = 0; k < 4; ++k) r.ReadInt();
    try {
      EXPECT_EQ(r.ReadReal(), std::strtod(c.text, nullptr));
      EXPECT_TRUE(c.taken) << "the element reader took it";
    } catch (const files::FormatError& e) {
      EXPECT_FALSE(c.taken) << e.what();
      EXPECT_EQ(e.line, 5);
      EXPECT_EQ(std::string(e.what()),
                "Файл \"t.isx\": нарушен формат данных (строка 5): " + files::RangeRefusal(text) + ".");
    }
    transport::TransportTask t;
    std::string error;
    const bool imported = transport::ParseTaskCsv("\"CT[i,j]\",1,A[i]\n1," + text + ",5\nB[j],5,\n", t, error);
    const bool negative = text[0] == '-';  // a negative cost is refused for its sign
    EXPECT_EQ(imported, c.taken && !negative) << error;
    if (!c.taken) {
      EXPECT_EQ(error, "строка 2, столбец 2: CT[1,1]: " + files::RangeRefusal(text));
    }
  }
}

// The key script is queued in full before Solve starts, and its checks run as the dialogue reaches
// them. The keys give the file name, the criterion, 0 for no chain display, then Y. The combined
// criterion has no display question, so its script has no 0.
TEST_F(SolveDirective, ResultsFileOfEachCriterion) {
  // The value line is the sum of the last column: 60 + 60 + 20 + 20 = 160.
  const std::vector<std::string> cost = {"    I    J    X    C    X*C", "    1    1   20    3     60",
                                         "    2    2   30    2     60", "    3    1    5    4     20",
                                         "    3    3   20    1     20", "        C_min=160.00"};
  // The time plan ships the same amounts through the same cells as the cost plan, and its value is
  // the largest T among them, 4 at cell (3,1).
  const std::vector<std::string> time = {"    I    J    X    T", "    1    1   20    3", "    2    2   30    2",
                                         "    3    1    5    4", "    3    3   20    1", "        T_max=4.00"};
  // The head is taken by value, so the shared cost and time lists stay unchanged and can be
  // appended again for the third plan.
  auto join = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  struct Case {
    const char* name;
    const char* keys;
    std::vector<std::string> rez;
    std::string lastRow;  // the screen's closing line before the final Enter
    // Screen row of that closing line: 2 after a single criterion, which prints one start line and
    // one end line, and 8 after the combined run, which prints four such pairs.
    int row;
  };
  std::vector<std::string> combined = {"Планы перевозок при использовании комбинированного критерия:",
                                       "1). План перевозок по критерию стоимости:"};
  combined = join(combined, cost);
  combined.push_back("2). План перевозок по критерию времени:");
  combined = join(combined, time);
  combined.push_back("3). План перевозок по критерию времени при минимизации стоимости:");
  combined = join(combined, cost);
  const Case cases[] = {
      {"time", "t{Enter}1{Enter}0{Enter}Y", join({"План перевозок по критерию времени:"}, time),
       "Окончено решение задачи по критерию времени.", 2},
      {"cost", "t{Enter}2{Enter}0{Enter}Y", join({"План перевозок по критерию стоимости:"}, cost),
       "Окончено решение задачи по критерию стоимости.", 2},
      {"combined", "t{Enter}3{Enter}Y", combined, "Окончено решение задачи по комбинированному критерию.", 8},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Results of the case before must not be left to satisfy this one. On the first pass there is
    // no such file, and remove then just returns false.
    std::filesystem::remove("t.rez");
    WriteFile("t.isx", Crlf(kTask3x3));
    crt::Reset();
    // The program object lives through the whole loop, so the state a dialogue ended with has to
    // be set back by hand before the next one.
    program.Kit().ctx.DialogState = 0;
    keys.Keys(c.keys)
        .Check([&] {
          EXPECT_EQ(Row(c.row), c.lastRow);
          EXPECT_EQ(Row(c.row + 1), "   Нажмите кл. \"Enter\".");
        })
        .Keys("{Enter}")
        .Check([] {
          EXPECT_EQ(Row(5), "   Задача решена.");
          EXPECT_EQ(Row(6), "   Результаты записаны в файл \"t.rez\".");
        })
        .Keys("{Enter}");
    program.Solve();
    // Keys left over would mean that the dialogue ended sooner than the script expects.
    EXPECT_TRUE(keys.Done()) << "keys left unread";
    EXPECT_EQ(program.Kit().ctx.DialogState, 0);
    EXPECT_EQ(ReadFile("t.rez"), Crlf(c.rez));
    EXPECT_TRUE(keys.Done());
  }
}

// A full disk while the plans are written: the directive reports it, and the
// results of an earlier solve stay as they were byte for byte (none appear where
// there were none); the temporary file is gone.
TEST_F(SolveDirective, FullDiskKeepsTheOlderResults) {
  // These lines differ from what any criterion gives for the 3x3 task, so a replaced file would
  // show up in the comparison.
  const std::string older =
      Crlf({"План перевозок по критерию стоимости:", "    I    J    X    C    X*C", "    1    1    5    1      5"});
  const struct {
    const char* name;
    const char* keys;  // up to the closing "Enter" of the runs
  } criteria[] = {
      {"time", "3{Enter}t{Enter}1{Enter}0{Enter}Y{Enter}"},
      {"cost", "3{Enter}t{Enter}2{Enter}0{Enter}Y{Enter}"},
      {"combined", "3{Enter}t{Enter}3{Enter}Y{Enter}"},
  };
  for (const auto& c : criteria) {
    for (const bool hadResults : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (hadResults ? ", older results" : ", no results before"));
      // ListDir hands back a finished list of names, so files can be removed while the loop walks
      // it.
      for (const auto& n : ListDir()) std::filesystem::remove(n);
      WriteFile("t.isx", Crlf(kTask3x3));
      if (hadResults) WriteFile("t.rez", older);
      crt::Reset();
      program.Kit().ctx.DialogState = 0;
      // The hook answers true for a write to whatever path. It is set after the input files are in
      // place and taken off before the checks, so it is in force just for the run of the menu.
      files::SetFaultHook([](std::string_view op, std::string_view) { return op == "write"; });
      keys.Keys(c.keys)
          .Check([] {
            EXPECT_NE(Row(22).find("Ошибка записи в файл"), std::string::npos) << Row(22);
            EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними.");
          })
          .Keys("{Enter}0{Enter}");
      // The run goes through the menu here: the leading 3 picks the directive, and after the error
      // message Enter and 0 lead back to the menu and out of it.
      program.Menu();
      // The hook is not tied to the fixture object, so it has to be cleared here or it would stay
      // in force for the next pass.
      files::SetFaultHook(nullptr);
      EXPECT_TRUE(keys.Done()) << "keys left unread";
      if (hadResults) {
        // Comparing the whole directory, not just the results file, is what would reveal a
        // temporary file left behind.
        EXPECT_EQ(ListDir(), (std::vector<std::string>{"t.isx", "t.rez"}));
        EXPECT_EQ(ReadFile("t.rez"), older);
      } else {
        EXPECT_EQ(ListDir(), std::vector<std::string>{"t.isx"});
      }
    }
  }
}

// A combined run solves by cost, then by time, then by cost again, and each stage adds its own
// start and end lines between those of the whole run.
TEST_F(SolveDirective, CombinedCriterionScreen) {
  WriteFile("t.isx", Crlf(kTask3x3));
  keys.Keys("t{Enter}3{Enter}")
      .Check([] {
        EXPECT_EQ(Row(7), "   Задано решение по критерию \"минимум времени при минимуме стоимости\".");
        EXPECT_EQ(Row(8), "   Подтвердите задание, нажав кл. \" Y \", или в противном случае - \" N \".");
      })
      .Keys("Y")
      .Check([] {
        const char* rows[] = {"Начато решение задачи по комбинированному критерию.",
                              "Начато решение задачи по критерию стоимости.",
                              "Окончено решение задачи по критерию стоимости.",
                              "Начато решение задачи по критерию времени.",
                              "Окончено решение задачи по критерию времени.",
                              "Начато решение задачи по критерию стоимости.",
                              "Окончено решение задачи по критерию стоимости.",
                              "Окончено решение задачи по комбинированному критерию.",
                              "   Нажмите кл. \"Enter\"."};
        for (int r = 0; r < 9; ++r) EXPECT_EQ(Row(r + 1), rows[r]) << "row " << r + 1;
        // RowAttrs takes a row and a first and last column, counted from 1, and gives two hex
        // digits per cell: the text colour, then the background with 8 added for blinking. So f1
        // is white on blue, 98 is blinking light blue on black, and cf is light red on light grey
        // (7 + 8).
        EXPECT_EQ(crt::RowAttrs(1, 1, 1), "f1");
      })
      .Keys("{Enter}{Enter}");
  program.Solve();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
}

// The least delivery time over every integer plan of a small task, and the least
// cost among the plans within it, by enumerating the plans.
struct Enumerated {
  // Both start above any value a small task can reach, so the first plan found replaces them.
  double leastTime = 1e300, leastCostWithin = 1e300;
};
// Walks the cells in row order, tries each amount that the row and column still allow, and notes
// the time and cost of every complete plan. The work grows very fast with the task's size, so it
// suits only tiny tasks.
Enumerated EnumeratePlans(const transport::fixture::Task& t) {
  const int M = static_cast<int>(t.A.size()), N = static_cast<int>(t.B.size());
  std::vector<std::vector<int>> X(M, std::vector<int>(N, 0));
  std::vector<int> rowLeft = t.A, colLeft = t.B;
  std::vector<std::pair<double, double>> plans;  // (time, cost)
  // A lambda has no name to call itself by, so it is handed to itself as self. The cell number
  // encodes the position as i * N + j.
  auto visit = [&](auto&& self, int cell) -> void {
    if (cell == M * N) {
      // Row sums hold by construction, because the last cell of a row takes the remainder. Column
      // sums are known only at the end, so a plan with an unmet demand is dropped here.
      for (int j = 0; j < N; ++j)
        if (colLeft[j] != 0) return;
      double time = 0, cost = 0;
      // Only occupied cells count towards the time: a slow cell that ships nothing does not delay
      // the plan.
      for (int i = 0; i < M; ++i)
        for (int j = 0; j < N; ++j)
          if (X[i][j] > 0) time = std::max(time, t.CT[i][j]), cost += X[i][j] * t.CT[i][j];
      plans.emplace_back(time, cost);
      return;
    }
    const int i = cell / N, j = cell % N;
    const int hi = std::min(rowLeft[i], colLeft[j]);
    // If the column cannot take the remainder, the loop body does not run and the branch ends:
    // with 3 left in the row and 2 in the column, x starts at 3 while hi is 2.
    for (int x = j == N - 1 ? rowLeft[i] : 0; x <= hi; ++x) {  // a row's last cell takes what is left
      X[i][j] = x, rowLeft[i] -= x, colLeft[j] -= x;
      self(self, cell + 1);
      // The amounts are put back before the next x is tried, since hi and the deeper calls work on
      // the same shared remainders.
      X[i][j] = 0, rowLeft[i] += x, colLeft[j] += x;
    }
  };
  visit(visit, 0);
  Enumerated e;
  // The least time must be final before costs are compared, hence two passes. A cheaper but slower
  // plan is left out by the second one.
  for (const auto& p : plans) e.leastTime = std::min(e.leastTime, p.first);
  for (const auto& p : plans)
    if (p.first <= e.leastTime) e.leastCostWithin = std::min(e.leastCostWithin, p.second);
  return e;
}

// One plan of a results file: the occupied cells and the value line.
struct ReportedPlan {
  std::vector<std::array<int, 3>> cells;  // i, j, X
  double value = 0;
};
// Skips to the line equal to the title, drops the heading below it, then reads cell rows up to the
// first line with an equals sign. From "    3    1    5    4     20" it keeps 3, 1, 5, and from "
// C_min=160.00" the value 160. If the title does not occur, the plan comes back empty with value
// 0.
ReportedPlan PlanAfter(const std::string& rez, const std::string& title) {
  ReportedPlan p;
  std::istringstream in(rez);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!inside) {
      inside = line == title;
      if (inside) std::getline(in, line);  // the heading
      continue;
    }
    const size_t eq = line.find('=');
    if (eq != std::string::npos) {
      p.value = std::stod(line.substr(eq + 1));
      break;
    }
    std::istringstream cells(line);
    std::array<int, 3> c{};
    cells >> c[0] >> c[1] >> c[2];
    p.cells.push_back(c);
  }
  return p;
}

// Writes the task in the order the directive reads it: sizes, supplies, demands, then the table
// row by row, as in kTask3x3.
std::vector<std::string> TaskFile(const transport::fixture::Task& t) {
  std::vector<std::string> f = {std::to_string(t.A.size()), std::to_string(t.B.size())};
  for (int a : t.A) f.push_back(std::to_string(a));
  for (int b : t.B) f.push_back(std::to_string(b));
  for (const auto& row : t.CT)
    for (double c : row) f.push_back(files::Exp17(c));
  return f;
}

// Serves both as an expected line and as the title that PlanAfter looks for, so it must match the
// results file letter for letter.
const char* const kThirdPlan = "3). План перевозок по критерию времени при минимизации стоимости:";

// The least time 0 must not make the slower cells free for the third plan.
TEST_F(SolveDirective, CombinedCriterionWithLeastTimeZeroKeepsToIt) {
  // With x shipped through (1,1), the balances force x through (2,2) and 5 - x through the other
  // two cells. The cost is then 2x, and the time is 1 as soon as x > 0, so the one best plan has x
  // = 0, with time 0 and cost 0.
  WriteFile("t.isx", Crlf({"2", "2", "5", "5", "5", "5", "1", "0", "0", "1"}));
  keys.Keys("t{Enter}3{Enter}Y{Enter}{Enter}");
  program.Solve();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  const std::vector<std::string> plan = {"    I    J    X    C    X*C", "    1    2    5    0      0",
                                         "    2    1    5    0      0", "        C_min=0.00"};
  // The first and third plans come out the same here, so one list of lines serves both.
  std::vector<std::string> rez = {"Планы перевозок при использовании комбинированного критерия:",
                                  "1). План перевозок по критерию стоимости:"};
  rez.insert(rez.end(), plan.begin(), plan.end());
  for (const char* l : {"2). План перевозок по критерию времени:", "    I    J    X    T", "    1    2    5    0",
                        "    2    1    5    0", "        T_max=0.00", kThirdPlan})
    rez.push_back(l);
  rez.insert(rez.end(), plan.begin(), plan.end());
  EXPECT_EQ(ReadFile("t.rez"), Crlf(rez));
}

// Small random tasks through the directive: the third plan is a plan of the task,
// uses only cells within the least time (found by enumeration) and costs the least
// among the plans within it.
TEST_F(SolveDirective, CombinedCriterionThirdPlanAgainstEnumeration) {
  // Count the tasks whose least time is zero and those where it is positive, so that the end of
  // the test can tell that both kinds really occurred.
  int zeroTime = 0, positiveTime = 0;
  for (unsigned seed = 1; seed <= 400; ++seed) {
    // A fresh generator per seed makes a task independent of the ones before it, so a failing seed
    // can be repeated alone.
    std::mt19937 rng(seed);
    // Sizes are 2 or 3. M is drawn before N and both before the table, and changing that order
    // would change the task that belongs to a seed.
    const int M = 2 + static_cast<int>(rng() % 2), N = 2 + static_cast<int>(rng() % 2);
    // Table values are the whole numbers 0 to 3. That makes a least time of 0 likely and keeps
    // sums exact, which is why the values below can be compared with plain equality.
    const auto t = transport::fixture::RandomTask(rng, M, N, 4, [](std::mt19937& r) { return double(r() % 4); });
    const Enumerated best = EnumeratePlans(t);
    (best.leastTime == 0 ? zeroTime : positiveTime)++;
    SCOPED_TRACE("seed " + std::to_string(seed));
    WriteFile("t.isx", Crlf(TaskFile(t)));
    crt::Reset();
    program.Kit().ctx.DialogState = 0;
    keys.Keys("t{Enter}3{Enter}Y{Enter}{Enter}");
    program.Solve();
    // Stops the test at once, because keys left over here would be read by the next seed's
    // dialogue and blur the real failure.
    ASSERT_TRUE(keys.Done()) << "keys left unread";
    const std::string rez = ReadFile("t.rez");
    EXPECT_EQ(PlanAfter(rez, "2). План перевозок по критерию времени:").value, best.leastTime) << rez;
    const ReportedPlan third = PlanAfter(rez, kThirdPlan);
    std::vector<int> rows(M, 0), cols(N, 0);
    for (const auto& [i, j, x] : third.cells) {
      // Cells in the file count from 1, the task's vectors from 0.
      EXPECT_LE(t.CT[i - 1][j - 1], best.leastTime) << "cell " << i << "," << j << "\n" << rez;
      rows[i - 1] += x, cols[j - 1] += x;
    }
    // Equal row and column sums show that the third plan ships exactly the supplies and meets
    // exactly the demands, so a low cost cannot come from shipping too little.
    EXPECT_EQ(rows, t.A) << rez;
    EXPECT_EQ(cols, t.B) << rez;
    EXPECT_EQ(third.value, best.leastCostWithin) << rez;
  }
  EXPECT_GT(zeroTime, 0) << "the seeds give tasks whose least time is 0";
  EXPECT_GT(positiveTime, 0);
}

// A wrong number brings a message in row 22. The space dismisses it, and the same question is then
// answered again. The small n at the end shows that the confirmation also takes lower case.
TEST_F(SolveDirective, QuestionsAndTheirRefusals) {
  WriteFile("t.isx", Crlf(kTask3x3));
  keys.Keys("t{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Решается задача по исходным данным из  файла \"t.isx\".");
        EXPECT_EQ(Row(7), "   Задача может быть решена по одному из критериев качества доставки:");
        EXPECT_EQ(Row(10), "     3 - минимум времени при минимуме стоимости.");
        EXPECT_EQ(Row(11), "   Укажите номер критерия и нажмите кл. \"Enter\":");
      })
      .Keys("4{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Нарушен формат ввода!"); })
      .Keys("{Sp}1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(7), "   Задано решение по критерию \"минимум времени\".");
        EXPECT_EQ(Row(9), "     0 - без визуализации \"улучшающих\" цепочек;");
        EXPECT_EQ(Row(10), "     1 - c визуализацией \"улучшающих\" цепочек.");
        EXPECT_EQ(Row(11), "   Укажите номер требования и нажмите кл \"Enter\":");
      })
      .Keys("2{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Нарушен формат ввода!"); })
      .Keys("{Sp}1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "   Задано требование решения с визуализацией \"улучшающих\" цепочек.");
        EXPECT_EQ(Row(9), "   Подтвердите задание, нажав кл. \" Y \", или в противном случае - \" N \".");
        // Column 37 is the letter Y inside the quotes of the prompt.
        EXPECT_EQ(crt::RowAttrs(9, 37, 37), "d9");  // blinking light magenta
        // Row 10 held the second choice of the display question, so it must have been wiped when
        // the confirmation took its place.
        EXPECT_EQ(Row(10), "");
      })
      .Keys("n");
  program.Solve();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  // Refusing the confirmation ends with -2, whereas a completed solve ends with 0.
  EXPECT_EQ(program.Kit().ctx.DialogState, -2);
  EXPECT_FALSE(files::Exists("t.rez"));
}

TEST_F(SolveDirective, ChecksRefuseTheTask) {
  struct Case {
    const char* name;
    std::vector<std::string> file;
    const char* keys;
    std::vector<std::pair<int, std::string>> rows;
  };
  // The files with 21 hold nothing but the two sizes, so the size check has to come before the
  // rest is read. In the wrap-around case the supplies make 60000 and the demands 125536, which
  // differ by exactly 65536 and would look equal in 16 bits.
  const Case cases[] = {
      {"21 sources",
       {"21", "3"},
       "t{Enter}2{Enter}0{Enter}Y",
       {{20, "Решение задачи невозможно из-за  m > M_max, так как  m=21, а M_max=20."},
        {21, "   Необходимо увеличить M_max до 21."},
        {22, "   Решение задачи будет прервано. Нажмите кл. \"Enter\"."}}},
      {"21 consumers",
       {"2", "21"},
       "t{Enter}1{Enter}0{Enter}Y",
       {{20, "Решение задачи невозможно из-за  n > N_max, так как  n=21, а N_max=20."},
        {21, "   Необходимо увеличить N_max до 21."}}},
      {"unbalanced",
       {"2", "2", "5", "5", "5", "6", "1", "1", "1", "1"},
       "t{Enter}2{Enter}0{Enter}Y",
       {{22, "Решение задачи невозможно из-за несбалансированности ресурсов и потребностей."},
        {23, "   Решение задачи будет прервано. Нажмите кл. \"Enter\"."}}},
      {"sums compared without 16-bit wrap-around",
       {"2", "4", "30000", "30000", "31384", "31384", "31384", "31384", "1", "1", "1", "1", "1", "1", "1", "1"},
       "t{Enter}2{Enter}0{Enter}Y",
       {{22, "Решение задачи невозможно из-за несбалансированности ресурсов и потребностей."}}},
      {"a time outside 0..99 with the display",
       {"3", "3", "20", "30", "25", "25", "30", "20", "3", "8", "5", "6", "2", "120", "4", "9", "1"},
       "t{Enter}1{Enter}1{Enter}Y",
       {{22, "   Визуализация невозможна из-за того, что СТ[2,3]= 1.2000000000E+02,"},
        {23, " т.е. параметр доставки не входит в диапазон от 1 до 99."},
        {24, "   Решение задачи будет прервано. Нажмите кл. \"Enter\"."}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("t.isx", Crlf(c.file));
    crt::Reset();
    program.Kit().ctx.DialogState = 0;
    keys.Keys(c.keys)
        .Check([&] {
          for (const auto& [row, text] : c.rows) EXPECT_EQ(Row(row), text) << "row " << row;
        })
        .Keys("{Enter}");
    program.Solve();
    EXPECT_TRUE(keys.Done()) << "keys left unread";
    // No case here gets as far as writing results, so the file needs no removal between passes.
    EXPECT_FALSE(files::Exists("t.rez"));
  }
}

TEST_F(SolveDirective, WideTaskAsksToSolveWithoutTheDisplay) {
  // Supplies 3 * 16 and demands 16 * 3 both make 48, so the balance check passes and the width
  // alone raises the question.
  std::vector<std::string> file = {"3", "16", "16", "16", "16"};
  for (int j = 0; j < 16; ++j) file.push_back("3");
  for (int n = 0; n < 48; ++n) file.push_back("1");
  // N has to come first: its pass expects no results file, and the one written by the Y pass would
  // still be there.
  for (const char* answer : {"N", "Y"}) {
    SCOPED_TRACE(answer);
    WriteFile("t.isx", Crlf(file));
    crt::Reset();
    program.Kit().ctx.DialogState = 0;
    keys.Keys("t{Enter}1{Enter}1{Enter}Y")
        .Check([] {
          EXPECT_EQ(Row(22), "   Визуализация процесса решения невозможна из-за большой размерности задачи.");
          EXPECT_EQ(Row(23), "   Если согласны решать задачу без визуализации, то нажмите кл. \"Y\",  в ином");
          EXPECT_EQ(Row(24), " случае нажмите кл. \"N\".");
        })
        .Keys(answer);
    if (std::string(answer) == "Y") {
      keys.Check([] {
            EXPECT_EQ(Row(2), "Окончено решение задачи по критерию времени.");
            EXPECT_EQ(Row(3), "   Нажмите кл. \"Enter\".");
          })
          .Keys("{Enter}{Enter}");
    }
    program.Solve();
    EXPECT_TRUE(keys.Done()) << "keys left unread";
    EXPECT_EQ(files::Exists("t.rez"), std::string(answer) == "Y");
  }
  // The file left after the loop is that of the Y pass. All times are 1, so the least time is 1
  // too.
  EXPECT_NE(ReadFile("t.rez").find("        T_max=1.00"), std::string::npos);
}

TEST_F(SolveDirective, SpaceDuringARunNegatesTheValue) {
  struct Case {
    const char* criterion;
    std::string valueLine;
  };
  // A minus sign in the value line marks a plan from an interrupted run. The cost plan already
  // stands at 160, the value of the full solve, while the time plan is stopped at 9, short of the
  // 4 that a full run reaches.
  const Case cases[] = {{"2", "        C_min=-160.00"}, {"1", "        T_max=-9.00"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.criterion);
    WriteFile("t.isx", Crlf(kTask3x3));
    crt::Reset();
    program.Kit().ctx.DialogState = 0;
    keys.Keys(std::string("t{Enter}") + c.criterion + "{Enter}0{Enter}Y")
        .TypeAhead("{Sp}")
        .Check([] {
          EXPECT_EQ(Row(2), "Решение задачи было прервано директивно.");
          EXPECT_EQ(Row(3), "   Нажмите кл. \"Enter\".");
        })
        .Keys("{Enter}")
        .Check([] { EXPECT_EQ(Row(5), "   Задача решена."); })
        .Keys("{Enter}");
    program.Solve();
    EXPECT_TRUE(keys.Done()) << "keys left unread";
    const std::string rez = ReadFile("t.rez");
    // The line ends on both sides make the match cover a whole line rather than part of a longer
    // one.
    EXPECT_NE(rez.find("\r\n" + c.valueLine + "\r\n"), std::string::npos) << rez;
  }
}

TEST_F(SolveDirective, TimeChainsOnTheScreen) {
  // The run starts with 5 in (1,1) and in (2,2), both of time 9. The chain moves theta = 5 to
  // (1,2) and (2,1), so T falls from 9 to 1. That equals the lower bound shown in row 6, and the
  // run ends after one step.
  WriteFile("t.isx", Crlf({"2", "2", "5", "5", "5", "5", "9", "1", "1", "9"}));
  keys.Keys("t{Enter}1{Enter}1{Enter}Y")
      .Check([] {
        // The first chain closed: (1,1) (1,2) (2,2) (2,1), the head its bottleneck.
        EXPECT_EQ(Row(1), "Начато решение задачи по критерию времени.");
        EXPECT_EQ(Row(2), "     1    2");
        EXPECT_EQ(crt::RowAttrs(2, 6, 6), "60");
        EXPECT_EQ(Row(3), " 1   9 5  1");
        EXPECT_EQ(Row(4), " 2   1    9 5");
        EXPECT_EQ(crt::RowAttrs(3, 6, 6), "98");    // the cell of T blinks light blue
        EXPECT_EQ(crt::RowAttrs(3, 8, 8), "c0");    // theta in light red
        EXPECT_EQ(crt::RowAttrs(3, 11, 11), "90");  // the chain in light blue
        EXPECT_EQ(crt::RowAttrs(4, 6, 6), "90");
        EXPECT_EQ(crt::RowAttrs(4, 11, 11), "90");
        EXPECT_EQ(crt::RowAttrs(4, 13, 13), "a0");  // amounts in light green
        EXPECT_EQ(Row(5), "Для прерывания счета нажмите кл. \"Пробел\", а для продолжения - \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(5, 1, 1), "f1");
        EXPECT_EQ(Row(6), "Нижняя граница оценки времени доставки равна  1.");
        EXPECT_EQ(crt::RowAttrs(6, 1, 1), "07");
        EXPECT_EQ(crt::RowAttrs(6, 47, 47), "cf");  // blinking light red on light grey
      })
      .Keys("{Enter}")
      .Check([] {
        // The bottleneck (1,1) has lost its amount and (1,2) now shows the 5 it received. With T
        // down to 1, the time 9 counts as slower than T and changes colour.
        EXPECT_EQ(Row(3), " 1   9    1 5");
        EXPECT_EQ(crt::RowAttrs(3, 6, 6), "50");  // slower than T: magenta
        EXPECT_EQ(Row(4), " 2   1 5  9 5");       // only the bottleneck's amount is blanked
        EXPECT_EQ(Row(5), "Решение задачи завершено. Нажмите кл.\"Enter\".");
      })
      .Keys("{Enter}")
      .Check([] {
        EXPECT_EQ(Row(2), "Окончено решение задачи по критерию времени.");
        // The table and the lower bound are gone once the display ends, leaving just the start and
        // end lines and the prompt.
        EXPECT_EQ(Row(4), "");
        EXPECT_EQ(Row(6), "");
      })
      .Keys("{Enter}{Enter}");
  program.Solve();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_EQ(ReadFile("t.rez"), Crlf({"План перевозок по критерию времени:", "    I    J    X    T",
                                     "    1    2    5    1", "    2    1    5    1", "        T_max=1.00"}));
}

TEST_F(SolveDirective, CostChainsOnTheScreen) {
  // The table shows reduced costs. From the basic cells 9, 1 and 9, with u1 = 0, follow v1 = 9, v2
  // = 1 and u2 = 8, so (2,1) gets 1 - 8 - 9 = -16 and enters. Cell (1,2) is basic with amount 0,
  // which is why a 0 stands beside its cost.
  WriteFile("t.isx", Crlf({"2", "2", "5", "5", "5", "5", "9", "1", "1", "9"}));
  keys.Keys("t{Enter}2{Enter}1{Enter}Y")
      .Check([] {
        EXPECT_EQ(Row(3), " 1   0 5  0 0");
        EXPECT_EQ(Row(4), " 2 -16    0 5");
        EXPECT_EQ(crt::RowAttrs(4, 6, 6), "98");  // the entering cell blinks
        EXPECT_EQ(crt::RowAttrs(3, 6, 6), "90");  // the chain's basic cells in light blue
        EXPECT_EQ(crt::RowAttrs(3, 11, 11), "90");
        EXPECT_EQ(crt::RowAttrs(4, 11, 11), "90");
        EXPECT_EQ(crt::RowAttrs(4, 13, 13), "c0");  // theta on the leaving cell
        EXPECT_EQ(crt::RowAttrs(3, 8, 8), "a0");
        EXPECT_EQ(Row(5), "Для прерывания счета нажмите кл. \"Пробел\", а для продолжения - \"Enter\".");
      })
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(5), "Решение прервано директивно. Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(5, 1, 1), "f4");
      })
      .Keys("{Enter}")
      .Check([] { EXPECT_EQ(Row(2), "Решение задачи было прервано директивно."); })
      .Keys("{Enter}{Enter}");
  program.Solve();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  // The step on screen is still carried out after the space: cost 90 falls by 5 * 16 to 10, and
  // the file holds the new plan. The minus sign is there because the run was stopped, even though
  // this plan is already the cheapest.
  EXPECT_EQ(ReadFile("t.rez"),
            Crlf({"План перевозок по критерию стоимости:", "    I    J    X    C    X*C", "    1    2    5    1      5",
                  "    2    1    5    1      5", "        C_min=-10.00"}));
}

TEST_F(SolveDirective, MalformedFileGivesAMessageAndNoResults) {
  // The first text has a letter where the third supply belongs; the second breaks off after the
  // first demand.
  for (const char* text : {"3\r\n3\r\n20\r\n30\r\nx\r\n", "3\r\n3\r\n20\r\n30\r\n25\r\n25\r\n"}) {
    SCOPED_TRACE(text);
    WriteFile("t.isx", text);
    crt::Reset();
    program.Kit().ctx.DialogState = 0;
    keys.Keys("3{Enter}t{Enter}2{Enter}0{Enter}Y").Check([] {
      // A long message goes on in row 23.
      EXPECT_NE((Row(22) + Row(23)).find("нарушен формат данных"), std::string::npos) << Row(22);
      EXPECT_NE((Row(22) + Row(23)).find("t.isx"), std::string::npos) << Row(22);
    });
    // The rest of the script has to be queued before the menu starts, since Menu returns only when
    // the keys lead out of it.
    MenuAgainThenLeave();
    program.Menu();
    EXPECT_TRUE(keys.Done()) << "keys left unread";
    EXPECT_FALSE(files::Exists("t.rez"));
  }
}

// ---- the menu --------------------------------------------------------------------

using ProgramMenu = ProgramFixture;

TEST_F(ProgramMenu, WrongNumberAndLeaving) {
  keys.Check([] {
    ExpectMainMenu("VOZILKA");
    EXPECT_EQ(crt::RowAttrs(4, 1, 1), "42");
    // Two neighbouring cells in one string: e2 is yellow on green, 42 is red on green.
    EXPECT_EQ(crt::RowAttrs(7, 5, 6), "e242");
    EXPECT_EQ(Row(10), "    3 - решение транспортной задачи при введенных данных");
    EXPECT_EQ(Row(11), "    4 - просмотр исходных данных и результатов решения");
  });
  RefuseDirectiveNumber("5")
      .Check([] { EXPECT_EQ(Row(13), " Наберите номер директивы и нажмите кл.\"Enter\":"); })
      .Keys("3{Enter}{Esc}")  // directive 3 abandoned at its first question
      .Check([] { EXPECT_EQ(Row(4), kMenuShown); })
      .Keys("0x{Enter}{Esc}");  // Esc in the menu's correction prompt leaves the program
  program.Menu();
  // Leaving with Esc from the correction prompt ends with -4, unlike the -2 of a refused
  // confirmation.
  EXPECT_EQ(program.Kit().ctx.DialogState, -4);
  EXPECT_TRUE(keys.Done());
}

TEST_F(ProgramMenu, F1ShowsTheInstructionFile) {
  keys.Keys("{F1}")
      .Check([] {
        EXPECT_NE(Row(6).find("- 1 -"), std::string::npos) << Row(6);
        EXPECT_NE(Row(7).find("ИНСТРУКЦИЯ К ПРОГРАММЕ VOZILKA"), std::string::npos) << Row(7);
      })
      .Keys("{End}")
      .Check([] { EXPECT_EQ(Row(13), " Наберите номер директивы и нажмите кл.\"Enter\":"); })
      .Keys("0{Enter}");
  program.Menu();
  EXPECT_TRUE(keys.Done());
  // The viewer's window is 67 columns wide: instruction lines keep to 66.
  const std::string help = files::FindHelpFile("vozilka.hlp");
  ASSERT_FALSE(help.empty());
  std::ifstream f(help);
  std::string line;
  int n = 0;
  while (std::getline(f, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t chars = 0;
    // Counts characters, not bytes: in UTF-8 the bytes after a character's first have the form
    // 10xxxxxx and are skipped. A Cyrillic letter takes two bytes and counts once.
    for (unsigned char ch : line) chars += (ch & 0xC0) != 0x80;
    EXPECT_LE(chars, 66u) << "line " << n;
  }
  // Without this an empty or unreadable file would pass, as the loop above would check nothing.
  EXPECT_GT(n, 15);
}

TEST_F(ProgramMenu, TitleScreenThenZeroClearsTheScreen) {
  // Run puts the title screen before the menu: Enter passes it, and 0 then leaves the program.
  keys.Check([] { EXPECT_NE(Row(2).find("VOZILKA"), std::string::npos); }).Keys("{Enter}0{Enter}");
  program.Run();
  EXPECT_TRUE(keys.Done()) << "keys left unread";
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
}

}  // namespace
