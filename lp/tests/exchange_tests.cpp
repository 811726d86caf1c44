// The LP problem in the standard formats, on text: each conversion of a file's
// problem into the program's form (source data and the table of changes), each
// refusal, and export followed by import giving back the same source data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lp/exchange.h"
#include "platform/files/files.h"

namespace {

using lp::Edition;

// A line of the table of changes: the name in a column of `width` characters.
std::string Cells(const std::string& name, const std::string& rest, int width = 13) {
  // The default width of 13 leaves two blanks after the 11-letter heading "Ограничение";
  // Cells("x", "x1") is x, twelve blanks and x1. A case must use the same width as the table,
  // because the tests compare whole lines.
  return files::PadRight(name, width) + rest;
}

// A fixed-MPS line: the fields in their columns (2, 5, 15, 25, 40, 50).
std::string Fixed(const std::string& f1, const std::string& f2, const std::string& f3 = "", const std::string& f4 = "",
                  const std::string& f5 = "", const std::string& f6 = "") {
  // 61 blanks are the whole fixed record: the sixth field starts in column 50 and its 12
  // characters end in column 61.
  std::string s(61, ' ');
  // Columns count from 1 and string positions from 0, hence the minus 1. The field replaces as
  // many blanks as it has characters, so the fields after it keep their columns; an empty field
  // changes nothing. A field longer than its place would run into the next one and be partly
  // overwritten by it.
  auto put = [&](size_t col, const std::string& f) { s.replace(col - 1, f.size(), f); };
  put(2, f1);
  put(5, f2);
  put(15, f3);
  put(25, f4);
  put(40, f5);
  put(50, f6);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // The blanks after the last field in use are gone by now, so empty trailing fields leave no
  // trace: Fixed("PL", "BND", "X") ends right after the X in column 15.
  return s + "\n";
}

// One conversion: a problem as text on the input side, and on the output side the two things the
// import makes of it, both compared line for line.
struct ImportCase {
  const char* name;
  // The edition decides the form of the rows: the suite holds "<=" and ">=" rows and splits an
  // equation into one of each, while the equation edition holds only equations and adds a slack or
  // surplus column to an inequality.
  Edition ed;
  // No such file is opened: the text is passed beside the name, and the name's ending chooses
  // between the LP and the MPS reader.
  const char* fileName;
  std::string text;
  // The suite's file starts with the counts of "<=" rows, ">=" rows, columns and integer columns;
  // the equation edition's has a single count of rows. The numbers of the integer columns follow,
  // then "row column value" entries column by column, zeros left out. Column 0 is the right-hand
  // side. The row after the last constraint is the linear form with its signs turned, so
  // maximising x is stored as -1, but its constant in column 0 keeps its sign.
  std::vector<std::string> source;  // the lines of the source-data file
  // The order is fixed: the linear form, its constant, a heading with one line per variable, then
  // a heading with one line per constraint. A constraint's line names the rows it became, and
  // these can be out of the file's order because "<=" rows are numbered before ">=" rows.
  std::vector<std::string> report;  // the table of changes
};

// The cases go from single steps (direction, equations, ranges, bounds, signs) to mixtures of
// them. The expected numbers are worked out by hand from the text, so a change in the order of
// rows or columns shows here as well as a wrong value.
TEST(LPImport, TurnsTheFilesProblemIntoTheProgramsForm) {
  // A worked case: minimising x + 2y becomes maximising L = -x - 2y, and the linear form's row,
  // which holds the opposite signs, again shows 1 and 2. With x + y >= 1 as the only constraint
  // that row is number 2, giving the entries "2 1" and "2 2".
  const ImportCase kCases[] = {
      {"minimisation_turned_round",
       Edition::Suite,
       "t.lp",
       "Minimize\n cost: x + 2 y\nSubject To\n c1: x + y >= 1\nEnd\n",
       {"0", "1", "2", "0", "1 0  1.0000000000E+00", "1 1  1.0000000000E+00", "2 1  1.0000000000E+00",
        "1 2  1.0000000000E+00", "2 2  2.0000000000E+00"},
       {"Линейная форма: L = -cost (минимизация cost заменена максимизацией L).", "Постоянная линейной формы: 0",
        Cells("Переменная", "В задаче"), Cells("x", "x1"), Cells("y", "x2"), Cells("Ограничение", "В задаче"),
        Cells("c1", "r1 >=")}},
      {"equation_split_into_two_rows",
       Edition::Suite,
       "t.lp",
       "Maximize\n f: x\nSubject To\n e: x + y = 3\nEnd\n",
       {"1", "1", "2", "0", "1 0  3.0000000000E+00", "2 0  3.0000000000E+00", "1 1  1.0000000000E+00",
        "2 1  1.0000000000E+00", "3 1 -1.0000000000E+00", "1 2  1.0000000000E+00", "2 2  1.0000000000E+00"},
       {"Линейная форма: L = f (максимизация).", "Постоянная линейной формы: 0", Cells("Переменная", "В задаче"),
        Cells("x", "x1"), Cells("y", "x2"), Cells("Ограничение", "В задаче"), Cells("e", "r1 <=, r2 >=")}},
      {"equation_kept_in_the_equation_edition",
       Edition::Planika,
       "t.lp",
       "Maximize\n f: x\nSubject To\n e: x + y = 3\nEnd\n",
       {"1", "2", "0", "1 0  3.0000000000E+00", "1 1  1.0000000000E+00", "2 1 -1.0000000000E+00",
        "1 2  1.0000000000E+00"},
       {"Линейная форма: L = f (максимизация).", "Постоянная линейной формы: 0", Cells("Переменная", "В задаче"),
        Cells("x", "x1"), Cells("y", "x2"), Cells("Ограничение", "В задаче"), Cells("e", "r1 =")}},
      {"inequalities_get_slack_and_surplus_columns_in_the_equation_edition",
       Edition::Planika,
       "t.lp",
       "Maximize\n f: x\nSubject To\n c1: x + y <= 4\n c2: x - y >= 1\nEnd\n",
       {"2", "4", "0", "1 0  4.0000000000E+00", "2 0  1.0000000000E+00", "1 1  1.0000000000E+00",
        "2 1  1.0000000000E+00", "3 1 -1.0000000000E+00", "1 2  1.0000000000E+00", "2 2 -1.0000000000E+00",
        "1 3  1.0000000000E+00", "2 4 -1.0000000000E+00"},
       {"Линейная форма: L = f (максимизация).", "Постоянная линейной формы: 0", Cells("Переменная", "В задаче"),
        Cells("x", "x1"), Cells("y", "x2"), Cells("Ограничение", "В задаче"), Cells("c1", "r1 = (+x3)"),
        Cells("c2", "r2 = (-x4)")}},
      // A ">=" row of range 4: 1 <= x + y <= 5; the objective of an MPS file is
      // minimised.
      {"range_row_split",
       Edition::Suite,
       "t.mps",
       "NAME R\nROWS\n N f\n G c\nCOLUMNS\n x f 1 c 1\n y c 1\nRHS\n rhs c 1\n"
       "RANGES\n rng c 4\nENDATA\n",
       {"1", "1", "2", "0", "1 0  5.0000000000E+00", "2 0  1.0000000000E+00", "1 1  1.0000000000E+00",
        "2 1  1.0000000000E+00", "3 1  1.0000000000E+00", "1 2  1.0000000000E+00", "2 2  1.0000000000E+00"},
       {"Линейная форма: L = -f (минимизация f заменена максимизацией L).", "Постоянная линейной формы: 0",
        Cells("Переменная", "В задаче"), Cells("x", "x1"), Cells("y", "x2"), Cells("Ограничение", "В задаче"),
        Cells("c", "r1 <=, r2 >=")}},
      // a = x1 + 2, b = 5 - x2, c = x3 + 1 with x3 <= 3, d = x4 - x5, e = x6 + 3
      // with x6 <= 0: the row's right-hand side 20 - 11, L's constant 11.
      {"each_kind_of_bound",
       Edition::Suite,
       "t.lp",
       "Maximize\n f: a + b + c + d + e\nSubject To\n c1: a + b + c + d + e <= 20\n"
       "Bounds\n a >= 2\n -inf <= b <= 5\n 1 <= c <= 4\n d free\n e = 3\nEnd\n",
       {"3",
        "0",
        "6",
        "0",
        "1 0  9.0000000000E+00",
        "2 0  3.0000000000E+00",
        "4 0  1.1000000000E+01",
        "1 1  1.0000000000E+00",
        "4 1 -1.0000000000E+00",
        "1 2 -1.0000000000E+00",
        "4 2  1.0000000000E+00",
        "1 3  1.0000000000E+00",
        "2 3  1.0000000000E+00",
        "4 3 -1.0000000000E+00",
        "1 4  1.0000000000E+00",
        "4 4 -1.0000000000E+00",
        "1 5 -1.0000000000E+00",
        "4 5  1.0000000000E+00",
        "1 6  1.0000000000E+00",
        "3 6  1.0000000000E+00",
        "4 6 -1.0000000000E+00"},
       {"Линейная форма: L = f (максимизация).", "Постоянная линейной формы: 11 (записана в файл).",
        Cells("Переменная", "В задаче"), Cells("a", "x1 + 2"), Cells("b", "5 - x2"),
        Cells("c", "x3 + 1, граница x3 <= 3: r2 <="), Cells("d", "x4 - x5"),
        Cells("e", "x6 + 3, граница x6 <= 0: r3 <="), Cells("Ограничение", "В задаче"), Cells("c1", "r1 <=")}},
      {"bound_rows_of_the_equation_edition_get_slack_columns",
       Edition::Planika,
       "t.lp",
       "Maximize\n f: a\nSubject To\n c1: a + b = 4\nBounds\n a <= 3\nEnd\n",
       {"2", "3", "0", "1 0  4.0000000000E+00", "2 0  3.0000000000E+00", "1 1  1.0000000000E+00",
        "2 1  1.0000000000E+00", "3 1 -1.0000000000E+00", "1 2  1.0000000000E+00", "2 3  1.0000000000E+00"},
       {"Линейная форма: L = f (максимизация).", "Постоянная линейной формы: 0", Cells("Переменная", "В задаче"),
        Cells("a", "x1, граница x1 <= 3: r2 = (+x3)"), Cells("b", "x2"), Cells("Ограничение", "В задаче"),
        Cells("c1", "r1 =")}},
      // x - y <= -2 becomes -x + y >= 2, x + y >= -1 becomes -x - y <= 1.
      {"negative_right_hand_sides_turned_round",
       Edition::Suite,
       "t.lp",
       "Maximize\n f: x + y\nSubject To\n c1: x - y <= -2\n c2: x + y >= -1\nEnd\n",
       {"1", "1", "2", "0", "1 0  1.0000000000E+00", "2 0  2.0000000000E+00", "1 1 -1.0000000000E+00",
        "2 1 -1.0000000000E+00", "3 1 -1.0000000000E+00", "1 2 -1.0000000000E+00", "2 2  1.0000000000E+00",
        "3 2 -1.0000000000E+00"},
       {"Линейная форма: L = f (максимизация).", "Постоянная линейной формы: 0", Cells("Переменная", "В задаче"),
        Cells("x", "x1"), Cells("y", "x2"), Cells("Ограничение", "В задаче"), Cells("c1", "r2 >= (умножено на -1)"),
        Cells("c2", "r1 <= (умножено на -1)")}},
      {"negative_right_hand_side_of_an_equation",
       Edition::Planika,
       "t.lp",
       "Maximize\n f: x\nSubject To\n e: x - y = -2\nEnd\n",
       {"1", "2", "0", "1 0  2.0000000000E+00", "1 1 -1.0000000000E+00", "2 1 -1.0000000000E+00",
        "1 2  1.0000000000E+00"},
       {"Линейная форма: L = f (максимизация).", "Постоянная линейной формы: 0", Cells("Переменная", "В задаче"),
        Cells("x", "x1"), Cells("y", "x2"), Cells("Ограничение", "В задаче"), Cells("e", "r1 = (умножено на -1)")}},
      // A binary x gets its bound row; y = x2 - 3 stays integer after its whole
      // shift; a free integer z is two integer columns. L's constant -3 cannot be
      // written (right-hand sides are not negative).
      {"integer_marks_kept_through_shifts_and_splits",
       Edition::Suite,
       "t.lp",
       "Maximize\n f: x + y + z\nSubject To\n c1: x + y + z <= 7\nBounds\n -3 <= y <= 4\n z free\n"
       "General\n y z\nBinary\n x\nEnd\n",
       {"3",
        "0",
        "4",
        "4",
        "1",
        "2",
        "3",
        "4",
        "1 0  1.0000000000E+01",
        "2 0  1.0000000000E+00",
        "3 0  7.0000000000E+00",
        "1 1  1.0000000000E+00",
        "2 1  1.0000000000E+00",
        "4 1 -1.0000000000E+00",
        "1 2  1.0000000000E+00",
        "3 2  1.0000000000E+00",
        "4 2 -1.0000000000E+00",
        "1 3  1.0000000000E+00",
        "4 3 -1.0000000000E+00",
        "1 4 -1.0000000000E+00",
        "4 4  1.0000000000E+00"},
       {"Линейная форма: L = f (максимизация).",
        "Постоянная линейной формы: -3 (в файл не записана: прибавьте ее к L решения).",
        Cells("Переменная", "В задаче"), Cells("x", "x1, граница x1 <= 1: r2 <=, целая"),
        Cells("y", "x2 - 3, граница x2 <= 7: r3 <=, целая"), Cells("z", "x3 - x4, целая"),
        Cells("Ограничение", "В задаче"), Cells("c1", "r1 <=")}},
      // The objective row's right-hand side is its constant: min 2x - 4 is max L =
      // -2x + 4, whose constant 4 the source data keeps.
      {"objective_constant_of_the_file_kept",
       Edition::Suite,
       "t.mps",
       "NAME C\nROWS\n N obj\n L c\nCOLUMNS\n x obj 2 c 1\nRHS\n rhs obj -4 c 6\nENDATA\n",
       {"1", "0", "1", "0", "1 0  6.0000000000E+00", "2 0  4.0000000000E+00", "1 1  1.0000000000E+00",
        "2 1  2.0000000000E+00"},
       {"Линейная форма: L = -obj (минимизация obj заменена максимизацией L).",
        "Постоянная линейной формы: 4 (записана в файл).", Cells("Переменная", "В задаче"), Cells("x", "x1"),
        Cells("Ограничение", "В задаче"), Cells("c", "r1 <=")}},
      // The integer marks of MPS; a row name with a blank is read as fixed MPS
      // (whose names lose their blanks); min -X is max X.
      {"fixed_mps_with_integer_markers",
       Edition::Suite,
       "T.MPS",
       "NAME          FIX\n"
       "ROWS\n" +
           Fixed("N", "OBJ") + Fixed("L", "MY ROW") + "COLUMNS\n" + Fixed("", "M1", "'MARKER'", "", "'INTORG'") +
           Fixed("", "X", "OBJ", "-1.0", "MY ROW", "2.0") + Fixed("", "M2", "'MARKER'", "", "'INTEND'") + "RHS\n" +
           Fixed("", "RHS", "MY ROW", "5.0") + "BOUNDS\n" + Fixed("PL", "BND", "X") + "ENDATA\n",
       {"1", "0", "1", "1", "1", "1 0  5.0000000000E+00", "1 1  2.0000000000E+00", "2 1 -1.0000000000E+00"},
       {"Линейная форма: L = -OBJ (минимизация OBJ заменена максимизацией L).", "Постоянная линейной формы: 0",
        Cells("Переменная", "В задаче"), Cells("X", "x1, целая"), Cells("Ограничение", "В задаче"),
        Cells("MYROW", "r1 <=")}},
  };
  for (const ImportCase& c : kCases) {
    // The cases share the assertions below, so the trace is what tells which case a failure
    // belongs to.
    SCOPED_TRACE(c.name);
    const lp::ImportResult r = lp::ImportText(c.text, c.fileName, c.ed);
    // A refusal ends the whole test and the remaining cases do not run; comparing with the empty
    // string, not just testing for it, prints the refusal's text in the failure.
    ASSERT_EQ(r.refusal, "");
    // The problem is compared as the lines of its file, so this covers the counts, the integer
    // marks, the order of entries and the number format at once.
    EXPECT_EQ(lp::SourceLines(r.problem, c.ed), c.source);
    EXPECT_EQ(r.report, c.report);
  }
}

// An upper bound a row of the file already implies (a "<=" or "=" row, b >= 0, no
// negative coefficient, a > 0 at the column and b / a <= u) makes no row of its
// own; any other makes one. In the table of changes the bound says where it is.
TEST(LPImport, AnUpperBoundImpliedByARowMakesNoRow) {
  // The number of rows shows whether a bound made one. In 4x + y <= 2 the row alone holds x to 2 /
  // 4 = 0.5, under the bound 1, and one row remains; x + y <= 3 lets x reach 3, so the bound 1
  // needs a second row.
  const struct {
    const char* name;
    Edition ed;
    const char* text;
    // An equation counts twice in the suite. The 2 expected for 2x + y = 1 there is the pair of
    // rows alone, whereas in the inequality cases a 2 means that the bound has its own row.
    int rows;                        // after the conversion
    // The table shows a bound to 11 digits, so 0.3333333333333333 appears as 0.33333333333
    // although the test for an implied bound uses the finer value.
    std::vector<std::string> lines;  // the table's lines of the variables
  } kCases[] = {
      {"implied_by_a_row_at_most_one",
       Edition::Suite,
       "Maximize\n f: x + y\nSubject To\n c: x + y <= 1\nBinary\n x\n y\nEnd\n",
       1,
       {Cells("x", "x1, граница x1 <= 1 следует из r1, целая"),
        Cells("y", "x2, граница x2 <= 1 следует из r1, целая")}},
      {"b_over_a_below_the_bound",
       Edition::Suite,
       "Maximize\n f: x\nSubject To\n c: 4 x + y <= 2\nBounds\n x <= 1\nEnd\n",
       1,
       {Cells("x", "x1, граница x1 <= 1 следует из r1"), Cells("y", "x2")}},
      {"b_over_a_above_the_bound",
       Edition::Suite,
       "Maximize\n f: x\nSubject To\n c: x + y <= 3\nBounds\n x <= 1\nEnd\n",
       2,
       {Cells("x", "x1, граница x1 <= 1: r2 <="), Cells("y", "x2")}},
      // 1 / 3 is a little above the double nearest it: dividing in doubles would
      // call the bound implied.
      {"b_over_a_above_the_bound_by_less_than_rounding",
       Edition::Suite,
       "Maximize\n f: x\nSubject To\n c: 3 x <= 1\nBounds\n x <= 0.3333333333333333\nEnd\n",
       2,
       {Cells("x", "x1, граница x1 <= 0.33333333333: r2 <=")}},
      {"a_negative_coefficient_in_the_row",
       Edition::Suite,
       "Maximize\n f: x\nSubject To\n c: x - y <= 1\nBounds\n x <= 1\nEnd\n",
       2,
       {Cells("x", "x1, граница x1 <= 1: r2 <="), Cells("y", "x2")}},
      {"a_greater_or_equal_row",
       Edition::Suite,
       "Maximize\n f: x\nSubject To\n c: x + y >= 1\nBounds\n x <= 1\nEnd\n",
       2,
       {Cells("x", "x1, граница x1 <= 1: r1 <="), Cells("y", "x2")}},
      // -x - y >= -1 is x + y <= 1 turned round.
      {"a_row_turned_round",
       Edition::Suite,
       "Maximize\n f: x\nSubject To\n c: -x - y >= -1\nBounds\n x <= 1\nEnd\n",
       1,
       {Cells("x", "x1, граница x1 <= 1 следует из r1"), Cells("y", "x2")}},
      // An equation is a pair of rows in the suite: its "<=" one implies the bound.
      {"an_equation_in_the_suite",
       Edition::Suite,
       "Maximize\n f: x\nSubject To\n e: 2 x + y = 1\nBounds\n x <= 1\nEnd\n",
       2,
       {Cells("x", "x1, граница x1 <= 1 следует из r1"), Cells("y", "x2")}},
      {"an_equation_in_the_equation_edition",
       Edition::Planika,
       "Maximize\n f: x\nSubject To\n e: 2 x + y = 1\nBounds\n x <= 1\nEnd\n",
       1,
       {Cells("x", "x1, граница x1 <= 1 следует из r1"), Cells("y", "x2")}},
      // A shifted column: 1 <= x <= 2 is x1 + 1 <= 2, the row x1 + y <= 1.
      {"a_shifted_column",
       Edition::Suite,
       "Maximize\n f: x\nSubject To\n c: x + y <= 2\nBounds\n 1 <= x <= 2\nEnd\n",
       1,
       {Cells("x", "x1 + 1, граница x1 <= 1 следует из r1"), Cells("y", "x2")}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const lp::ImportResult r = lp::ImportText(c.text, "t.lp", c.ed);
    ASSERT_EQ(r.refusal, "");
    // M() counts all rows, "<=" and ">=" together, so a bound row is noticed whichever group it
    // lands in.
    EXPECT_EQ(r.problem.counts.M(), c.rows);
    // Three lines come before the variables: the linear form, its constant and the heading. This
    // check has to stay ahead of the next one, whose iterators would run past the end of a shorter
    // report.
    ASSERT_GE(r.report.size(), 3 + c.lines.size());
    // Only the variables' lines are cut out and compared; the headings and the constraints' lines
    // are the business of the conversion test above.
    EXPECT_EQ(std::vector<std::string>(r.report.begin() + 3, r.report.begin() + 3 + c.lines.size()), c.lines);
  }
}

// n x n assignments with 0/1 variables: 2n rows "<= 1" imply every bound, so the
// problem of 8 fits where its 64 bound rows would not.
TEST(LPImport, AnAssignmentModelKeepsOnlyItsOwnRows) {
  // With 8 the model has 16 rows of its own. Bound rows for its 64 variables would make 80, over
  // the 73 the suite can take, so the import succeeds only if the bounds are found to be implied.
  const int n = 8;
  std::string text = "Maximize\n f:";
  // The remainder plus 1 keeps each coefficient between 1 and 10, never 0, so that every variable
  // occurs in the linear form: x1_1 gets 10 % 10 + 1 = 1 and x1_2 gets 13 % 10 + 1 = 4.
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j)
      text += " + " + std::to_string((i * 7 + j * 3) % 10 + 1) + " x" + std::to_string(i) + "_" + std::to_string(j);
  text += "\nSubject To\n";
  // Rows a1 to a8 each sum the variables with one first index. With coefficients of 1 and a
  // right-hand side of 1, b / a is 1, which equals the upper bound of a binary variable and so
  // implies it.
  for (int i = 1; i <= n; ++i) {
    text += " a" + std::to_string(i) + ":";
    for (int j = 1; j <= n; ++j) text += " + x" + std::to_string(i) + "_" + std::to_string(j);
    text += " <= 1\n";
  }
  // Rows b1 to b8 run over the other index, so each variable lies in two rows and either of them
  // would be enough to imply its bound.
  for (int j = 1; j <= n; ++j) {
    text += " b" + std::to_string(j) + ":";
    for (int i = 1; i <= n; ++i) text += " + x" + std::to_string(i) + "_" + std::to_string(j);
    text += " <= 1\n";
  }
  // Declaring the variables binary is what gives them both the upper bound of 1 and the integer
  // mark; the text has no Bounds section.
  text += "Binary\n";
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) text += " x" + std::to_string(i) + "_" + std::to_string(j) + "\n";
  text += "End\n";
  const lp::ImportResult r = lp::ImportText(text, "assign.lp", Edition::Suite);
  ASSERT_EQ(r.refusal, "");
  // 16 rows: a single bound row too many would show here even though the problem still fitted.
  EXPECT_EQ(r.problem.counts.M(), 2 * n);
  EXPECT_EQ(r.problem.counts.N, n * n);
  // Dropping the bound rows must not drop the integer marks: all 64 columns still carry one.
  EXPECT_EQ(r.problem.counts.NI, n * n);
}

