// planika solve: the standalone edition's directive 3 from the command line, against
// the same task solved through the dialogue.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/batch_compare.h"
#include "testing/file_helpers.h"

namespace {

using testsupport::Crlf;

class SolvePlanika : public testsupport::DialogueAndBatch {
 protected:
  SolvePlanika() : DialogueAndBatch("planika") {}
};

// A source gives the row, column and integer counts, then the numbers of any integer columns, then
// entries of row, column and value. Column 0 is the right side, and the row after the last
// constraint is the objective with its signs reversed: in the first case "1 0 4" is the 4 and "2 2
// -2" stands for +2x2.
TEST_F(SolvePlanika, WritesTheDialoguesFilesAndPrintsItsOutcome) {
  const struct {
    const char* name;
    std::string source;
    int status;
    std::vector<std::string> lines;
  } kCases[] = {
      // max x1 + 2x2 with x1 + x2 = 4.
      {"continuous_optimum",
       Crlf({"1", "2", "0", "1 0 4", "1 1 1", "2 1 -1", "1 2 1", "2 2 -2"}),
       0,
       {"Решение задачи закончено.", "Результаты решения записаны в файл \"eq.rez\"."}},
      // max x1 with 2x1 + x2 = 3, x1 integer: x1 = 1, x2 = 1.
      {"integer_optimum",
       Crlf({"1", "2", "1", "1", "1 0 3", "1 1 2", "2 1 -1", "1 2 1"}),
       0,
       {"Решение задачи закончено.", "Количество исполненных итераций - 2.", "Максимальное количество ограничений - 2.",
        "Результаты решения записаны в файл \"eq.rez\"."}},
      // x1 = 1 and x1 = 2.
      {"infeasible",
       Crlf({"2", "1", "0", "1 0 1", "2 0 2", "1 1 1", "2 1 1", "3 1 -1"}),
       1,
       {"Задача решения не имеет - условия противоречивы.", "Результаты решения записаны в файл \"eq.rez\"."}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The cases share the name eq, so results of one must not remain for the next.
    Fresh();
    Give("eq.isx", c.source);
    // Enter separates the answers: 3 picks the directive, eq names the task, 0 leaves. The
    // dialogue ends with 0 even for the infeasible task, where the batch run gives 1.
    const testsupport::PipedRun d = Dialogue("\r3\req\r\r0\r");
    ASSERT_TRUE(d.exit.exited);
    EXPECT_EQ(d.exit.status, 0);
    const testsupport::CommandRun b = Batch({"solve", "eq"});
    ASSERT_TRUE(b.exit.exited);
    EXPECT_EQ(b.exit.status, c.status);
    EXPECT_EQ(testsupport::SplitLines(b.out), c.lines);
    EXPECT_EQ(b.err, "");
    EXPECT_TRUE(SameFiles());
  }
}

TEST_F(SolvePlanika, TheEditionsOwnLimitIsRefused) {
  // The source stops after its header, so the size must be refused before the missing rows are
  // noticed.
  Give("big.isx", Crlf({"69", "1", "0"}));
  const testsupport::CommandRun b = Batch({"solve", "big"});
  EXPECT_EQ(b.exit.status, 2);
  EXPECT_EQ(b.err, "planika: Ограничений в задаче 69, а решаться могут задачи не более чем с 68!\n");
  EXPECT_EQ(testsupport::ListDir(batchDir_), std::vector<std::string>{"big.isx"});
}

}  // namespace
