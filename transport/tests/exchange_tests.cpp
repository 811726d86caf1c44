// The transport task's exchange formats on strings: the CSV table written, read
// back and refused, the source-data lines of the program's writer, and the cost LP
// solved by GLPK against the program's own cost solver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "transport/cost_solver.h"
#include "transport/element_reader.h"
#include "transport/exchange.h"
#include "transport/solve_task.h"

namespace transport {
namespace {

// A balanced task, 75 units on each side, with CT listed row by row. Its least cost is 160: 20*3 +
// 30*2 + 5*4 + 20*1.
TransportTask Small() {
  return {.M = 3, .N = 3, .A = {20, 30, 25}, .B = {25, 30, 20}, .CT = {3, 8, 5, 6, 2, 7, 4, 9, 1}};
}

// M_max x N_max, the largest amounts, costs from 0 to the top of the real range.
TransportTask Largest() {
  // The supplies run from 32767 down to 32748 and the demands from 1 to 20, so the task is far
  // from balanced. That is no obstacle here, because ReadTask checks sizes and amounts but leaves
  // the balance to Balanced.
  TransportTask t;
  t.M = kMaxM;
  t.N = kMaxN;
  for (int i = 0; i < kMaxM; ++i) t.A.push_back(static_cast<int16_t>(32767 - i));
  for (int j = 0; j < kMaxN; ++j) t.B.push_back(static_cast<int16_t>(1 + j));
  const double kValues[] = {0, 1.7e38, 1.2345678901e-30, 2.5, 12345678901, 0.1, 99, 1e-5};
  // The eight values repeat while the factor cycles through 1, 2 and 3, so k = 11 gives 2.5 * 3 =
  // 7.5. The entry 1.7e38 keeps the factor 1, since doubling it would leave the accepted range of
  // reals.
  for (int k = 0; k < kMaxM * kMaxN; ++k) t.CT.push_back(kValues[k % 8] * (k % 8 == 1 ? 1 : 1 + k % 3));
  return t;
}

// The task as the program's writer puts it and the solve's reader takes it back.
TransportTask ThroughSourceFile(const TransportTask& t) {
  std::string text;
  for (const std::string& line : TaskFileLines(t)) text += line + "\r\n";
  ElementReader r = ElementReader::FromString(text);
  // ReadTask expects the sizes to be consumed already, so M and N are taken from the reader first
  // and in this order.
  const int16_t M = r.ReadInt(), N = r.ReadInt();
  SolveState s;
  ReadTask(r, "t.isx", M, N, s);
  // A leftover element would mean that the writer and the reader disagree on the layout, even if
  // the values read so far look right.
  EXPECT_TRUE(r.AtEnd());
  return TaskOf(s);
}

// The costs are compared exactly, with no tolerance, so callers must pass values that are meant to
// survive their round trip bit for bit.
void ExpectSame(const TransportTask& a, const TransportTask& b) {
  EXPECT_EQ(a.M, b.M);
  EXPECT_EQ(a.N, b.N);
  EXPECT_EQ(a.A, b.A);
  EXPECT_EQ(a.B, b.B);
  EXPECT_EQ(a.CT, b.CT);
}

TEST(TransportCsv, IsTheTransportTableWithTheDemandsBelow) {
  EXPECT_EQ(TaskCsv(Small()),
            "\"CT[i,j]\",1,2,3,A[i]\n"
            "1,3,8,5,20\n"
            "2,6,2,7,30\n"
            "3,4,9,1,25\n"
            "B[j],25,30,20,\n");
  // The smallest table: the demands row still ends with a comma, which leaves the field under A[i]
  // empty and keeps the field count equal to the header's.
  EXPECT_EQ(TaskCsv({.M = 1, .N = 1, .A = {5}, .B = {5}, .CT = {2.5}}), "\"CT[i,j]\",1,A[i]\n1,2.5,5\nB[j],5,\n");
}

TEST(TransportCsv, ReadsBackEveryValueTheSourceFileHolds) {
  const struct {
    const char* name;
    TransportTask task;
  } kCases[] = {
      {"small", Small()},
      {"one by one", {.M = 1, .N = 1, .A = {1}, .B = {32767}, .CT = {0}}},
      {"largest, edge values", Largest()},
      {"eleven digits", {.M = 1, .N = 2, .A = {3}, .B = {1, 2}, .CT = {1.2345678901, 9.8765432109e17}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The source file keeps 11 significant digits of a cost, so the task goes through it first.
    // The exact comparison below then tests the CSV step alone, not the rounding of the file.
    const TransportTask stored = ThroughSourceFile(c.task);
    TransportTask back;
    std::string error;
    ASSERT_TRUE(ParseTaskCsv(TaskCsv(stored), back, error)) << error;
    ExpectSame(back, stored);
    EXPECT_EQ(TaskFileLines(back), TaskFileLines(stored)) << "the same source-data file";
  }
}

TEST(TransportCsv, TakesWhatASpreadsheetMakesOfIt) {
  // CR LF, a byte-order mark, blanks around numbers, other spellings of reals,
  // every field quoted.
  const std::string text =
      "\xEF\xBB\xBF\"CT[i,j]\",\"1\",\"2\",\"A[i]\"\r\n"
      "\"1\", 1.5E+00 ,.25,\"7\"\r\n"
      "B[j],3,4,\"\"\r\n";
  TransportTask t;
  std::string error;
  // The quoted empty field that ends the demands row has to count as empty, or the rule that
  // nothing may stand under A[i] would refuse this table.
  ASSERT_TRUE(ParseTaskCsv(text, t, error)) << error;
  ExpectSame(t, {.M = 1, .N = 2, .A = {7}, .B = {3, 4}, .CT = {1.5, 0.25}});
}

TEST(TransportCsv, RefusesWhatTheProgramCannotTakeNamingLineAndColumn) {
  const std::string head = "\"CT[i,j]\",1,2,A[i]\n";
  std::string wide = "\"CT[i,j]\"";
  for (int j = 1; j <= 21; ++j) wide += "," + std::to_string(j);
  wide += ",A[i]\n";
  std::string tall = head;
  for (int i = 1; i <= 21; ++i) tall += std::to_string(i) + ",1,1,1\n";
  tall += "B[j],1,1,\n";
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } kCases[] = {
      {"empty", "", "файл пуст"},
      {"no header", "1,2,3\n", "строка 1: заголовок должен иметь вид \"CT[i,j]\",1,2,...,N,A[i]"},
      {"consumers out of order", "\"CT[i,j]\",1,3,A[i]\n1,1,1,1\nB[j],1,1,\n",
       "строка 1, столбец 3: в заголовке ожидался номер потребителя 2, а не \"3\""},
      {"more consumers than N_max", wide, "строка 1: потребителей 21, а программа решает задачи с N не больше 20"},
      {"more sources than M_max", tall, "строка 22: источников 21, а программа решает задачи с M не больше 20"},
      {"no demands row", head + "1,1,1,1\n2,1,1,1\n",
       "строка 3: последней должна быть строка потребностей B[j] (в первом поле \"B[j]\") после строк источников"},
      {"no sources", head + "B[j],1,1,\n",
       "строка 2: последней должна быть строка потребностей B[j] (в первом поле \"B[j]\") после строк источников"},
      {"short row", head + "1,1,1\nB[j],1,1,\n", "строка 2: полей 3, а в заголовке 4"},
      {"source out of order", head + "2,1,1,1\nB[j],1,1,\n",
       "строка 2, столбец 1: ожидался номер источника 1, а не \"2\""},
      {"negative cost", head + "1,1,-1,2\nB[j],1,1,\n",
       "строка 2, столбец 3: CT[1,2] = \"-1\" - должно быть число CT[i,j]>=0"},
      {"comma as decimal point", head + "1,\"1,5\",1,2\nB[j],1,1,\n",
       "строка 2, столбец 2: CT[1,1] = \"1,5\" - должно быть число CT[i,j]>=0"},
      {"cost beyond the real range", head + "1,1,2e38,2\nB[j],1,1,\n",
       "строка 2, столбец 3: CT[1,2]: число \"2e38\" вне допустимого диапазона (по модулю от 2.9E-39 до 1.7E+38)"},
      {"cost below the real range", head + "1,1,1E-45,2\nB[j],1,1,\n",
       "строка 2, столбец 3: CT[1,2]: число \"1E-45\" вне допустимого диапазона (по модулю от 2.9E-39 до 1.7E+38)"},
      {"not a number", head + "1,inf,1,2\nB[j],1,1,\n",
       "строка 2, столбец 2: CT[1,1] = \"inf\" - должно быть число CT[i,j]>=0"},
      {"zero supply", head + "1,1,1,0\nB[j],1,1,\n",
       "строка 2, столбец 4: A[1] = \"0\" - должно быть целое число от 1 до 32767"},
      {"fractional demand", head + "1,1,1,2\nB[j],1.5,1,\n",
       "строка 3, столбец 2: B[1] = \"1.5\" - должно быть целое число от 1 до 32767"},
      {"demand above 16 bits", head + "1,1,1,2\nB[j],1,32768,\n",
       "строка 3, столбец 3: B[2] = \"32768\" - должно быть целое число от 1 до 32767"},
      {"something under A[i] in the demands row", head + "1,1,1,2\nB[j],1,1,2\n",
       "строка 3, столбец 4: под столбцом A[i] в строке потребностей должно быть пусто"},
      {"unclosed quote", head + "1,\"1,1,2\nB[j],1,1,\n", "строка 2: поле в кавычках не закрыто"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TransportTask t;
    std::string error;
    EXPECT_FALSE(ParseTaskCsv(c.text, t, error));
    // The whole message is compared, so a change to the wording, the line or the column of a
    // refusal has to be made in the table above as well.
    EXPECT_EQ(error, c.error);
  }
}

// The program's cost solver on the task: the least total cost.
double SolverCost(const TransportTask& t) {
  // Needs a balanced task within M_max and N_max, as nothing here checks either. The task's
  // vectors count from 0 and the state's arrays from 1, hence the i - 1 and j - 1; Ct takes
  // 1-based indices.
  SolveState s;
  s.M = static_cast<int16_t>(t.M);
  s.N = static_cast<int16_t>(t.N);
  for (int i = 1; i <= t.M; ++i) s.SavedA[i] = t.A[static_cast<size_t>(i - 1)];
  for (int j = 1; j <= t.N; ++j) s.SavedB[j] = t.B[static_cast<size_t>(j - 1)];
  for (int i = 1; i <= t.M; ++i)
    for (int j = 1; j <= t.N; ++j) s.CT[i][j] = t.Ct(i, j);
  // The solver works on A and B, which PrepareRun fills from SavedA and SavedB; without this call
  // they would still be 0.
  s.PrepareRun();
  // The default view reports no key, so the run cannot be stopped halfway and X holds a finished
  // plan.
  RunView view;
  CostSolve(s, view);
  double total = 0;
  for (int i = 1; i <= t.M; ++i)
    for (int j = 1; j <= t.N; ++j) total += s.X[i][j] * s.CT[i][j];
  return total;
}

TEST(TransportCostLp, WrittenAndReadBackGlpkFindsTheSolversLeastCost) {
  // Each supply equals the demand of the same number, so the north-west corner plan meets a tie at
  // each step before the last and carries zero basic cells.
  TransportTask degenerate{.M = 4, .N = 4, .A = {10, 20, 30, 40}, .B = {10, 20, 30, 40}, .CT = {}};
  // The cost is 1 at (1,2), (2,3), (3,4) and (4,1), from k = 1, 6, 11 and 12, and 9 elsewhere.
  // Those cells can carry 10 + 20 + 30 + 10 = 70 units and the other 30 cost 9 each, so the least
  // cost is 340.
  for (int k = 0; k < 16; ++k) degenerate.CT.push_back(k % 5 == 1 || k == 12 ? 1 : 9);
  TransportTask fractional{.M = 2, .N = 3, .A = {7, 8}, .B = {5, 5, 5}, .CT = {1.25, 0.5, 3, 2, 2.75, 0.125}};
  const struct {
    const char* name;
    TransportTask task;
  } kCases[] = {{"small", Small()},
                {"degenerate", degenerate},
                {"fractional costs", fractional},
                {"one by one", {.M = 1, .N = 1, .A = {9}, .B = {9}, .CT = {4}}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string text;
    {
      // The written problem goes out of scope with this block, so the checks below rest on the
      // text alone.
      const glpk::Messages quiet;
      const glpk::Problem p = TaskCostLp(c.task, "t");
      text = glpk::Write(p.get(), glpk::Format::CplexLp);
    }
    EXPECT_NE(text.find("Minimize"), std::string::npos);
    EXPECT_NE(text.find("Generals"), std::string::npos) << "the amounts are whole";
    const glpk::Messages quiet;
    std::string error;
    const glpk::Problem back = glpk::Read(text, glpk::Format::CplexLp, "t.lp", error);
    ASSERT_TRUE(back) << error;
    // One row for each source and consumer and one column for each cell: the small task gives 6
    // rows and 9 columns.
    EXPECT_EQ(glp_get_num_rows(back.get()), c.task.M + c.task.N);
    EXPECT_EQ(glp_get_num_cols(back.get()), c.task.M * c.task.N);
    glp_iocp parm;
    glp_init_iocp(&parm);
    // Without the presolver glp_intopt needs an optimal basis of the relaxed problem, which a
    // problem just read does not have.
    parm.presolve = GLP_ON;
    ASSERT_EQ(glp_intopt(back.get(), &parm), 0);
    ASSERT_EQ(glp_mip_status(back.get()), GLP_OPT);
    EXPECT_NEAR(glp_mip_obj_val(back.get()), SolverCost(c.task), 1e-9);
  }
}

TEST(TransportCostLp, KeepsAnAwkwardNameOutOfTheProblem) {
  const glpk::Messages quiet;
  // The name contains *\, which ends a comment in GLPK's CPLEX LP text, and a line break; the
  // problem is expected to stay unnamed rather than carry an altered name.
  const glpk::Problem p = TaskCostLp(Small(), "bad*\\name\n");
  EXPECT_EQ(glp_get_prob_name(p.get()), nullptr);
  // The temporary problem lives until the comparison is done; keeping the returned pointer in a
  // variable would leave it dangling.
  EXPECT_STREQ(glp_get_prob_name(TaskCostLp(Small(), "задача").get()), "задача");
}

// A task GLPK does not take (no sources and no consumers: a problem of no rows) used
// to end the process inside GLPK; now it is glpk::Fault with GLPK's reason, and GLPK
// makes and writes the next task's problem as before.
TEST(TransportCostLp, AFaultInsideGlpkIsAnExceptionAndGlpkWorksAfterIt) {
  const glpk::Messages quiet;
  // Taken before the fault, to be compared afterwards: a different number shows that GLPK's
  // environment was replaced.
  const unsigned long environment = glpk::Environment();
  try {
    const glpk::Problem p = TaskCostLp(TransportTask{}, "t");
    ADD_FAILURE() << "no fault";
  } catch (const glpk::Fault& fault) {
    // Only the beginning of the message is fixed, up to the name of the GLPK routine; the rest may
    // vary.
    EXPECT_EQ(std::string(fault.what()).rfind("внутренняя ошибка GLPK (glp_add_rows", 0), 0u) << fault.what();
  }
  EXPECT_NE(glpk::Environment(), environment);
  const glpk::Problem p = TaskCostLp(Small(), "t");
  EXPECT_EQ(glp_get_num_cols(p.get()), Small().M * Small().N);
  EXPECT_NE(glpk::Write(p.get(), glpk::Format::CplexLp).find("Generals"), std::string::npos);
}

}  // namespace
}  // namespace transport
