// sorvata2 solve lp: the dialogue's directive 3 from the command line. Each task is
// solved both ways in directories that start alike; the files left must be the same
// byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/batch_compare.h"
#include "testing/file_helpers.h"

namespace {

using testsupport::Crlf;

// Covers the batch solve from both ends. The first test runs the dialogue and the batch on the
// same source and compares the two directories. The other two run only the batch: one takes a
// snapshot of the directory and expects it back unchanged after a refusal, the other expects the
// usage text for arguments that do not parse.
class SolveLP : public testsupport::DialogueAndBatch {
 protected:
  SolveLP() : DialogueAndBatch("sorvata2") {}
  // Title screen, menu item 1, its title screen, directive 3 on `base`, the
  // outcome, out of the program and out of the suite.
  static std::string SolveKeys(const std::string& base) { return "\r1\r\r3\r" + base + "\r\r0\r0\r"; }
};

// Maximise 5x1 + 4x2, 6x1 + 4x2 <= 24, x1 + 2x2 <= 6 (the objective row typed with
// its sign turned round), with x1, x2 integer or not.
std::string Plan(bool integer) {
  // Four counts open the source: rows of kind <=, rows of kind >=, variables, integer variables.
  std::vector<std::string> lines = {"2", "0", "2", integer ? "2" : "0"};
  // The numbers of the integer variables follow only when their count is not zero, so count and
  // list must change together.
  if (integer) lines.insert(lines.end(), {"1", "2"});
  // Each line is row, column, value. Column 0 is the right-hand side and the row after the last
  // constraint is the objective: "1 0 24" bounds row 1 by 24, "3 1 -5" is the 5x1 to maximise. The
  // continuous optimum is (3, 1.5) with L=21, so the integer task needs cuts.
  lines.insert(lines.end(), {"1 0 24", "2 0 6", "1 1 6", "2 1 1", "3 1 -5", "1 2 4", "2 2 2", "3 2 -4"});
  return Crlf(lines);
}

TEST_F(SolveLP, WritesTheDialoguesFilesAndPrintsItsOutcome) {
  const struct {
    const char* name;
    std::string source;
    int status;
    std::vector<std::string> lines;
  } kCases[] = {
      {"integer_optimum_after_a_cut",
       Plan(true),
       0,
       {"Решение задачи закончено.", "Количество исполненных итераций - 5.", "Максимальное количество ограничений - 5.",
        "Результаты решения записаны в файл \"task.rez\"."}},
      {"continuous_optimum_leaves_an_older_log_alone",
       Plan(false),
       0,
       {"Решение задачи закончено.", "Результаты решения записаны в файл \"task.rez\"."}},
      // x1 <= 1 and x1 >= 2.
      {"infeasible",
       Crlf({"1", "1", "1", "0", "1 0 1", "2 0 2", "1 1 1", "2 1 1", "3 1 -1"}),
       1,
       {"Задача решения не имеет - условия противоречивы.", "Результаты решения записаны в файл \"task.rez\"."}},
      // max x1 + x2 with x1 - x2 >= 1, x1 and x2 integer.
      {"unbounded_integer",
       Crlf({"0", "1", "2", "2", "1", "2", "1 0 1", "1 1 1", "2 1 -1", "1 2 -1", "2 2 -1"}),
       1,
       {"Задача решения не имеет - линейная форма не ограничена.", "Количество исполненных итераций - 1.",
        "Максимальное количество ограничений - 1.", "Результаты решения записаны в файл \"task.rez\"."}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The cases share the name task, so a results file left by the case before could satisfy the
    // last check.
    Fresh();
    Give("task.isx", c.source);
    Give("iterativ.txt", "an older log\r\n");
    const testsupport::PipedRun d = Dialogue(SolveKeys("task"));
    ASSERT_TRUE(d.exit.exited);
    EXPECT_EQ(d.exit.status, 0);
    const testsupport::CommandRun b = Batch({"solve", "lp", "task"});
    ASSERT_TRUE(b.exit.exited);
    // The dialogue ends with 0 whatever the outcome; the batch run returns 1 when the task has no
    // solution, though it still writes the results.
    EXPECT_EQ(b.exit.status, c.status);
    EXPECT_EQ(testsupport::SplitLines(b.out), c.lines);
    EXPECT_EQ(b.err, "");
    EXPECT_TRUE(SameFiles());
    // Two directories that both lack the results would also compare equal, so the file itself is
    // looked at.
    EXPECT_NE(testsupport::ReadFile(batchDir_ / "task.REZ"), "");
  }
}

TEST_F(SolveLP, RefusalsLeaveTheDirectoryAsItWas) {
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;
  } kCases[] = {
      {"no_source_file", {"solve", "lp", "none"}, {}, "sorvata2: Файл \"none.isx\" не существует.\n"},
      {"malformed_counts",
       {"solve", "lp", "task"},
       {{"task.isx", Crlf({"1", "x"})}},
       "sorvata2: Файл \"task.isx\": нарушен формат данных (строка 2): ожидалось целое число, а не \"x\".\n"},
      {"a_work_file_in_the_way",
       {"solve", "lp", "task"},
       {{"task.isx", Plan(false)}, {"SIMPL.ISX", "the user's own\r\n"}},
       "sorvata2: Рабочий файл решения \"SIMPL.ISX\" уже есть в каталоге: переименуйте его!\n"},
      {"the_name_of_the_work_file",
       {"solve", "lp", "simpl"},
       {{"simpl.isx", Plan(false)}},
       "sorvata2: Имя \"simpl\" занято рабочим файлом решения \"SIMPL.ISX\"!\n"},
      {"too_many_rows",
       {"solve", "lp", "task"},
       {{"task.isx", Crlf({"30000", "0", "1", "0"})}},
       "sorvata2: Ограничений в задаче 30000, а решаться могут задачи не более чем с 73!\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    Fresh();
    for (const auto& [name, bytes] : c.files) Give(name, bytes);
    // Taken after the case's own files are in place, so they too must come through unchanged.
    const auto before = testsupport::FilesIn(batchDir_);
    const testsupport::CommandRun b = Batch(c.args);
    ASSERT_TRUE(b.exit.exited);
    EXPECT_EQ(b.exit.status, 2);
    EXPECT_EQ(b.out, "");
    EXPECT_EQ(b.err, c.message);
    EXPECT_EQ(testsupport::FilesIn(batchDir_), before);
  }
}

TEST_F(SolveLP, WrongArgumentsGiveTheUsage) {
  const std::vector<std::string> kCases[] = {
      {"solve", "lp"}, {"solve", "lp", "a", "b"}, {"solve", "lp", "a", "--fast"}, {"solve"}, {"solve", "simplex", "a"},
  };
  for (const auto& args : kCases) {
    const testsupport::CommandRun b = Batch(args);
    ASSERT_TRUE(b.exit.exited);
    EXPECT_EQ(b.exit.status, 2) << args.back();
    EXPECT_EQ(b.out, "");
    // Refused sources also give status 2; the usage text tells a wrong command line from them.
    // Only its heading is searched for, so other text may stand around it.
    EXPECT_NE(b.err.find("Использование:"), std::string::npos) << b.err;
    EXPECT_TRUE(testsupport::FilesIn(batchDir_).empty());
  }
}

}  // namespace
