// sorvata2 solve transport BASE --criterion 1|2|3 against the transport program's
// directive 3 run with piped keys on the same files: the same results file byte for
// byte, no working file left, the screen's outcome lines on standard output; and
// the refusals, which leave the directory as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/batch_compare.h"
#include "testing/file_helpers.h"

namespace {

using testsupport::Crlf;

// A source-data file: M, N, A, B and CT in row order, one element a line.
std::string Task(const std::vector<int>& A, const std::vector<int>& B, const std::vector<std::string>& CT) {
  std::vector<std::string> lines = {std::to_string(A.size()), std::to_string(B.size())};
  for (int a : A) lines.push_back(std::to_string(a));
  for (int b : B) lines.push_back(std::to_string(b));
  lines.insert(lines.end(), CT.begin(), CT.end());
  return Crlf(lines);
}

// The 3 x 3 task of the program's examples.
std::string Small() { return Task({20, 30, 25}, {25, 30, 20}, {"3", "8", "5", "6", "2", "7", "4", "9", "1"}); }

// M_max x N_max with unequal resources and needs and costs that are not all whole.
std::string Largest() {
  std::vector<int> A, B;
  for (int i = 0; i < 20; ++i) A.push_back(21 + i % 5);
  for (int j = 0; j < 20; ++j) B.push_back(A[(j * 7) % 20]);  // the same amounts in another order
  std::vector<std::string> CT;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j) CT.push_back(std::to_string((i * 7 + j * 13) % 23 + 1) + ((i + j) % 4 ? "" : ".5"));
  return Task(A, B, CT);
}

// Every partial sum of A meets one of B, so the first plan has zero cells in its
// basis, and the cheap cells lie off the corner's path.
std::string Degenerate() {
  return Task({10, 20, 30, 40}, {10, 20, 30, 40},
              {"9", "1", "9", "9", "9", "9", "1", "9", "9", "9", "9", "1", "1", "9", "9", "9"});
}

// Wider than the chains' table, with a cost of 0 and costs above 99.
std::string Wide() {
  std::vector<int> A = {51, 51, 51}, B(17, 9);
  std::vector<std::string> CT;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 17; ++j) CT.push_back(std::to_string((i * 37 + j * 53) % 150));
  return Task(A, B, CT);
}

const char* const kOldResults = "older results\r\n";

class SolveTransport : public testsupport::DialogueAndBatch {
 protected:
  SolveTransport() : DialogueAndBatch("sorvata2") {}

  // Into the transport program, directive 3 on t.isx, ..., out of the program and
  // the suite.
  static std::string DirectiveKeys(const std::string& answers) { return "\r2\r\r3\rt\r" + answers + "0\r0\r"; }
  static std::vector<std::string> Args(const std::string& criterion) {
    return {"solve", "transport", "t", "--criterion", criterion};
  }
};

TEST_F(SolveTransport, EachCriterionWritesTheDialoguesResults) {
  const std::string done = "Задача решена.\nРезультаты записаны в файл \"t.rez\".\n";
  const struct {
    const char* criterion;
    const char* answers;  // after the criterion: the requirement, the confirmation, the two Enters
    std::string out;
  } kCriteria[] = {
      {"1", "1\r0\rY\r\r", "Окончено решение задачи по критерию времени.\n" + done},
      {"2", "2\r0\rY\r\r", "Окончено решение задачи по критерию стоимости.\n" + done},
      {"3", "3\rY\r\r",
       "Окончено решение задачи по критерию стоимости.\nОкончено решение задачи по критерию времени.\n"
       "Окончено решение задачи по критерию стоимости.\nОкончено решение задачи по комбинированному критерию.\n" +
           done},
  };
  const struct {
    const char* name;
    std::string isx;
  } kTasks[] = {{"small", Small()}, {"largest", Largest()}, {"degenerate", Degenerate()}, {"wide", Wide()}};
  for (const auto& task : kTasks) {
    for (const auto& c : kCriteria) {
      SCOPED_TRACE(std::string(task.name) + ", criterion " + c.criterion);
      std::filesystem::remove_all(dialogueDir_ / "t.rez");
      std::filesystem::remove_all(batchDir_ / "t.rez");
      Give("t.isx", task.isx);
      Give("t.rez", kOldResults);  // replaced by both

      const testsupport::PipedRun dialogue = Dialogue(DirectiveKeys(c.answers));
      ASSERT_TRUE(dialogue.exit.exited);
      ASSERT_EQ(dialogue.exit.status, 0) << "every key read, the suite left by its menu";
      const testsupport::CommandRun batch = Batch(Args(c.criterion));
      ASSERT_TRUE(batch.exit.exited);
      EXPECT_EQ(batch.exit.status, 0) << batch.err;
      EXPECT_EQ(batch.out, c.out);
      EXPECT_EQ(batch.err, "");

      EXPECT_TRUE(SameFiles());
      const auto files = testsupport::FilesIn(batchDir_);
      EXPECT_EQ(files.size(), 2u) << "t.isx and t.rez, no working file";
      ASSERT_TRUE(files.count("t.rez"));
      EXPECT_NE(files.at("t.rez"), kOldResults);
    }
  }
}

