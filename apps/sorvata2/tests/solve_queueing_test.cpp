// sorvata2 solve queueing BASE: the queueing program's evaluation with no screen.
// The files it leaves are the dialogue's for the same input, byte for byte; a
// refused evaluation removes the results file as the dialogue does; a file that
// cannot be read leaves the directory as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "testing/batch_compare.h"
#include "testing/file_helpers.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Crlf;
using testsupport::ReadFile;
using testsupport::SplitLines;

// Suite title, item 5, the program's title; directive 3 on q.isx; Enter after its
// outcome (or its refusal); 0 in the program and in the suite.
const char* const kEvaluateQ = "\r5\r\r3\rq\r\r0\r0\r";

const char* const kSolving = "Решается задача по исходным данным из  файла \"q.isx\".";
const char* const kNothingEvaluated =
    "sorvata2: Оценка характеристик системы массового обслуживания не производится.\n";
const char* const kTooLong = "sorvata2: Длина очереди требований будет очень велика или даже неограниченно расти.\n";

struct QueueCase {
  const char* name;
  std::vector<std::string> source;  // q.isx: type, LA, MU, CC, CZ
  bool olderResults;                // a q.rez there before the evaluation
  int status;
  std::string err;
  std::string typeLine;  // the results file's line of the type ("" when it is not written)
};

void PrintTo(const QueueCase& c, std::ostream* os) { *os << c.name; }

class SolveQueueing : public testsupport::DialogueAndBatch, public ::testing::WithParamInterface<QueueCase> {
 protected:
  SolveQueueing() : DialogueAndBatch("sorvata2") {}
};

