// sorvata2 export lp / import lp and planika export / import, run as a user runs
// them: round trips byte for byte, glpsol as the judge of the exported files,
// public problems with known optima imported and solved, refusals that leave the
// directory as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/batch_compare.h"
#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/glpsol.h"

namespace {

using testsupport::Crlf;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Drives the built executables through export, import and solve, and checks the files, messages
// and optima they leave. Run hides the difference between the two command lines, so one table of
// cases can serve both editions. A solve leaves its L in a .rez file; ResultL reads it,
// FileObjective turns it back into the objective of an imported file, and Near compares it with
// glpsol's or a known value. The steps hand data on through files with relative names, so their
// order matters: the source is written, then exported, imported or solved, and only then is the
// outcome read.
class LPExchange : public testsupport::ExecutableTestOf<"sorvata2"> {
 protected:
  // One of the two editions: "sorvata2" with the words "lp", or "planika".
  testsupport::CommandRun Run(bool planika, std::vector<std::string> args, const std::vector<std::string>& env = {}) {
    // The words go after the command: {"export", "task"} becomes {"export", "lp", "task"}. args
    // must hold at least the command; it is taken by value, so the caller's table is not changed.
    if (!planika) args.insert(args.begin() + 1, "lp");
    return testsupport::RunCommand(planika ? testsupport::ExecutablePath("planika") : exe_, args, env);
  }
};

// L of a results file ("         0  L= 1.2000000000E+01").
double ResultL(const std::string& rez) {
  // The first line with the mark wins, so any later L in the file is ignored.
  for (const std::string& line : testsupport::SplitLines(rez)) {
    const size_t at = line.find("  L=");
    // The mark is four characters long and strtod skips the blank after it: in "         0  L=
    // 1.2000000000E+01" the mark is found at 10 and reading starts at 14, giving 12.
    if (at != std::string::npos) return std::strtod(line.c_str() + at + 4, nullptr);
  }
  ADD_FAILURE() << "no L in the results file:\n" << rez;
  // ADD_FAILURE does not stop the test, so a value must still be returned; NAN makes the caller's
  // comparison fail too, where 0 could pass for a result.
  return NAN;
}

using testsupport::GlpsolOptimum;

// The tolerance grows with b, the reference value: 1e-6 at 0, 2.2e-5 at 21. A NAN on either side
// gives false, so a missing result cannot pass.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-6 * (1 + std::fabs(b)); }

struct Source {
  const char* name;
  // Picks the executable and also the layout of isx: the suite's header has four numbers ("<="
  // rows, ">=" rows, columns, integer columns), planika's three, without the ">=" count. The
  // numbers of the integer columns follow when there are any.
  bool planika;
  // Both the input and the expected result of the round trip, so its numbers and line ends must be
  // spelled exactly as the import writes them.
  std::string isx;
};

// maximise 5x1 + 4x2 with 6x1 + 4x2 <= 24, x1 + 2x2 <= 6 (and x2 >= 1), integer or not.
const Source kSources[] = {
    {"suite_continuous", false,
     Crlf({"2", "1", "2", "0", "1 0  2.4000000000E+01", "2 0  6.0000000000E+00", "3 0  1.0000000000E+00",
           "1 1  6.0000000000E+00", "2 1  1.0000000000E+00", "4 1 -5.0000000000E+00", "1 2  4.0000000000E+00",
           "2 2  2.0000000000E+00", "3 2  1.0000000000E+00", "4 2 -4.0000000000E+00"})},
    {"suite_integer", false,
     Crlf({"2", "0", "2", "2", "1", "2", "1 0  2.4000000000E+01", "2 0  6.0000000000E+00", "1 1  6.0000000000E+00",
           "2 1  1.0000000000E+00", "3 1 -5.0000000000E+00", "1 2  4.0000000000E+00", "2 2  2.0000000000E+00",
           "3 2 -4.0000000000E+00"})},
    // The same with slack columns x3, x4 of its own; x1 integer.
    {"planika_continuous", true,
     Crlf({"2", "4", "0", "1 0  2.4000000000E+01", "2 0  6.0000000000E+00", "1 1  6.0000000000E+00",
           "2 1  1.0000000000E+00", "3 1 -5.0000000000E+00", "1 2  4.0000000000E+00", "2 2  2.0000000000E+00",
           "3 2 -4.0000000000E+00", "1 3  1.0000000000E+00", "2 4  1.0000000000E+00"})},
    {"planika_integer", true,
     Crlf({"2", "4", "2", "1", "2", "1 0  2.4000000000E+01", "2 0  6.0000000000E+00", "1 1  6.0000000000E+00",
           "2 1  1.0000000000E+00", "3 1 -5.0000000000E+00", "1 2  4.0000000000E+00", "2 2  2.0000000000E+00",
           "3 2 -4.0000000000E+00", "1 3  1.0000000000E+00", "2 4  1.0000000000E+00"})},
};

TEST_F(LPExchange, ExportThenImportGivesBackTheSameFile) {
  for (const Source& s : kSources) {
    for (const std::string format : {"lp", "mps"}) {
      SCOPED_TRACE(std::string(s.name) + " " + format);
      WriteFile("task.isx", s.isx);
      // From the second source on, task.lp and task.mps are already there from the source before,
      // so this also needs export to replace an older file without being asked, unlike import.
      const testsupport::CommandRun e = Run(s.planika, {"export", "task", "--format", format});
      ASSERT_EQ(e.exit.status, 0) << e.err;
      std::vector<std::string> said = {"Записан файл task." + format};
      // Only MPS gets the second line, since there the maximum is stored as a minimum of -L.
      if (format == "mps")
        said.push_back("Целевая функция в файле task.mps равна -L: ее минимум - это максимум L с обратным знаком.");
      EXPECT_EQ(testsupport::SplitLines(e.out), said);
      // Import refuses an existing target without --replace, and a file left from the pass before
      // could hide an import that wrote nothing.
      std::filesystem::remove("back.isx");
      const testsupport::CommandRun i = Run(s.planika, {"import", "task." + format, "back"});
      ASSERT_EQ(i.exit.status, 0) << i.err;
      EXPECT_EQ(testsupport::SplitLines(i.out).at(0), "Записан файл back.isx");
      EXPECT_EQ(ReadFile("back.isx"), s.isx);
      EXPECT_FALSE(testsupport::Exists("prom.isx"));
      EXPECT_FALSE(testsupport::Exists("prom"));
    }
  }
}

// glpsol solves the exported files; its optimum is the one the solve prints (MPS
// holds -L).
TEST_F(LPExchange, GlpsolFindsTheSolvesOptimumInTheExportedFiles) {
  for (const Source& s : kSources) {
    SCOPED_TRACE(s.name);
    WriteFile("task.isx", s.isx);
    ASSERT_EQ(Run(s.planika, {"solve", "task"}).exit.status, 0);
    // Expected by hand: 21 for the continuous sources (x1 = 3, x2 = 1.5) and 20 for the integer
    // ones (x1 = 4, x2 = 0).
    const double L = ResultL(ReadFile("task.rez"));
    ASSERT_EQ(Run(s.planika, {"export", "task", "--format", "lp"}).exit.status, 0);
    ASSERT_EQ(Run(s.planika, {"export", "task", "--format", "mps"}).exit.status, 0);
    EXPECT_TRUE(Near(GlpsolOptimum({"--lp", "task.lp"}), L)) << L;
    EXPECT_TRUE(Near(GlpsolOptimum({"--freemps", "task.mps"}), -L)) << L;
  }
  // The integer problem's continuous optimum is the continuous problem's.
  WriteFile("task.isx", kSources[1].isx);
  ASSERT_EQ(Run(false, {"export", "task", "--format", "lp"}).exit.status, 0);
  // --nomip drops the integer condition, so x2 = 1.5 is allowed again and the optimum rises from
  // 20 to 21. The rows and the objective of the export are thus checked apart from its integer
  // marks.
  const double relaxed = GlpsolOptimum({"--lp", "task.lp", "--nomip"});
  EXPECT_TRUE(Near(relaxed, 21)) << relaxed;  // x1 = 3, x2 = 1.5
}

// The objective of the file from the solve's L and what the import printed: the
// direction and a constant not written into the source data.
double FileObjective(const std::string& importOut, double L) {
  // The import's own message tells the direction, since the solve always reports a maximum: for a
  // minimised file L = 13 with no constant to add means an objective of -13.
  const bool minimised = importOut.find("(минимизация ") != std::string::npos;
  double constant = 0;
  const std::string tag = "Постоянная линейной формы: ";
  const size_t at = importOut.find(tag);
  // This does not stop the function: without the tag, the search below starts at npos, finds
  // nothing and leaves the constant 0.
  EXPECT_NE(at, std::string::npos);
  // The constant is added only when the import says it was left out of the source data; otherwise
  // L is used as it stands.
  if (importOut.find("(в файл не записана", at) != std::string::npos)
    constant = std::strtod(importOut.c_str() + at + tag.size(), nullptr);
  // The constant is added before the sign is turned, so it counts in the direction of L, not in
  // that of the file.
  return (minimised ? -1 : 1) * (L + constant);
}

TEST_F(LPExchange, PublicProblemsImportedAndSolvedGiveTheirOptima) {
  const std::string fixtures = std::string(SORVATA_SOURCE_TREE) + "/lp/tests/data/";
  const std::string examples = "/usr/share/doc/glpk-utils/examples/";
  const struct {
    std::string file;
    std::vector<std::string> glpsolArgs;  // the judge on the original file, when it is one
    // Each row has one judge: either a number here with empty glpsolArgs, or NAN here with
    // glpsol's arguments.
    double published;                     // NAN: glpsol's optimum alone
  } kCases[] = {
      {fixtures + "wyndor.lp", {}, 36},
      {fixtures + "chvatal.mps", {}, -13},
      {fixtures + "radiation.lp", {}, 5.25},
      {fixtures + "taha_cut.mps", {}, -58},
      {examples + "plan.lp", {"--lp"}, NAN},
      {examples + "plan.mps", {"--mps"}, NAN},
      {examples + "samp1.mps", {"--mps"}, NAN},
      {examples + "samp2.mps", {"--mps"}, NAN},
      {examples + "alloy.mps", {"--mps"}, NAN},
      {examples + "furnace.mps", {"--mps"}, NAN},
      {examples + "icecream.mps", {"--mps"}, NAN},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    for (const bool planika : {false, true}) {
      SCOPED_TRACE(planika ? "planika" : "sorvata2");
      // task.isx stays from the run before, so every import after the first needs --replace.
      const testsupport::CommandRun i = Run(planika, {"import", c.file, "task", "--replace"});
      // Planika takes at most 68 rows, so a problem too large for it is passed over. Both the
      // status and the text must match; any other refusal goes on to the assertion below and
      // fails.
      if (planika && i.exit.status == 2 && i.err.find("не более чем с 68") != std::string::npos) continue;
      ASSERT_EQ(i.exit.status, 0) << i.err;
      const testsupport::CommandRun s = Run(planika, {"solve", "task"});
      ASSERT_EQ(s.exit.status, 0) << s.out << s.err;
      // Status 0 alone is not enough: a solve that reports broken-off iterations has no optimum to
      // compare.
      EXPECT_EQ(s.out.find("Итерации прерваны"), std::string::npos) << s.out;
      const double got = FileObjective(i.out, ResultL(ReadFile("task.rez")));
      // Near is false for NAN, so the check must be skipped where no optimum is given.
      if (!std::isnan(c.published)) {
        EXPECT_TRUE(Near(got, c.published)) << got;
      }
      if (!c.glpsolArgs.empty()) {
        std::vector<std::string> args = c.glpsolArgs;
        // glpsol reads the original file, not the converted one, so a mistake in the conversion
        // shows as a difference.
        args.push_back(c.file);
        const double judge = GlpsolOptimum(args);
        EXPECT_TRUE(Near(got, judge)) << got << " vs glpsol " << judge;
      }
    }
  }
  // Too large after the conversion for either edition.
  const testsupport::CommandRun big = Run(false, {"import", examples + "murtagh.mps", "big"});
  EXPECT_EQ(big.exit.status, 2);
  EXPECT_EQ(big.err,
            "sorvata2: Ограничений в задаче после преобразования 115, а решаться могут задачи не более чем с 73.\n");
}

TEST_F(LPExchange, RefusalsLeaveTheDirectoryAsItWas) {
  const std::string older =
      Crlf({"1", "0", "1", "0", "1 0  1.0000000000E+00", "1 1  1.0000000000E+00", "2 1 -1.0000000000E+00"});
  const struct {
    const char* name;
    bool planika;
    std::vector<std::string> args;
    std::string err;  // its start
  } kCases[] = {
      {"existing_target_without_replace",
       false,
       {"import", "ok.lp", "task"},
       "sorvata2: Файл \"task.isx\" уже есть; чтобы заменить его, укажите --replace.\n"},
      {"existing_target_planika",
       true,
       {"import", "ok.lp", "task"},
       "planika: Файл \"task.isx\" уже есть; чтобы заменить его, укажите --replace.\n"},
      {"missing_file", false, {"import", "none.mps", "new"}, "sorvata2: Файл \"none.mps\" не существует.\n"},
      {"unreadable_format",
       false,
       {"import", "bad.mps", "new"},
       "sorvata2: Файл bad.mps не прочитан: bad.mps:1: invalid indicator record"},
      {"fractional_integer_bound",
       true,
       {"import", "frac.lp", "task", "--replace"},
       "planika: Целочисленная переменная x имеет дробную границу 0.5"},
      {"export_of_a_missing_source",
       false,
       {"export", "none", "--format", "lp"},
       "sorvata2: Файл \"none.isx\" не существует.\n"},
      {"export_of_a_malformed_source", false, {"export", "broken", "--format", "mps"}, "sorvata2: "},
      {"export_without_a_format", false, {"export", "task"}, "sorvata2: не указан параметр --format (mps или lp)"},
      {"export_in_an_unknown_format",
       true,
       {"export", "task", "--format", "xml"},
       "planika: неизвестный формат \"xml\": допустимы mps и lp"},
      {"import_with_one_name", false, {"import", "ok.lp"}, "sorvata2: нужны имя файла задачи"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // All inputs are written anew for each case, so no case depends on what an earlier run did.
    WriteFile("task.isx", older);
    WriteFile("task.lp", "an older export\n");
    // A readable problem, so the cases that use it can be refused only for the existing target or
    // the missing name.
    WriteFile("ok.lp", "Maximize\n f: x\nSubject To\n c: x <= 2\nEnd\n");
    WriteFile("bad.mps", "garbage\n");
    // x is integer with a lower bound of 0.5. Its case passes --replace, so the existing task.isx
    // cannot be the reason for the refusal.
    WriteFile("frac.lp", "Maximize\n f: x\nSubject To\n c: x <= 3\nBounds\n x >= 0.5\nGeneral\n x\nEnd\n");
    WriteFile("broken.isx", Crlf({"1", "0", "1", "0", "1 0 -4"}));
    // Must follow the writes above and come before the run, or the inputs themselves would count
    // as changes.
    const auto before = testsupport::FilesIn(dir_);
    const testsupport::CommandRun r = Run(c.planika, c.args);
    EXPECT_EQ(r.exit.status, 2);
    EXPECT_EQ(r.out, "");
    // Only the start is compared, as some messages go on with text not fixed here; substr also
    // copes with a message shorter than expected.
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
    EXPECT_EQ(testsupport::FilesIn(dir_), before);
  }
}

// Files GLPK used to end the process on (a free, fixed or binary bound given twice
// in MPS: an assertion in its reader) and numbers the source data cannot hold: each
// refused naming the line, the directory as it was, no scratch file left in the
// temporary directory.
TEST_F(LPExchange, FaultyFilesAreRefusedAtTheirLine) {
  const std::string head = "NAME t\nROWS\n N obj\n L c1\nCOLUMNS\n x obj 1 c1 1\nRHS\n rhs c1 4\nBOUNDS\n";
  const struct {
    const char* name;
    std::string text;
    std::string err;  // its start
  } kCases[] = {
      {"free_bound_twice", head + " FR bnd x\n FR bnd x\nENDATA\n",
       "sorvata2: Файл task.mps не прочитан: task.mps:11: внутренняя ошибка GLPK ("},
      {"fixed_bound_twice", head + " FX bnd x 3\n FX bnd x 3\nENDATA\n",
       "sorvata2: Файл task.mps не прочитан: task.mps:11: внутренняя ошибка GLPK ("},
      {"binary_bound_twice", head + " BV bnd x\n BV bnd x\nENDATA\n",
       "sorvata2: Файл task.mps не прочитан: task.mps:11: внутренняя ошибка GLPK ("},
      {"value_beyond_the_range", head + " UP bnd x 1E+200\nENDATA\n",
       "sorvata2: Файл task.mps, строка 10: число 1E+200 не может быть записано в файл исходных данных: числа в "
       "нем по модулю от 2.9E-39 до 1.7E+38.\n"},
      {"value_below_the_range", head + " UP bnd x 1E-50\nENDATA\n",
       "sorvata2: Файл task.mps, строка 10: число 1E-50 не может быть записано в файл исходных данных: числа в "
       "нем по модулю от 2.9E-39 до 1.7E+38.\n"},
  };
  const std::filesystem::path scratch = dir_ / "scratch";
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A scratch file left by one case would otherwise make the next one fail as well.
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directory(scratch);
    WriteFile("task.mps", c.text);
    const auto before = testsupport::FilesIn(dir_);
    // TMPDIR points to an empty directory of the test's own, so anything left there comes from
    // this run.
    const testsupport::CommandRun r = Run(false, {"import", "task.mps", "task"}, {"TMPDIR=" + scratch.string()});
    EXPECT_EQ(r.exit.status, 2);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err) << r.err;
    EXPECT_EQ(testsupport::FilesIn(dir_), before);
    EXPECT_TRUE(std::filesystem::is_empty(scratch));
  }
}

