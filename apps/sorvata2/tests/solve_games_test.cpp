// sorvata2 solve games BASE: the matrix game's directive 3 with no screen. The
// files it leaves are the dialogue's for the same input, byte for byte; its
// refusals leave the directory as it was.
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

// Suite title, item 3, the program's title; directive 3 on g.isx; Enter after its
// outcome (or its refusal); 0 in the program and in the suite.
const char* const kSolveG = "\r3\r\r3\rg\r\r0\r0\r";

const std::vector<std::string> kSolved = {"Решение задачи закончено.", "Результаты решения записаны в файл \"g.rez\"."};

struct GameCase {
  const char* name;
  std::vector<std::string> source;  // g.isx, line by line
  std::string olderResults;         // a g.rez there before the solve ("" for none)
  int status;
  std::vector<std::string> out;  // the batch run's standard output
  std::string err;
  std::string valueLine;  // a line the results file holds ("" when it is not written)
};

void PrintTo(const GameCase& c, std::ostream* os) { *os << c.name; }

class SolveGames : public testsupport::DialogueAndBatch, public ::testing::WithParamInterface<GameCase> {
 protected:
  SolveGames() : DialogueAndBatch("sorvata2") {}
};

TEST_P(SolveGames, WritesTheDialoguesFiles) {
  const GameCase& c = GetParam();
  Give("g.isx", Crlf(c.source));
  if (!c.olderResults.empty()) Give("g.rez", c.olderResults);

  const testsupport::PipedRun d = Dialogue(kSolveG);
  ASSERT_TRUE(d.exit.exited);
  ASSERT_EQ(d.exit.status, 0) << "the dialogue ran to its end";
  const testsupport::CommandRun b = Batch({"solve", "games", "g"});
  ASSERT_TRUE(b.exit.exited);

  EXPECT_EQ(b.exit.status, c.status);
  EXPECT_EQ(SplitLines(b.out), c.out);
  EXPECT_EQ(b.err, c.err);
  EXPECT_TRUE(SameFiles());
  const std::string rez = ReadFile(batchDir_ / "g.rez");
  if (c.valueLine.empty()) {
    EXPECT_EQ(rez, c.olderResults) << "no results written";
  } else {
    EXPECT_NE(rez.find(c.valueLine + "\r\n"), std::string::npos) << rez;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Games, SolveGames,
    ::testing::Values(
        GameCase{"mixed_strategies",
                 {"2", "2", " 3.0000000000E+00", "-1.0000000000E+00", " 0.0000000000E+00", " 2.0000000000E+00"},
                 "",
                 0,
                 kSolved,
                 "",
                 "          P[2] = 6.6666666667E-01"},
        GameCase{"saddle_point_over_older_results",
                 {"2", "2", " 4.0000000000E+00", " 5.0000000000E+00", " 2.0000000000E+00", " 3.0000000000E+00"},
                 "older results\r\n",
                 0,
                 kSolved,
                 "",
                 "             V = 4.0000000000E+00"},
        GameCase{"negative_payoffs",
                 {"2", "3", "-3.0000000000E+00", "-5.0000000000E+00", "-1.0000000000E+00", "-4.0000000000E+00",
                  "-2.0000000000E+00", "-6.0000000000E+00"},
                 "",
                 0,
                 kSolved,
                 "",
                 "          Q[3] = 0.0000000000E+00"},
        GameCase{"one_row",
                 {"1", "3", " 2.0000000000E+00", " 5.0000000000E+00", " 1.0000000000E+00"},
                 "",
                 0,
                 kSolved,
                 "",
                 "             V = 1.0000000000E+00"},
        GameCase{"one_column",
                 {"3", "1", " 2.0000000000E+00", " 5.0000000000E+00", " 1.0000000000E+00"},
                 "",
                 0,
                 kSolved,
                 "",
                 "          P[2] = 1.0000000000E+00"},
        // The shift by the smallest element and the extra unit are lost in each
        // other: the LP finds no optimum, and the older results stay.
        GameCase{"no_optimum",
                 {"1", "1", "-1.5000000000E+20"},
                 "older results\r\n",
                 1,
                 {},
                 "sorvata2: Оптимальное решение не найдено; файл результатов не записан.\n",
                 ""}),
    [](const ::testing::TestParamInfo<GameCase>& i) { return std::string(i.param.name); });

// What the directive refuses, from the command line: status 2, the dialogue's
// message on standard error, nothing on standard output, no file touched.
class SolveGamesRefusals : public testsupport::DialogueAndBatch {
 protected:
  SolveGamesRefusals() : DialogueAndBatch("sorvata2") {}
};

TEST_F(SolveGamesRefusals, RefusedGamesLeaveTheDirectoryAsItWas) {
  std::vector<std::string> wide = {"1", "39"}, tall = {"32767", "1"};
  for (int j = 0; j < 39; ++j) wide.push_back(" 1.0000000000E+00");
  for (int i = 0; i < 32767; ++i) tall.push_back(" 1.0000000000E+00");
  const std::string one = Crlf({"1", "1", " 1.0000000000E+00"});
  const struct {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> args;
    std::string err;                  // the message (its first line when the usage follows it)
    const char* directory = nullptr;  // a directory made there
  } cases[] = {
      {"missing file", {}, {"g"}, "sorvata2: Файл \"g.isx\" не существует."},
      {"a directory", {}, {"g"}, "sorvata2: Не удалось открыть файл \"g.isx\".", "g.isx"},
      {"not a number",
       {{"g.isx", Crlf({"1", "1", "abc"})}},
       {"g"},
       "sorvata2: Файл \"g.isx\": нарушен формат данных (строка 3): \"abc\" - не число."},
      {"no sizes", {{"g.isx", Crlf({"0", "2"})}}, {"g"}, "sorvata2: В файле \"g.isx\" нет размеров матрицы M>0 и N>0."},
      {"too few elements",
       {{"g.isx", Crlf({"2", "2", " 1.0000000000E+00", " 2.0000000000E+00", " 3.0000000000E+00"})}},
       {"g"},
       "sorvata2: В файле \"g.isx\" меньше 4 элементов матрицы."},
      {"39 strategies of side B",
       {{"g.isx", Crlf(wide)}},
       {"g"},
       "sorvata2: Стратегий стороны В больше 38 - такую игру программа решить не может."},
      {"M+N above 32767",
       {{"g.isx", Crlf(tall)}},
       {"g"},
       "sorvata2: Слишком много стратегий: M+N должно быть не больше 32767."},
      {"the working file's name",
       {{"DUELPLAN.isx", one}},
       {"DUELPLAN"},
       "sorvata2: Имя \"DUELPLAN\" занято рабочими файлами программы."},
      {"the simplex file's name",
       {{"Simpl.isx", one}},
       {"Simpl"},
       "sorvata2: Имя \"Simpl\" занято рабочими файлами программы."},
      {"a working file in the way",
       {{"g.isx", one}, {"DUELPLAN.REZ", "the user's own file\r\n"}},
       {"g"},
       "sorvata2: Рабочий файл решения \"duelplan.rez\" уже есть в каталоге: переименуйте его."},
      {"the simplex file in the way",
       {{"g.isx", one}, {"simpl.isx", "the user's own file\r\n"}},
       {"g"},
       "sorvata2: Рабочий файл решения \"SIMPL.ISX\" уже есть в каталоге: переименуйте его."},
      {"two base names", {{"g.isx", one}}, {"g", "h"}, "sorvata2: лишний аргумент \"h\""},
      {"no base name", {{"g.isx", one}}, {}, "sorvata2: не указано базовое имя файла исходных данных"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& e : fs::directory_iterator(batchDir_)) fs::remove_all(e.path());
    for (const auto& [name, bytes] : c.files) testsupport::WriteFile(batchDir_ / name, bytes);
    if (c.directory) fs::create_directory(batchDir_ / c.directory);
    const auto before = testsupport::FilesIn(batchDir_);
    std::vector<std::string> args = {"solve", "games"};
    args.insert(args.end(), c.args.begin(), c.args.end());

    const testsupport::CommandRun b = Batch(args);
    ASSERT_TRUE(b.exit.exited);
    EXPECT_EQ(b.exit.status, 2);
    EXPECT_EQ(b.out, "");
    const std::vector<std::string> err = SplitLines(b.err);
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err[0], c.err);
    EXPECT_EQ(testsupport::FilesIn(batchDir_), before);
    if (c.directory) {
      EXPECT_TRUE(fs::is_directory(batchDir_ / c.directory));
    }
  }
}

}  // namespace
