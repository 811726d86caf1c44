// The standalone edition: equation-only problems, its texts, capacity and the
// print directive.
#include <sys/stat.h>

#include <cstdlib>

#include "lp/lp.h"
#include "lp_fixture.h"
#include "testing/fifo_partner.h"

namespace {

using lp::Edition;
using lp::LPProgram;

// The example as equations: x1 + x2 + x3 = 4, x1 + 3x2 + x4 = 6 (x3, x4 typed as
// ordinary variables).
const char* kEquationKeys =
    "eq{Enter}2{Enter}4{Enter}0{Enter}"
    "1 0 4{Enter}2 0 6{Enter}1 1 1{Enter}2 1 1{Enter}3 1 -3{Enter}1 2 1{Enter}2 2 3{Enter}3 2 -2{Enter}"
    "1 3 1{Enter}2 4 1{Enter}0 0 0{Enter}{Enter}";

// GoogleTest builds a new fixture for each test, so a test starts with its own program object. The
// tests share one shape: queue the keys and screen checks, call the directive, then ask
// keys.Done() whether the script ran to its end.
class Planika : public LPFixture {
 protected:
  LPProgram prog{Edition::Planika};
};

TEST_F(Planika, EquationProblemFromInputToResults) {
  // The script is queued before PrimaryInputLP runs, and each Check looks at the screen at its own
  // place among the keys. M is first given as 0, which breaks the M>0 rule and must be refused;
  // after the space the real input follows. kEquationKeys begins with the file name, already typed
  // here, so substr cuts that prefix off.
  keys.Keys("eq{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "   Укажите  количество  ограничений (должно быть  M>0)  и нажмите кл. \"Enter\":");
        EXPECT_EQ(Row(13), "        M=");
      })
      .Keys("0{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Нарушен формат ввода!"); })
      .Keys("{Sp}")
      .Keys(std::string(kEquationKeys).substr(std::string("eq{Enter}").size()));
  prog.PrimaryInputLP();
  EXPECT_TRUE(keys.Done());
  // The header lines are M=2, N=4 and 0 integer variables; then come row, column and value. Column
  // 0 is the right-hand side, so "1 0 4" becomes 4.0000000000E+00 in row 1, and row 3, one past M,
  // carries the objective. The closing "0 0 0" ends the input and is not stored.
  EXPECT_EQ(ReadFile("eq.isx"),
            Crlf({"2", "4", "0", "1 0  4.0000000000E+00", "2 0  6.0000000000E+00", "1 1  1.0000000000E+00",
                  "2 1  1.0000000000E+00", "3 1 -3.0000000000E+00", "1 2  1.0000000000E+00", "2 2  3.0000000000E+00",
                  "3 2 -2.0000000000E+00", "1 3  1.0000000000E+00", "2 4  1.0000000000E+00"}));

  // The second half solves the eq.isx that the input above has just written, so the two directives
  // must run in this order.
  keys.Keys("eq{Enter}{Enter}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(SplitLines(ReadFile("eq.REZ")), ExampleResults(false, false));
  // The whole directory is compared, so a temporary file left behind by either directive fails the
  // test too.
  EXPECT_EQ(ListDir(), (std::vector<std::string>{"eq.REZ", "eq.isx"}));
}

TEST_F(Planika, CorrectionTexts) {
  // The lines are M=1, N=2, one integer variable, its number 2, and a single element. The
  // correction shows them one at a time as r=1 to r=5, and the space key goes on without changing
  // the value.
  WriteFile("eq.isx", Crlf({"1", "2", "1", "2", "1 0  1.0000000000E+00"}));
  keys.Keys("eq{Enter}")
      .Check([] {
        EXPECT_EQ(Row(7), "   r=1  M=1 - количество ограничений.");
        EXPECT_EQ(Row(20), "   M_нов=");
      })
      .Keys("{Sp}")
      .Check([] {
        // After a step, row 9 holds the line just passed (q) and row 7 the current one (r), so q
        // stays one behind r.
        EXPECT_EQ(Row(9), "   q=1   M= 1 - количество ограничений.");
        EXPECT_EQ(Row(7), "   r=2  M=1  N=2 - общее количество переменных.");
      })
      .Keys("{Sp}{Sp}")
      .Check([] {
        // Two spaces pass r=2 and r=3, which is why q has jumped from 1 to 3 here.
        EXPECT_EQ(Row(9), "   q=3   NI= 1 - количество целочисленных переменных.");
        EXPECT_EQ(Row(7), "   r=4  M=1  N=2  NI=1  SI[1]=2 - номер целочисленной переменной.");
        EXPECT_EQ(Row(20), "   SI_нов[1]=");
      })
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(9), "   q=4   NI=1   SI[1] = 2 - номер целочисленной переменной.");
        EXPECT_EQ(Row(7), "   r=5  M=1, N=2; I\\J\\A[1]= 1 0  1.0000000000E+00 - ненулевой элемент.");
      })
      .Keys("{End}Y");
  prog.CorrectLP();
  EXPECT_TRUE(keys.Done());
  // No value was changed on the way, so saving with End and Y must give back the same bytes.
  EXPECT_EQ(ReadFile("eq.isx"), Crlf({"1", "2", "1", "2", "1 0  1.0000000000E+00"}));
}