TEST_F(SolveTransport, RefusalsLeaveTheDirectoryAsItWas) {
  const std::string small = Small();
  const struct {
    const char* name;
    std::string isx;                 // t.isx given; empty: none
    std::vector<std::string> extra;  // another file or directory by that name
    std::vector<std::string> args;   // after "solve transport"
    const char* message;             // part of what standard error says
    const char* dialogue;            // the same refusal in the dialogue: the answers after the name
  } kCases[] = {
      {"missing file", "", {}, {"t", "--criterion", "2"}, "sorvata2: Файл \"t.isx\" не существует.", "\x1b"},
      {"unbalanced",
       Task({5, 5}, {5, 6}, {"1", "1", "1", "1"}),
       {},
       {"t", "--criterion", "2"},
       "sorvata2: Решение задачи невозможно из-за несбалансированности ресурсов и потребностей.",
       "2\r0\rY\r"},
      {"more sources than M_max",
       "21\r\n3\r\n",
       {},
       {"t", "--criterion", "3"},
       "sorvata2: Решение задачи невозможно из-за  m > M_max, так как  m=21, а M_max=20. "
       "Необходимо увеличить M_max до 21.\n",
       "3\rY\r"},
      {"both sizes too large",
       "21\r\n25\r\n",
       {},
       {"t", "--criterion", "1"},
       "M_max до 21.\nsorvata2: Решение задачи невозможно из-за  n > N_max, так как  n=25, а N_max=20. "
       "Необходимо увеличить N_max до 25.\n",
       "1\r0\rY\r"},
      {"a letter for a need",
       "3\r\n3\r\n20\r\n30\r\n25\r\nx\r\n",
       {},
       {"t", "--criterion", "2"},
       "нарушен формат данных",
       "2\r0\rY\r"},
      {"file ends early",
       "3\r\n3\r\n20\r\n30\r\n25\r\n25\r\n30\r\n20\r\n3\r\n",
       {},
       {"t", "--criterion", "1"},
       "нарушен формат данных",
       "1\r0\rY\r"},
      {"no sources", "0\r\n3\r\n", {}, {"t", "--criterion", "3"}, "больше 0", "3\rY\r"},
      {"a working file's name taken", small, {"prom"}, {"t", "--criterion", "2"}, "\"prom\"", "2\r0\rY\r"},
      {"a directory for the task", "", {"t.isx/"}, {"t", "--criterion", "2"}, "t.isx", nullptr},
      {"criterion 4", small, {}, {"t", "--criterion", "4"}, "критерий \"4\" ошибочен", nullptr},
      {"criterion 0", small, {}, {"t", "--criterion=0"}, "критерий \"0\" ошибочен", nullptr},
      {"criterion not a number", small, {}, {"t", "--criterion", "2x"}, "критерий \"2x\" ошибочен", nullptr},
      {"no criterion", small, {}, {"t"}, "не указан критерий", nullptr},
      {"criterion without a value", small, {}, {"t", "--criterion"}, "у параметра --criterion нет значения", nullptr},
      {"no base name", small, {}, {"--criterion", "2"}, "не указано базовое имя", nullptr},
      {"two base names", small, {}, {"t", "u", "--criterion", "2"}, "лишний аргумент \"u\"", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    for (const auto& dir : {dialogueDir_, batchDir_}) {
      std::filesystem::remove_all(dir);
      std::filesystem::create_directory(dir);
    }
    if (!c.isx.empty()) Give("t.isx", c.isx);
    Give("t.rez", kOldResults);
    for (const std::string& name : c.extra) {
      if (name.ends_with('/')) {
        std::filesystem::create_directory(dialogueDir_ / name);
        std::filesystem::create_directory(batchDir_ / name);
      } else {
        Give(name, "the user's own\r\n");
      }
    }
    const auto before = testsupport::FilesIn(batchDir_);

    std::vector<std::string> args = {"solve", "transport"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const testsupport::CommandRun batch = Batch(args);
    ASSERT_TRUE(batch.exit.exited);
    EXPECT_EQ(batch.exit.status, 2);
    EXPECT_EQ(batch.out, "");
    EXPECT_NE(batch.err.find(c.message), std::string::npos) << batch.err;
    EXPECT_EQ(testsupport::FilesIn(batchDir_), before) << "nothing written or replaced";
    for (const std::string& name : c.extra)
      EXPECT_TRUE(std::filesystem::exists(batchDir_ / name)) << name << " left where it was";

    if (c.dialogue) {
      const testsupport::PipedRun dialogue = Dialogue(DirectiveKeys(c.dialogue));
      ASSERT_TRUE(dialogue.exit.exited);
      EXPECT_EQ(dialogue.exit.status, 0) << "every key read, the suite left by its menu";
      EXPECT_TRUE(SameFiles()) << "the dialogue refuses it too";
    }
  }
}

}  // namespace