// A linear form of zeros asks for any point of the rows, as the solve takes it.
TEST(LPImport, AFeasibilityProblemIsTaken) {
  // The coefficient 0 is written out because the linear form has to name something; y occurs only
  // in the constraint and still becomes the second column.
  const lp::ImportResult r =
      lp::ImportText("Maximize\n f: 0 x\nSubject To\n c: x + y <= 3\nEnd\n", "t.lp", Edition::Suite);
  ASSERT_EQ(r.refusal, "");
  // The linear form would be row 2, and since zeros are not written no entry with row 2 appears at
  // all.
  EXPECT_EQ(lp::SourceLines(r.problem, Edition::Suite),
            (std::vector<std::string>{"1", "0", "2", "0", "1 0  3.0000000000E+00", "1 1  1.0000000000E+00",
                                      "1 2  1.0000000000E+00"}));
  EXPECT_EQ(r.report.front(), "Линейная форма: L = f (максимизация).");
}

// The largest problem each edition holds after the conversion is taken, one more
// row is refused.
TEST(LPImport, CapacityCountsTheRowsAfterTheConversion) {
  // The suite's limit is 73 rows, an odd number that pairs cannot reach: 36 equations make 72 rows
  // and fit, 37 make 74 and do not. In the equation edition each equation is one row, so 68 and 69
  // stand on both sides of the limit itself.
  const struct {
    Edition ed;
    // Counted as written in the text, before the conversion, which is why the same limit test
    // needs about half as many in the suite.
    int equations;  // in the suite two rows each
    bool fits;
  } kCases[] = {{Edition::Suite, 36, true},
                {Edition::Suite, 37, false},
                {Edition::Planika, 68, true},
                {Edition::Planika, 69, false}};
  for (const auto& c : kCases) {
    std::string text = "Maximize\n f: x\nSubject To\n";
    // The left-hand sides are all alike and the right-hand sides differ, so the equations
    // contradict each other. That does not matter here: the import converts and counts rows, and
    // solving is not part of it.
    for (int i = 1; i <= c.equations; ++i) text += " e" + std::to_string(i) + ": x + y = " + std::to_string(i) + "\n";
    text += "End\n";
    const lp::ImportResult r = lp::ImportText(text, "big.lp", c.ed);
    SCOPED_TRACE(text.substr(0, 0) + std::to_string(c.equations));
    if (c.fits) {
      EXPECT_EQ(r.refusal, "");
      // A problem that fits must also keep all its rows; an empty refusal alone would not show
      // that some had been dropped or merged.
      EXPECT_EQ(r.problem.counts.M(), c.ed == Edition::Suite ? 2 * c.equations : c.equations);
    } else {
      // The message gives the number of rows after the conversion, not the number in the file: 37
      // equations in the suite are reported as 74 against a limit of 73.
      const int rows = c.ed == Edition::Suite ? 2 * c.equations : c.equations;
      const int most = c.ed == Edition::Suite ? 73 : 68;
      EXPECT_EQ(r.refusal, "Ограничений в задаче после преобразования " + std::to_string(rows) +
                               ", а решаться могут задачи не более чем с " + std::to_string(most) + ".");
    }
  }
}