TEST_F(Planika, CapacityIsSixtyEightRows) {
  // 69 rows is the smallest size over the limit of 68. Each row gets one element in column 1, so
  // the row count is the only thing to object to.
  std::vector<std::string> l = {"69", "1", "0"};
  for (int i = 1; i <= 69; ++i) l.push_back(std::to_string(i) + " 1  1.0000000000E+00");
  WriteFile("big.isx", Crlf(l));
  keys.Keys("big{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Ограничений в задаче 69, а решаться могут задачи не более чем с 68!"); })
      .Keys("{Esc}");
  prog.SolveDirectiveLP();
  EXPECT_TRUE(keys.Done());
}

TEST_F(Planika, MenuHasThePrintDirective) {
  // This test goes through RunPlanika and so covers the menu loop itself. 6 is the first number
  // past the last directive and must be refused; 5 then starts printing, Esc leaves its question
  // and 0 ends the program.
  keys.Check(
          [] { EXPECT_EQ(Row(3), " 2   PLANIKA    PLANIKA    PLANIKA    PLANIKA    PLANIKA    PLANIKA    PLANIKA"); })
      .Keys("{Enter}")
      .Check([] {
        EXPECT_EQ(Row(1), "                Вы работаете с программой \"PLANIKA\".");
        EXPECT_EQ(Row(12), "    5 - печать исходных данных и результатов решения");
        EXPECT_EQ(Row(13), " Наберите номер директивы и нажмите кл.\"Enter\":");
      })
      .Keys("6{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Номер директивы ошибочен!"); })
      .Keys("{Sp}5{Enter}")
      .Check([] { EXPECT_EQ(Row(4), " Исполняется директива 5 - печать исходных данных и результатов решения"); })
      .Keys("{Esc}0{Enter}");
  lp::RunPlanika();
  EXPECT_TRUE(keys.Done());
}

// The print directive runs "lp" from PATH; a fake one in the scratch directory
// keeps what it was given.
class Print : public LPFixture {
 protected:
  void SetUp() override {
    LPFixture::SetUp();
    // The value is copied into a string at once, because the pointer from getenv may no longer
    // hold the old text after setenv.
    const char* p = std::getenv("PATH");
    oldPath_ = p ? p : "";
    // The directory is made relative to the current one, so the base SetUp has to come first. PATH
    // is then replaced, not extended, which keeps a real lp or lpr on the machine from being
    // found.
    std::filesystem::create_directories("bin");
    ::setenv("PATH", (std::filesystem::current_path() / "bin").c_str(), 1);
  }
  // PATH belongs to the whole process, so it must be put back for the tests that run after this
  // one.
  void TearDown() override {
    ::setenv("PATH", oldPath_.c_str(), 1);
    LPFixture::TearDown();
  }
  // The script needs its execute bit to be runnable as a command. Bodies name /bin/cat in full,
  // since PATH holds nothing but bin.
  static void FakeCommand(const std::string& name, const std::string& body) {
    const std::string path = "bin/" + name;
    WriteFile(path, "#!/bin/sh\n" + body + "\n");
    ::chmod(path.c_str(), 0755);
  }
  LPProgram prog{Edition::Planika};
  std::string oldPath_;
};