// Models whose bounds their rows imply: an assignment of 8 (64 binary variables,
// 16 rows "<= 1") and GLPK's own examples gap and queens (written in CPLEX LP by
// glpsol) fit in the suite's 73 rows once no bound row is added. The assignment's
// relaxation has whole vertices: the solve gives glpsol's optimum.
TEST_F(LPExchange, ModelsWhoseRowsImplyTheBoundsFit) {
  // 8 + 8 = 16 rows fit in 73; one more row for each of the 64 upper bounds would make 80 and the
  // import would be refused.
  const int n = 8;
  std::string text = "Maximize\n f:";
  auto x = [](int i, int j) { return "x" + std::to_string(i) + "_" + std::to_string(j); };
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) text += " + " + std::to_string((i * 7 + j * 3) % 10 + 1) + " " + x(i, j);
  text += "\nSubject To\n";
  // With x >= 0, a sum of at most 1 already keeps each x at or below 1, so the bounds declared by
  // Binary need no rows of their own.
  for (int i = 1; i <= n; ++i) {
    text += " a" + std::to_string(i) + ":";
    for (int j = 1; j <= n; ++j) text += " + " + x(i, j);
    text += " <= 1\n";
  }
  for (int j = 1; j <= n; ++j) {
    text += " b" + std::to_string(j) + ":";
    for (int i = 1; i <= n; ++i) text += " + " + x(i, j);
    text += " <= 1\n";
  }
  text += "Binary\n";
  for (int i = 1; i <= n; ++i)
    for (int j = 1; j <= n; ++j) text += " " + x(i, j) + "\n";
  text += "End\n";
  WriteFile("assign.lp", text);
  const testsupport::CommandRun i = Run(false, {"import", "assign.lp", "assign"});
  ASSERT_EQ(i.exit.status, 0) << i.err;
  // The first number of the source is its count of "<=" rows: exactly the 16 written above, with
  // no bound row.
  EXPECT_EQ(testsupport::SplitLines(ReadFile("assign.isx")).at(0), "16");
  const testsupport::CommandRun s = Run(false, {"solve", "assign"});
  ASSERT_EQ(s.exit.status, 0) << s.out << s.err;
  EXPECT_TRUE(Near(ResultL(ReadFile("assign.rez")), GlpsolOptimum({"--lp", "assign.lp"})));

  const std::string examples = "/usr/share/doc/glpk-utils/examples/";
  for (const char* model : {"gap", "queens"}) {
    SCOPED_TRACE(model);
    const std::string lp = std::string(model) + ".lp";
    // --check makes glpsol translate the model and write it without solving it.
    const testsupport::CommandRun w =
        testsupport::RunCommand("/usr/bin/glpsol", {"--math", examples + model + ".mod", "--check", "--wlp", lp});
    ASSERT_EQ(w.exit.status, 0) << w.out << w.err;
    const testsupport::CommandRun imported = Run(false, {"import", lp, model});
    ASSERT_EQ(imported.exit.status, 0) << imported.err;
    // The first two numbers are the "<=" and ">=" rows; the limit holds for their sum.
    EXPECT_LE(std::stoi(testsupport::SplitLines(ReadFile(std::string(model) + ".isx")).at(0)) +
                  std::stoi(testsupport::SplitLines(ReadFile(std::string(model) + ".isx")).at(1)),
              73);
  }
}

// A linear form of zeros (a feasibility problem) is imported and solved.
TEST_F(LPExchange, AFeasibilityProblemIsImportedAndSolved) {
  // The zero coefficient keeps a linear form in the file, though every feasible point is then
  // optimal with L = 0.
  WriteFile("any.lp", "Maximize\n f: 0 x\nSubject To\n c: x + y <= 3\n d: x - y >= -1\nEnd\n");
  const testsupport::CommandRun i = Run(false, {"import", "any.lp", "any"});
  ASSERT_EQ(i.exit.status, 0) << i.err;
  const testsupport::CommandRun s = Run(false, {"solve", "any"});
  EXPECT_EQ(s.exit.status, 0) << s.out << s.err;
  // An exact comparison will do, as a form of zeros leaves nothing to round; a missing L gives NAN
  // and fails here.
  EXPECT_EQ(ResultL(ReadFile("any.rez")), 0);
}

}  // namespace