// A refusal has to lead the user to the place: a number standing in the file is reported with its
// line, a number made by the conversion with the constraint it belongs to. Putting x = x1 + 1e38
// into 10x <= 3 gives the right-hand side 3 - 1e39, which no line of the file contains, so the
// message names constraint c.
TEST(LPImport, RefusesWhatDoesNotFitNamingThePlace) {
  const struct {
    const char* name;
    const char* fileName;
    std::string text;
    // Normally the whole message. A text that ends with a blank is only the beginning of one, and
    // the loop below compares it as such.
    std::string refusal;
  } kCases[] = {
      {"fractional_shift_of_an_integer_variable", "t.lp",
       "Maximize\n f: x\nSubject To\n c: x <= 3\nBounds\n x >= 0.5\nGeneral\n x\nEnd\n",
       "Целочисленная переменная x имеет дробную границу 0.5: у целочисленных переменных границы должны быть "
       "целыми."},
      {"binary_with_a_fractional_bound", "t.lp",
       "Maximize\n f: b\nSubject To\n c: b + y <= 3\nBounds\n b <= 0.5\nBinary\n b\nEnd\n",
       "Целочисленная переменная b имеет дробную границу 0.5: у целочисленных переменных границы должны быть "
       "целыми."},
      {"mirrored_integer_with_a_fractional_upper_bound", "t.lp",
       "Maximize\n f: x\nSubject To\n c: x >= -3\nBounds\n -inf <= x <= 2.5\nGeneral\n x\nEnd\n",
       "Целочисленная переменная x имеет дробную границу 2.5: у целочисленных переменных границы должны быть "
       "целыми."},
      // A number of the file outside the data files' range is refused at its line;
      // one the conversion makes, at its row and column.
      {"coefficient_too_large", "t.lp", "Maximize\n f: x\nSubject To\n c: 1e39 x <= 3\nEnd\n",
       "Файл t.lp, строка 4: число 1e39 не может быть записано в файл исходных данных: числа в нем по модулю от "
       "2.9E-39 до 1.7E+38."},
      {"objective_coefficient_too_small", "t.lp", "Maximize\n f: 1e-40 x\nSubject To\n c: x <= 3\nEnd\n",
       "Файл t.lp, строка 2: число 1e-40 не может быть записано в файл исходных данных: числа в нем по модулю от "
       "2.9E-39 до 1.7E+38."},
      {"right_hand_side_of_mps_too_large", "t.mps",
       "NAME H\nROWS\n N obj\n L c1\n L c2\nCOLUMNS\n x obj 1 c1 1\n x c2 1\n"
       "* 1E+200 in a comment is passed over\nRHS\n rhs c1 4\n rhs c2 1E+200\nENDATA\n",
       "Файл t.mps, строка 12: число 1E+200 не может быть записано в файл исходных данных: числа в нем по модулю "
       "от 2.9E-39 до 1.7E+38."},
      {"bound_of_mps_too_small", "t.mps",
       "NAME H\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\nBOUNDS\n UP bnd x 1e-50\nENDATA\n",
       "Файл t.mps, строка 10: число 1e-50 не может быть записано в файл исходных данных: числа в нем по модулю "
       "от 2.9E-39 до 1.7E+38."},
      {"shift_overflows_a_right_hand_side", "t.lp",
       "Maximize\n f: x\nSubject To\n c: 10 x <= 3\nBounds\n x >= 1e38\nEnd\n",
       "Файл t.lp: число -1e+39 (правая часть ограничения c) не может быть записано в файл исходных данных: числа в "
       "нем по модулю от 2.9E-39 до 1.7E+38."},
      {"no_constraint", "t.mps", "NAME N\nROWS\n N obj\nCOLUMNS\n x obj 1\nRHS\nENDATA\n",
       "В задаче нет ни одного ограничения."},
      {"not_an_lp_file", "bad.lp", "Maximize\n f: x +\n", "Файл bad.lp не прочитан: bad.lp:2: "},
      {"not_an_mps_file", "bad.mps", "garbage\n",
       "Файл bad.mps не прочитан: bad.mps:1: invalid indicator record; в фиксированном формате MPS: bad.mps:1: "
       "invalid indicator record"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const lp::ImportResult r = lp::ImportText(c.text, c.fileName, Edition::Suite);
    // The LP syntax error ends in the reader's own wording, so only the part up to the place is
    // held fixed. Calling back() needs a non-empty string, so a case must always expect some text.
    if (c.refusal.back() == ' ')
      EXPECT_EQ(r.refusal.substr(0, c.refusal.size()), c.refusal) << r.refusal;
    else
      EXPECT_EQ(r.refusal, c.refusal);
  }
}

// The ending is the only thing looked at, and capital letters make no difference.
TEST(LPImport, TheFormatFollowsTheFilesName) {
  EXPECT_TRUE(lp::NamesLpFile("plan.lp"));
  EXPECT_TRUE(lp::NamesLpFile("PLAN.Lp"));
  EXPECT_FALSE(lp::NamesLpFile("plan.mps"));
  // The dot is part of the ending: letters "lp" at the end of a plain name do not make it an LP
  // file.
  EXPECT_FALSE(lp::NamesLpFile("planlp"));
  // A name shorter than the ending itself must give false and not read before its start.
  EXPECT_FALSE(lp::NamesLpFile("lp"));
}

// The source-data file read as the solve reads it and written back as primary
// input writes it.
lp::SourceProblem Source(const std::vector<std::string>& lines, Edition ed) {
  // Each line gets the CR LF end of a text file on Windows, the last one included.
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  // The reader works on the string, so the test needs no file on disk, yet the lines go through
  // the same reading as a real source file.
  files::TextReader in = files::TextReader::FromString(text, "task.isx");
  return lp::ReadSourceProblem(in, ed);
}

// Each case goes out and back in both formats. Where a format cannot hold the data, the test wants
// two things: the export says so, and the data really come back different.
TEST(LPExchange, ExportThenImportGivesTheSameSourceData) {
  const struct {
    const char* name;
    Edition ed;
    std::vector<std::string> lines;
    // Whether the way through each format returns exactly the same lines. The constant 2.5 is lost
    // in LP but kept in MPS; the 11-digit numbers are kept in LP but rounded in MPS.
    bool viaLp, viaMps;
  } kCases[] = {
      {"inequalities_with_integer_variables",
       Edition::Suite,
       {"2", "1", "3", "2", "1", "3", "1 0  4.0000000000E+00", "3 0  1.5000000000E+00", "1 1  1.0000000000E+00",
        "2 1 -2.5000000000E+00", "4 1 -3.0000000000E+00", "2 2  1.2345678000E-03", "3 2  7.0000000000E+00",
        "4 2  2.0000000000E+00", "1 3  1.0000000000E+00"},
       true,
       true},
      // CPLEX LP keeps no constant (GLPK writes it as a comment).
      {"constant_of_the_linear_form",
       Edition::Suite,
       {"1", "0", "1", "0", "1 0  4.0000000000E+00", "2 0  2.5000000000E+00", "1 1  1.0000000000E+00",
        "2 1 -3.0000000000E+00"},
       false,
       true},
      // MPS holds 12 characters a number.
      {"eleven_digits",
       Edition::Suite,
       {"1", "0", "1", "0", "1 0  4.1234567891E+00", "1 1  1.0000000000E+00", "2 1 -3.0987654321E-05"},
       true,
       false},
      // An empty row, an unused column.
      {"empty_row_and_unused_column",
       Edition::Suite,
       {"1", "2", "3", "0", "2 0  1.0000000000E+00", "3 0  2.0000000000E+00", "2 1  1.0000000000E+00",
        "3 1  1.0000000000E+00", "4 1 -1.0000000000E+00"},
       true,
       true},
      // x3 is in no objective: CPLEX LP meets it after x4.
      {"equations",
       Edition::Planika,
       {"2", "4", "2", "1", "4", "1 0  6.0000000000E+00", "2 0  4.0000000000E+00", "1 1  1.0000000000E+00",
        "2 1  1.0000000000E+00", "3 1 -5.0000000000E+00", "1 2  1.0000000000E+00", "3 2 -4.0000000000E+00",
        "1 3  1.0000000000E+00", "2 4 -1.0000000000E+00", "3 4  9.8765000000E+05"},
       true,
       true},
  };
  for (const auto& c : kCases) {
    for (const lp::ExchangeFormat f : {lp::ExchangeFormat::Lp, lp::ExchangeFormat::Mps}) {
      const bool mps = f == lp::ExchangeFormat::Mps;
      SCOPED_TRACE(std::string(c.name) + (mps ? " mps" : " lp"));
      const lp::SourceProblem src = Source(c.lines, c.ed);
      // The case's own lines must survive reading and writing first. Otherwise a difference found
      // after the import could come from the way the case is written and not from the exchange
      // format.
      ASSERT_EQ(lp::SourceLines(src, c.ed), c.lines);
      const lp::ExportResult out = lp::ExportText(src, c.ed, f, "task");
      // The name has to agree with the format of the export, since the import chooses its reader
      // by it.
      const lp::ImportResult back = lp::ImportText(out.text, mps ? "task.mps" : "task.lp", c.ed);
      ASSERT_EQ(back.refusal, "");
      // The MPS export is a minimisation of -L and the LP export a maximisation of L. The import
      // turns the former round again, so both give the same linear form and only this flag tells
      // them apart.
      EXPECT_EQ(back.minimised, mps);
      const bool exact = mps ? c.viaMps : c.viaLp;
      // What a format cannot carry is said.
      EXPECT_EQ(out.rounded || out.constantAsComment, !exact);
      if (exact) {
        EXPECT_EQ(lp::SourceLines(back.problem, c.ed), c.lines) << out.text;
      } else {
        // This keeps the two flags of the cases honest: if a format began to carry the data in
        // full, the case marked as inexact would fail here and have to be changed.
        EXPECT_NE(lp::SourceLines(back.problem, c.ed), c.lines) << out.text;
      }
    }
  }
}

TEST(LPExchange, ExportMarksIntegerVariablesAndTheDirection) {
  // One "<=" row, two columns, and column 2 integer. The entries -3 and -2 in row 2 are the linear
  // form with turned signs, that is L = 3 x1 + 2 x2.
  const lp::SourceProblem src = Source({"1", "0", "2", "1", "2", "1 0  4.0000000000E+00", "1 1  1.0000000000E+00",
                                        "2 1 -3.0000000000E+00", "1 2  1.0000000000E+00", "2 2 -2.0000000000E+00"},
                                       Edition::Suite);
  const std::string lpText = lp::ExportText(src, Edition::Suite, lp::ExchangeFormat::Lp, "task").text;
  // The LP text shows the linear form as a person would write it, with the stored signs turned
  // back and the direction given as Maximize.
  EXPECT_NE(lpText.find("Maximize\n L: + 3 x1 + 2 x2\n"), std::string::npos) << lpText;
  // The line after the section's name is x2, so the continuous x1 is not listed ahead of it.
  EXPECT_NE(lpText.find("Generals\n x2\n"), std::string::npos) << lpText;
  // Within a constraint the export puts the later column first. The order has no effect on the
  // problem, but this comparison depends on it.
  EXPECT_NE(lpText.find(" r1: + x2 + x1 <= 4\n"), std::string::npos) << lpText;
  const std::string mpsText = lp::ExportText(src, Edition::Suite, lp::ExchangeFormat::Mps, "task").text;
  // -L minimised: the objective row holds -3 and -2.
  EXPECT_NE(mpsText.find(" x1 R0000000 -3 r1 1\n"), std::string::npos) << mpsText;
  // The marker's line and the column's line are searched as one piece, which proves that the
  // integer group opens directly before x2.
  EXPECT_NE(mpsText.find("'MARKER' 'INTORG'\n x2 R0000000 -2 r1 1\n"), std::string::npos) << mpsText;
}

}  // namespace