TEST_F(Print, FileGoesToThePrintCommand) {
  // The fake copies its standard input to an absolute path, so the result lands in the same place
  // whatever directory the command is started in.
  FakeCommand("lp", "exec /bin/cat > \"" + (std::filesystem::current_path() / "printed.txt").string() + "\"");
  WriteFile("ex.rez", "line one\r\n" + std::string(100, 'x') + "\r\n");
  keys.Check([] {
        EXPECT_EQ(Row(6), "   Укажите имя  \"<*>.isx\" или \"<*>.rez\" для печати исходных данных");
        EXPECT_EQ(Row(7), " или результатов решения соответственно  и нажмите кл. \"Enter\":");
      })
      .Keys("ex.rez{Enter}")
      .Check([] {
        EXPECT_EQ(Row(9), "   Включите принтер, подготвьте его к печати и нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(9, 4, 4), "e4");
        // Nothing may reach the command before the printer question is answered; the file appears
        // only after the next Enter.
        EXPECT_FALSE(Exists("printed.txt"));
      })
      .Keys("{Enter}")
      .Check([] {
        EXPECT_EQ(Row(9), "   Данные указанного файла выданы на печать.");
        EXPECT_EQ(Row(10), "   Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(10, 17, 17), "d9");
      })
      .Keys("{Enter}");
  prog.PrintDirective();
  EXPECT_TRUE(keys.Done());
  // CRLF has become a plain line feed, and the line of 100 characters is cut to 79.
  EXPECT_EQ(ReadFile("printed.txt"), "line one\n" + std::string(79, 'x') + "\n");
}

TEST_F(Print, EscBeforePrintingPrintsNothing) {
  FakeCommand("lp", "exec /bin/cat > \"" + (std::filesystem::current_path() / "printed.txt").string() + "\"");
  WriteFile("ex.rez", "line\r\n");
  // The first Enter accepts the file name, so Esc answers the printer question.
  keys.Keys("ex.rez{Enter}{Esc}");
  prog.PrintDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_FALSE(Exists("printed.txt"));
}

TEST_F(Print, MissingOrFailingCommandIsReported) {
  // The failing lp reads all its input before exiting with 2, so the exit code alone is what gets
  // reported, not a broken pipe. The last case has only lpr, and the message must name that
  // command.
  const struct {
    const char* name;
    const char* lp;   // body of a fake lp, or null
    const char* lpr;  // body of a fake lpr, or null
    const char* message;
  } cases[] = {
      {"no command", nullptr, nullptr, " Печать невозможна: команда печати (lp или lpr) не найдена."},
      {"lp fails", "/bin/cat > /dev/null; exit 2", nullptr, " Печать не выполнена: команда lp завершилась с ошибкой."},
      {"lpr used when lp is missing", nullptr, "exit 1", " Печать не выполнена: команда lpr завершилась с ошибкой."},
  };
  WriteFile("ex.rez", "line\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty bin; otherwise the failing lp of the second case would still
    // be found in the third, which expects lpr.
    std::filesystem::remove_all("bin");
    std::filesystem::create_directories("bin");
    if (c.lp) FakeCommand("lp", c.lp);
    if (c.lpr) FakeCommand("lpr", c.lpr);
    // The check runs later, inside PrintDirective, so the lambda takes its own copy of the text.
    const std::string message = c.message;
    keys.Keys("ex.rez{Enter}{Enter}")
        .Check([message] {
          EXPECT_EQ(Row(22), message);
          EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
        })
        .Keys("{Enter}");
    // A new program for each case keeps the DialogState of the previous refusal out of the next
    // comparison.
    LPProgram p(Edition::Planika);
    p.PrintDirective();
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(p.k.ctx.DialogState, -2);
  }
}

}  // namespace

namespace {

// A file called lp in the data directory is not a print command, whatever PATH says.
TEST_F(Print, RelativePathEntriesAreNotSearched) {
  std::filesystem::remove_all("bin");
  // FakeCommand would put the script under bin, so it is written directly into the current
  // directory. The PATH set below has three relative entries: an empty one, which by POSIX means
  // the current directory, then "." and "bin". The first two would find this lp if they were
  // searched.
  WriteFile("lp", "#!/bin/sh\n/bin/cat > \"" + (std::filesystem::current_path() / "printed.txt").string() + "\"\n");
  ::chmod("lp", 0755);
  ::setenv("PATH", ":.:bin", 1);
  WriteFile("ex.rez", "line\r\n");
  keys.Keys("ex.rez{Enter}{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Печать невозможна: команда печати (lp или lpr) не найдена."); })
      .Keys("{Enter}");
  prog.PrintDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_FALSE(Exists("printed.txt"));
}

// A pipe named for printing is refused at the prompt, before the printer question.
TEST_F(Print, APipeIsRefusedWithoutWaiting) {
  // A working lp is in place, so the missing printed.txt shows that the refusal came first and not
  // that there was no command.
  FakeCommand("lp", "exec /bin/cat > \"" + (std::filesystem::current_path() / "printed.txt").string() + "\"");
  const testsupport::FifoPartner pipe("w.rez");
  // Without the pipe the name would simply be absent, and the test would say nothing about pipes.
  ASSERT_TRUE(pipe.Made());
  keys.Keys("w.rez{Enter}").Check([] { EXPECT_EQ(Row(22), " Не удалось открыть файл \"w.rez\"."); }).Keys("{Enter}");
  prog.PrintDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(prog.k.ctx.DialogState, -2);
  EXPECT_FALSE(Exists("printed.txt"));
}

}  // namespace