TEST_P(SolveQueueing, WritesTheDialoguesFiles) {
  const QueueCase& c = GetParam();
  Give("q.isx", Crlf(c.source));
  if (c.olderResults) Give("q.rez", "older results\r\n");

  const testsupport::PipedRun d = Dialogue(kEvaluateQ);
  ASSERT_TRUE(d.exit.exited);
  ASSERT_EQ(d.exit.status, 0) << "the dialogue ran to its end";
  const testsupport::CommandRun b = Batch({"solve", "queueing", "q"});
  ASSERT_TRUE(b.exit.exited);

  EXPECT_EQ(b.exit.status, c.status);
  std::vector<std::string> out = {kSolving};
  if (c.status == 0) out.insert(out.end(), {"Задача решена.", "Результаты записаны в файл \"q.rez\"."});
  EXPECT_EQ(SplitLines(b.out), out);
  EXPECT_EQ(b.err, c.err);
  EXPECT_TRUE(SameFiles());
  if (c.typeLine.empty()) {
    EXPECT_FALSE(fs::exists(batchDir_ / "q.rez")) << "no results of that name are left";
  } else {
    const std::vector<std::string> rez = SplitLines(ReadFile(batchDir_ / "q.rez"));
    ASSERT_EQ(rez.size(), 37u);
    EXPECT_EQ(rez[2], "   Тип СМО: " + c.typeLine);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Queueing, SolveQueueing,
    ::testing::Values(
        QueueCase{"single_channel_waiting",
                  {"1", " 2.0000000000E+00", " 5.0000000000E+00", "1", "-1"},
                  false,
                  0,
                  "",
                  "одноканальная с ожиданием обслуживания"},
        QueueCase{"single_channel_losses_over_older_results",
                  {"2", " 2.0000000000E+00", " 3.0000000000E+00", "1", "5"},
                  true,
                  0,
                  "",
                  "одноканальная с потерями требований"},
        QueueCase{"many_channels_waiting",
                  {"3", " 2.4000000000E+00", " 1.0000000000E+00", "3", "-1"},
                  false,
                  0,
                  "",
                  "многоканальная с ожиданием обслуживания"},
        QueueCase{"many_channels_losses",
                  {"4", " 2.4000000000E+00", " 1.0000000000E+00", "3", "10"},
                  false,
                  0,
                  "",
                  "многоканальная с потерями требований"},
        QueueCase{"closed",
                  {"5", " 2.0000000000E-01", " 1.0000000000E+00", "2", "6"},
                  false,
                  0,
                  "",
                  "замкнутая с ограниченным входным потоком"},
        QueueCase{"single_channel_load_too_high",
                  {"1", " 5.0000000000E+00", " 5.0000000000E+00", "1", "-1"},
                  true,
                  1,
                  std::string("sorvata2: С точностью до  0.0001  параметр RO=LA/MU больше или равен 1.0 .\n"
                              "sorvata2: При этом  LA= 5.0000000000E+00  и  MU= 5.0000000000E+00 .\n") +
                      kTooLong + kNothingEvaluated,
                  ""},
        QueueCase{"two_channels_load_too_high",
                  {"3", " 4.0000000000E+00", " 2.0000000000E+00", "2", "-1"},
                  false,
                  1,
                  std::string("sorvata2: С точностью до  0.0001  параметр RO=LA/MU больше или равен CC.\n"
                              "sorvata2: При этом  LA= 4.0000000000E+00,  MU= 2.0000000000E+00  и  СС=2.\n") +
                      kTooLong + kNothingEvaluated,
                  ""}),
    [](const ::testing::TestParamInfo<QueueCase>& i) { return std::string(i.param.name); });

// A source file that cannot be read: status 2, the reason on standard error,
// nothing on standard output, no file touched (an older results file included).
class SolveQueueingRefusals : public testsupport::DialogueAndBatch {
 protected:
  SolveQueueingRefusals() : DialogueAndBatch("sorvata2") {}
};

TEST_F(SolveQueueingRefusals, UnreadableSourcesLeaveTheDirectoryAsItWas) {
  const std::string older = "older results\r\n";
  const struct {
    const char* name;
    std::string source;  // q.isx ("" for none)
    bool directory;      // q.isx a directory
    std::string err;
  } cases[] = {
      {"missing file", "", false, "sorvata2: Файл \"q.isx\" не существует.\n"},
      {"a directory", "", true, "sorvata2: Не удалось открыть файл \"q.isx\".\n"},
      {"not a number", Crlf({"1", "x"}), false,
       "sorvata2: Файл \"q.isx\": нарушен формат данных (строка 2): ожидалось число, а не \"x\".\n"},
      {"a rate below the range of the file's reals", Crlf({"2", " 2.0000000000E-99", " 1.0000000000E-99", "1", "50"}),
       false,
       "sorvata2: Файл \"q.isx\": нарушен формат данных (строка 2): число \"2.0000000000E-99\" вне допустимого "
       "диапазона (по модулю от 2.9E-39 до 1.7E+38).\n"},
      {"a type outside 1..5", Crlf({"7", " 1.0000000000E+00", " 1.0000000000E+00", "1", "-1"}), false,
       "sorvata2: Файл \"q.isx\": нарушен формат данных: недопустимые параметры СМО.\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(batchDir_)) fs::remove_all(e.path());
    testsupport::WriteFile(batchDir_ / "q.rez", older);
    if (!c.source.empty()) testsupport::WriteFile(batchDir_ / "q.isx", c.source);
    if (c.directory) fs::create_directory(batchDir_ / "q.isx");
    const auto before = testsupport::FilesIn(batchDir_);

    const testsupport::CommandRun b = Batch({"solve", "queueing", "q"});
    ASSERT_TRUE(b.exit.exited);
    EXPECT_EQ(b.exit.status, 2);
    EXPECT_EQ(b.out, "");
    EXPECT_EQ(b.err, c.err);
    EXPECT_EQ(testsupport::FilesIn(batchDir_), before);
  }
}

// A refused evaluation from the command line leaves a link by the results name,
// and the file it leads to, as they were.
TEST_F(SolveQueueingRefusals, ARefusedEvaluationLeavesALinkByTheResultsName) {
  const std::string mine = "my own file\r\n";
  testsupport::WriteFile(batchDir_ / "q.isx", Crlf({"1", " 5.0000000000E+00", " 5.0000000000E+00", "1", "-1"}));
  testsupport::WriteFile(batchDir_ / "mine.txt", mine);
  fs::create_symlink("mine.txt", batchDir_ / "q.rez");
  const testsupport::CommandRun b = Batch({"solve", "queueing", "q"});
  ASSERT_TRUE(b.exit.exited);
  EXPECT_EQ(b.exit.status, 1);
  EXPECT_TRUE(fs::is_symlink(batchDir_ / "q.rez"));
  EXPECT_EQ(fs::read_symlink(batchDir_ / "q.rez"), "mine.txt");
  EXPECT_EQ(ReadFile(batchDir_ / "mine.txt"), mine);
}

}  // namespace
