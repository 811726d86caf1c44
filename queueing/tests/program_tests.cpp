// The queueing program's directives and menu on the scripted keyboard: the screens
// at the points that matter and the files left in a scratch directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "kit/tests/kit_screen_test.h"
#include "queueing/program.h"
#include "queueing/source_file.h"
#include "testing/file_helpers.h"
#include "testing/menu_refusals.h"

namespace queueing {
namespace {

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::WriteFile;

// GoogleTest builds a new fixture for each TEST_F, so p starts fresh there, while the cases looped
// inside one test share it. A test first queues keys and checks on the script and only then calls
// a directive, which consumes them during the call. A Check runs at the point of the script where
// it was queued, once the keys before it have been taken.
class Program : public KitScreenTest {
 protected:
  // The lines come from SourceLines, not from literal text, so these files follow the format of
  // the code under test. The format itself is pinned by the input tests, which compare the saved
  // bytes with literals.
  static void WriteSource(const std::string& name, const QueueParams& q) {
    WriteFile(name, testsupport::Crlf(SourceLines(q)));
  }
  // Text of a row from a column on, without trailing blanks.
  static std::string RowFrom(int r, int col) { return Trim(crt::RowText(r, col, 80)); }

  // After a directive returns, the tests read its outcome here: the dialogue state in k.ctx, the
  // parameters in q and the evaluation in ev.
  QueueingProgram p;
};

// The casts are needed because brace initialisation rejects narrowing an int to int16_t. Values
// must therefore fit 16 bits; 32767, used below as a number of places, is the largest that does.
// CZ = -1 means no limit on the places.
QueueParams Make(int type, double LA, double MU, int CC, int CZ) {
  return QueueParams{static_cast<int16_t>(type), LA, MU, static_cast<int16_t>(CC), static_cast<int16_t>(CZ)};
}

// ---------------------------------------------------------------- directive 1 --

TEST_F(Program, InputOfTheSingleChannelSystem) {
  keys.Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 1 - ввод исходных данных");
        // RowAttrs gives two hex digits per cell: the text colour, then the background, with 8
        // added to the background for blinking. So "e1" is yellow on blue, and "fc" is white on
        // red (4) plus blinking (8). A range of three cells gives six digits.
        EXPECT_EQ(crt::RowAttrs(4, 2, 2), "42");
        EXPECT_EQ(Row(6), "   Укажите базовое имя <*> для записи исходных данных в файл \"<*>.ISX\"");
        EXPECT_EQ(Row(7), " и нажмите кл. \"Enter\":");
        EXPECT_EQ(crt::RowAttrs(7, 17, 17), "d1");
      })
      .Keys("t1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Исходные данные вводятся в файл \"t1.isx\".");
        EXPECT_EQ(crt::RowAttrs(6, 37, 37), "e1");
        EXPECT_EQ(crt::RowAttrs(5, 1, 1), "00");
        EXPECT_EQ(Row(8), "   Возможна оценка следующих типов СМО:");
        EXPECT_EQ(Row(9), "    1 - одноканальная с ожиданием обслуживания");
        EXPECT_EQ(crt::RowAttrs(9, 5, 5) + crt::RowAttrs(9, 7, 7), "e1f1");
        EXPECT_EQ(Row(13), "    5 - замкнутая с ограниченным входным потоком");
        EXPECT_EQ(Row(14), "Укажите тип СМО в диапазоне от 1 до 5 и нажмите кл. \"Enter\":");
        EXPECT_EQ(crt::RowAttrs(14, 32, 32) + crt::RowAttrs(14, 54, 54), "e1d1");
      })
      .Keys("1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "  Оценивается СМО 1-го типа: одноканальная с ожиданием обслуживания");
        // The rows cleared under the type prompt stay black until the value row:
        // the confirmation in the colour of the typed answer, the type in yellow,
        // its name in light magenta; the LA question in white.
        EXPECT_EQ(
            crt::RowAttrs(8, 3, 3) + crt::RowAttrs(8, 19, 19) + crt::RowAttrs(8, 21, 21) + crt::RowAttrs(8, 30, 30),
            "d0e0f0d0");
        EXPECT_EQ(Row(9), "    Наберите значение параметра потока требований LA (должно быть LA>0)");
        EXPECT_EQ(crt::RowAttrs(9, 5, 5) + crt::RowAttrs(9, 67, 67), "f0e0");
        EXPECT_EQ(Row(10), "    и нажмите кл. \"Enter\":");
        EXPECT_EQ(crt::RowAttrs(10, 6, 6) + crt::RowAttrs(10, 21, 21), "f0d0");
        EXPECT_EQ(Row(11), "       LA=");
        EXPECT_EQ(crt::RowAttrs(11, 8, 8), "e1");
      })
      .Keys("2{Enter}")
      .Check([] {
        // The confirmation takes the row where the question began, and the next question starts
        // one row lower. Each accepted answer thus shrinks to a single line, and the row numbers
        // in the checks advance by one per parameter.
        EXPECT_EQ(Row(9), "  Параметр потока требований равен LA= 2.0000000000E+00");
        EXPECT_EQ(crt::RowAttrs(9, 36, 38) + crt::RowAttrs(9, 40, 40), "e1e1f1d1");
        EXPECT_EQ(Row(10), "    Наберите значение параметра потока обслуживания MU (должно быть MU>0)");
        EXPECT_EQ(Row(12), "       MU=");
      })
      .Keys("5{Enter}")
      .Check([] {
        EXPECT_EQ(Row(10), "  Параметр потока обслуживания равен MU= 5.0000000000E+00");
        // For type 1 the script answers only the type, LA and MU. The program supplies one channel
        // and no limit by itself, and the saved file must show them as 1 and -1.
        EXPECT_EQ(Row(11), "  Количество каналов обслуживания равно CC= 1");
        EXPECT_EQ(Row(12), "  Максимальное количество требований в системе не ограничено.");
        EXPECT_EQ(crt::RowAttrs(12, 48, 48), "d1");
        EXPECT_EQ(Row(19), "   Исходные данные введены.");
        EXPECT_EQ(Row(20), "   Исправление данных возможно повторным вводом.");
        EXPECT_EQ(Row(21), " Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(21, 15, 15), "fc");  // blinking white on red
        // At this point the data are complete but not yet confirmed, so they stand under the
        // temporary name. The last Enter gives them the chosen name, which is why prom.isx must be
        // gone after the call.
        EXPECT_TRUE(fs::exists("prom.isx"));
      })
      .Keys("{Enter}");
  p.InputQueueing();
  EXPECT_TRUE(keys.Done());
  // The order of the lines is the format: type, LA, MU, CC, CZ, each ended by CR LF. The blank
  // before a real number is part of the line.
  EXPECT_EQ(ReadFile("t1.isx"), "1\r\n 2.0000000000E+00\r\n 5.0000000000E+00\r\n1\r\n-1\r\n");
  EXPECT_FALSE(fs::exists("prom.isx"));
}

// A rate beyond the range of the file's reals is a format error like a malformed
// one, and the same rate is asked for again.
TEST_F(Program, RateOutsideTheFileRangeIsTypedAgain) {
  auto formatError = [] {
    EXPECT_EQ(Row(22), " Нарушен формат ввода!");
    EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
  };
  // Both ends of the range are tried. 1E+200 is too large for LA and 1E-45 too small for MU, while
  // 2.9E-39 and 1.7E+38 are accepted and must come back from the file with their digits. The space
  // after each refusal returns to the same question, not to the start of the input.
  keys.Keys("t{Enter}1{Enter}1E+200{Enter}")
      .Check(formatError)
      .Keys("{Sp}")
      .Check([] {
        EXPECT_EQ(Row(11), "       LA=");
        EXPECT_EQ(Row(22), "");
      })
      .Keys("2.9E-39{Enter}1E-45{Enter}")
      .Check(formatError)
      .Keys("{Sp}")
      .Check([] { EXPECT_EQ(Row(12), "       MU="); })
      .Keys("1.7E+38{Enter}{Enter}");
  p.InputQueueing();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("t.isx"), "1\r\n 2.9000000000E-39\r\n 1.7000000000E+38\r\n1\r\n-1\r\n");
}

// Equality is the boundary: CZ may equal CC but not be less. The closed system with CC=3 refuses
// CZ=2 and takes 3; type 2, whose single channel is not asked for, refuses 0 and takes 1.
TEST_F(Program, InputRefusesPlacesBelowTheChannels) {
  const struct {
    const char* name;
    const char* keys;  // after the base name
    const char* file;
  } cases[] = {
      {"single_channel_loss", "2{Enter}1{Enter}1{Enter}0{Enter}{Sp}1{Enter}{Enter}",
       "2\r\n 1.0000000000E+00\r\n 1.0000000000E+00\r\n1\r\n1\r\n"},
      {"closed", "5{Enter}0.5{Enter}2{Enter}3{Enter}2{Enter}{Sp}3{Enter}{Enter}",
       "5\r\n 5.0000000000E-01\r\n 2.0000000000E+00\r\n3\r\n3\r\n"},
      // Malformed and out-of-range values elsewhere are asked again the same way.
      {"multi_with_retries", "4{Enter}-1{Enter}{Sp}1e{Enter}{Sp}3{Enter}1.5{Enter}0{Enter}{Sp}2{Enter}2{Enter}{Enter}",
       "4\r\n 3.0000000000E+00\r\n 1.5000000000E+00\r\n2\r\n2\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Without a cleared screen the error left by the previous case could satisfy the check of row
    // 22.
    crt::Reset();
    // A file left by the previous case would bring up the question about an existing file, which
    // would swallow a key of the script and shift the answers after it. On the first pass there is
    // nothing to remove, and that is no error.
    fs::remove("t.isx");
    keys.Keys("t{Enter}");
    // The first refusal is shown as a format error.
    bool seen = false;
    std::string script = c.keys;
    // The script is cut before its first space so that the check falls while the refusal is on the
    // screen. For "closed" the first part ends with the refused 2, and the rest begins with the
    // space and the corrected 3. Each case needs at least one {Sp}, since substr throws when given
    // npos as its start.
    const size_t sp = script.find("{Sp}");
    keys.Keys(script.substr(0, sp)).Check([&] {
      seen = Row(22) == " Нарушен формат ввода!" && crt::RowAttrs(22, 2, 2) == "e4";
    });
    keys.Keys(script.substr(sp));
    p.InputQueueing();
    // The flag starts as false, so this also fails when the check was never reached.
    EXPECT_TRUE(seen);
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(ReadFile("t.isx"), c.file);
  }
}

TEST_F(Program, TypesOutsideOneToFiveAreRefused) {
  // These are the nearest values outside the range, one on each side.
  for (const char* typed : {"6", "0"}) {
    SCOPED_TRACE(typed);
    keys.Keys("t{Enter}").Keys(std::string(typed) + "{Enter}").Check([] {
      EXPECT_EQ(Row(22), " Нарушен формат ввода!");
      EXPECT_EQ(Row(23), " Для исправления ошибки нажмите кл. \"Пробел\", повторите набор");
    });
    // Esc at the correction prompt abandons the input.
    keys.Keys("{Esc}");
    p.InputQueueing();
    // The tests meet three states: -2 when a directive is abandoned, 0 after a completed
    // evaluation and 2 after an evaluation refused for its load.
    EXPECT_EQ(p.k.ctx.DialogState, -2);
    EXPECT_TRUE(keys.Done());
    EXPECT_FALSE(fs::exists("t.isx"));
    EXPECT_FALSE(fs::exists("prom.isx"));
  }
}

// The second Enter in the longer scripts answers the question about the existing file. Agreeing
// there must not touch old.isx yet: it may be replaced only after the final confirmation. The name
// typed as OLD leads to old.isx, so base names are folded to lower case.
TEST_F(Program, EscKeepsTheOlderFile) {
  const std::string old = "3\r\n 1.0000000000E+00\r\n 1.0000000000E+00\r\n2\r\n-1\r\n";
  const struct {
    const char* name;
    const char* keys;
  } cases[] = {
      {"at_the_final_confirmation", "OLD{Enter}{Enter}1{Enter}2{Enter}5{Enter}{Esc}"},
      {"in_the_middle", "old{Enter}{Enter}2{Enter}{Esc}"},
      {"at_the_file_prompt", "old{Enter}{Esc}"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("old.isx", old);
    keys.Keys(c.keys);
    p.InputQueueing();
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(ReadFile("old.isx"), old);
    EXPECT_FALSE(fs::exists("prom.isx"));
  }
  // Enter at the file prompt, then a full input, replaces it.
  keys.Keys("old{Enter}{Enter}1{Enter}2{Enter}5{Enter}{Enter}");
  p.InputQueueing();
  EXPECT_EQ(ReadFile("old.isx"), "1\r\n 2.0000000000E+00\r\n 5.0000000000E+00\r\n1\r\n-1\r\n");
}

// Input writes its data to prom.isx before confirmation, so accepting this base name would
// overwrite a file of the user's. The capitals in the script show that the comparison ignores
// case.
TEST_F(Program, TheTemporaryFilesNameIsRefusedAndItsFileKept) {
  const std::string old = "3\r\n 1.0000000000E+00\r\n 1.0000000000E+00\r\n2\r\n-1\r\n";
  WriteFile("prom.isx", old);
  keys.Keys("PROM{Enter}")
      .Check([] {
        EXPECT_EQ(Row(22), " Имя \"prom\" занято временным файлом программы.");
        EXPECT_EQ(crt::RowAttrs(22, 2, 2), "e4");
      })
      .Keys("{Enter}");
  p.InputQueueing();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(p.k.ctx.DialogState, -2);
  EXPECT_EQ(ReadFile("prom.isx"), old);
}

// ---------------------------------------------------------------- directive 2 --

TEST_F(Program, ControlShowsTheStoredParameters) {
  WriteSource("m.isx", Make(3, 3, 2, 2, -1));
  keys.Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 2 - контроль исходных данных");
        EXPECT_EQ(Row(6), "      Укажите базовое имя  <*>  для вызова, и контроля исходных данных,");
        EXPECT_EQ(Row(7), " записанных в файл \"<*>.ISX\",  и нажмите кл. \"Enter\":");
      })
      .Keys("m{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "   Заданная для оценки СМО имеет следующие параметры:");
        EXPECT_EQ(Row(9), "");
        EXPECT_EQ(Row(10), "   Тип СМО: многоканальная с ожиданием обслуживания");
        EXPECT_EQ(crt::RowAttrs(10, 4, 4) + crt::RowAttrs(10, 14, 14), "e1d1");
        EXPECT_EQ(Row(11), "   Параметр входного потока:  3.0000000000E+00");
        EXPECT_EQ(Row(12), "   Параметр потока обслуживания:  2.0000000000E+00");
        EXPECT_EQ(Row(13), "   Количество каналов обслуживания: 2");
        EXPECT_EQ(Row(14), "   Максимальное количество заявок в СМО: не ограничено");
        EXPECT_EQ(crt::RowAttrs(16, 1, 1), "d0");
        EXPECT_EQ(Row(17), "   Коррекция исходных данных возможна путем повторного ввода.");
        EXPECT_EQ(Row(18), "   Нажмите кл. \"Enter\" или \"Esc\".");
        EXPECT_EQ(crt::RowAttrs(18, 17, 17), "ec");  // blinking yellow on red
      })
      .Keys("x{Esc}");
  // The x typed at the closing prompt has no effect; only the Esc after it ends the directive.
  p.ControlQueueing();
  EXPECT_EQ(p.k.ctx.DialogState, -2);
  EXPECT_TRUE(keys.Done());
  // The parameters stay loaded in p although the directive was left with Esc.
  EXPECT_EQ(p.q.type, 3);
  EXPECT_EQ(p.q.CC, 2);

  // The counterpart of the unlimited system above: a finite CZ is printed as a number, and this
  // time Enter closes the screen.
  WriteSource("n.isx", Make(4, 3, 2, 2, 7));
  keys.Keys("n{Enter}").Check([] { EXPECT_EQ(Row(14), "   Максимальное количество заявок в СМО: 7"); }).Keys("{Enter}");
  p.ControlQueueing();
  EXPECT_TRUE(keys.Done());
}

// ---------------------------------------------------------------- directive 3 --

TEST_F(Program, EvaluationWritesTheResultsFile) {
  WriteSource("t1.isx", Make(1, 2, 5, 1, -1));
  keys.Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 3 - оценка системы массового обслуживания");
        EXPECT_EQ(Row(6), "   Укажите базовое имя <*> для решения задачи  по исходным данным");
        EXPECT_EQ(Row(7), " из файла \"<*>.ISX\"  и нажмите кл. \"Enter\":");
      })
      .Keys("t1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), "   Решается задача по исходным данным из  файла \"t1.isx\".");
        EXPECT_EQ(Row(7), "   Задача решена.");
        EXPECT_EQ(Row(8), "   Результаты записаны в файл \"t1.rez\".");
        EXPECT_EQ(crt::RowAttrs(8, 32, 32), "d1");
        EXPECT_EQ(Row(9), "   Нажмите кл. \"Enter\".");
        EXPECT_EQ(crt::RowAttrs(9, 17, 17), "ec");
      })
      .Keys("{Enter}");
  p.EvaluateQueueing();
  EXPECT_TRUE(keys.Done());
  const std::string first = ReadFile("t1.rez");
  size_t lines = 0;
  // Counts line ends, stepping over both characters of each pair. A last line without CR LF would
  // not be counted, so the total also requires the file to end with one.
  for (size_t at = 0; (at = first.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
  EXPECT_EQ(lines, 37u);
  // Here RO = 2/5 = 0.4, and the mean number in a single-channel system is RO/(1-RO) = 0.4/0.6 =
  // 0.6667.
  EXPECT_NE(first.find("\r\n 6.6666666667E-01 - среднее количество требований в системе,\r\n"), std::string::npos);
  // The row for time zero: no request has left the system yet, so the first probability is 0,
  // while with probability 1-RO = 0.6 a request finds the channel free and does not wait at all.
  EXPECT_NE(first.find("\r\n   0.0000000000E+00    0.000000    0.600000\r\n"), std::string::npos);

  // Again on the same file: the same results.
  keys.Keys("t1{Enter}{Enter}");
  p.EvaluateQueueing();
  EXPECT_EQ(ReadFile("t1.rez"), first);
}

// The last system has RO/c = 210/200 = 1.05, which is allowed because its places are limited. Over
// the 32567 places beyond the channels the ratio grows to about 1E+690, far past the range of a
// double, so plain products of the state weights would overflow.
TEST_F(Program, BigSystemsAreEvaluated) {
  // A thousand channels at a load of 990, a thousand channels with 30000 places,
  // 200 channels with 32767 places at a load of 210.
  for (const auto& q : {Make(3, 990, 1, 1000, -1), Make(4, 900, 1, 1000, 30000), Make(4, 210, 1, 200, 32767)}) {
    SCOPED_TRACE(q.CZ);
    WriteSource("big.isx", q);
    keys.Keys("big{Enter}").Check([] { EXPECT_EQ(Row(7), "   Задача решена."); }).Keys("{Enter}");
    p.EvaluateQueueing();
    EXPECT_EQ(p.k.ctx.DialogState, 0);
    EXPECT_TRUE(keys.Done());
    const std::string rez = ReadFile("big.rez");
    size_t lines = 0;
    for (size_t at = 0; (at = rez.find("\r\n", at)) != std::string::npos; at += 2) ++lines;
    EXPECT_EQ(lines, 37u);
  }
}

// LA is still below the limit in both cases, but by only 0.00005, which is inside the tolerance of
// 0.0001 and therefore refused. One channel is compared with 1.0, several with CC, hence the two
// wordings.
TEST_F(Program, RefusedEvaluationLeavesNoResultsFile) {
  const std::string tail[] = {" Оценка характеристик системы массового обслуживания не производится.",
                              " Решение будет прервано. Нажмите кл. \"Enter\"."};
  const std::string queue = " Длина очереди требований будет очень велика или даже неограниченно расти.";
  const struct {
    const char* name;
    QueueParams q;
    std::vector<std::string> rows;  // from row 8 on
  } cases[] = {
      {"single_channel",
       Make(1, 0.99995, 1, 1, -1),
       {" С точностью до  0.0001  параметр RO=LA/MU больше или равен 1.0 .",
        " При этом  LA= 9.9995000000E-01  и  MU= 1.0000000000E+00 .", queue, tail[0], tail[1]}},
      {"two_channels",
       Make(3, 1.99995, 1, 2, -1),
       {" С точностью до  0.0001  параметр RO=LA/MU больше или равен CC.",
        " При этом  LA= 1.9999500000E+00,  MU= 1.0000000000E+00  и  СС=2.", queue, tail[0], tail[1]}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSource("r.isx", c.q);
    // Older results are planted because a refusal must remove them; otherwise they would pass for
    // the results of the present data.
    WriteFile("r.rez", "older results\r\n");
    keys.Keys("r{Enter}").Check([&c] {
      EXPECT_EQ(crt::RowAttrs(7, 1, 1), "f0");
      for (size_t i = 0; i < c.rows.size(); ++i) EXPECT_EQ(Row(8 + static_cast<int>(i)), c.rows[i]);
      EXPECT_EQ(crt::RowAttrs(8, 2, 2), "f4");
      // The row after the message must be empty: five lines fill rows 8 to 12, so row 13 is
      // checked.
      EXPECT_EQ(Row(8 + static_cast<int>(c.rows.size())), "");
    });
    keys.Keys("{Enter}");
    p.EvaluateQueueing();
    EXPECT_EQ(p.k.ctx.DialogState, 2);
    EXPECT_TRUE(keys.Done());
    EXPECT_FALSE(fs::exists("r.rez"));
  }
}

// A results name that is a symbolic link is the user's: a refused evaluation
// leaves the link, and the file it leads to, as they were (a dangling link too).
TEST_F(Program, RefusedEvaluationLeavesALinkByTheResultsName) {
  fs::create_directory("keep");
  WriteFile("keep/mine.rez", "my own file\r\n");
  const struct {
    const char* name;
    const char* target;
  } cases[] = {{"link_to_a_file", "keep/mine.rez"}, {"dangling_link", "keep/none.rez"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteSource("r.isx", Make(1, 0.99995, 1, 1, -1));
    fs::create_symlink(c.target, "r.rez");
    keys.Keys("r{Enter}{Enter}");
    p.EvaluateQueueing();
    EXPECT_EQ(p.k.ctx.DialogState, 2);
    EXPECT_TRUE(keys.Done());
    EXPECT_TRUE(fs::is_symlink("r.rez"));
    // Comparing the stored target shows that the link was neither replaced nor redirected, which
    // its mere presence would not prove.
    EXPECT_EQ(fs::read_symlink("r.rez"), c.target);
    EXPECT_EQ(ReadFile("keep/mine.rez"), "my own file\r\n");
    EXPECT_FALSE(fs::exists("keep/none.rez"));
    // Removes the link itself, not the file it leads to. The next pass needs the name free,
    // because create_symlink throws when it is taken.
    fs::remove("r.rez");
  }
}

TEST_F(Program, FailedResultsWriteKeepsTheOlderResults) {
  WriteSource("w.isx", Make(1, 2, 5, 1, -1));
  WriteFile("w.rez", "older results\r\n");
  // Makes the closing of the temporary file fail. Results go to "prom" first and take their final
  // name only after a successful close, so a failure at this moment must leave w.rez as it was and
  // no "prom" behind.
  files::SetFaultHook([](std::string_view op, std::string_view name) {
    return op == "close" && name.find("prom") != std::string_view::npos;
  });
  keys.Keys("{Enter}3{Enter}w{Enter}").Check([] { ExpectFailure("prom"); });
  MenuAgainThenLeave();
  p.Run();
  // The hook is not part of the fixture and would go on failing closes in later tests if it stayed
  // set.
  files::SetFaultHook(nullptr);
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("w.rez"), "older results\r\n");
  EXPECT_FALSE(fs::exists("prom"));
}

// ------------------------------------------------------------- menu and flows --

TEST_F(Program, MenuRefusesNumbersOutsideTheDirectivesAndLeavesOnZero) {
  keys.Keys("{Enter}").Check([] {
    ExpectMainMenu("KVEMORA");
    EXPECT_EQ(crt::RowAttrs(7, 5, 5) + crt::RowAttrs(7, 7, 7), "e242");
    EXPECT_EQ(Row(10), "    3 - оценка системы массового обслуживания");
    EXPECT_EQ(Row(11), "    4 - просмотр результатов решения");
  });
  // 4 is the last directive, so 5 is the first number past the menu.
  RefuseDirectiveNumber("5").Keys("0{Enter}");
  p.Run();
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
}

// The number of Esc keys in each script carries the rule. At the title, at the menu and at a
// refused menu answer, one leaves the program; inside a directive the first only returns to the
// menu, where a 0 or a second Esc is still needed.
TEST_F(Program, EscLeavesTheProgramFromTheTitleOrTheMenuButOnlyTheDirectiveInside) {
  for (const char* script : {"{Esc}", "{Enter}{Esc}", "{Enter}5{Enter}{Esc}", "{Enter}x{Enter}{Esc}",
                             "{Enter}1{Enter}{Esc}0{Enter}", "{Enter}3{Enter}{Esc}{Esc}"}) {
    SCOPED_TRACE(script);
    QueueingProgram fresh;
    keys.Keys(script);
    fresh.Run();
    EXPECT_TRUE(keys.Done());
    EXPECT_EQ(Row(1), "");
  }
}

TEST_F(Program, InstructionFileOpensFromThePromptsAndKeepsToTheWindowWidth) {
  const std::string help = files::FindHelpFile("kvemora.hlp");
  ASSERT_FALSE(help.empty());
  auto in = files::TextReader(help);
  std::string first;
  for (int n = 1; !in.Eof(); ++n) {
    const std::string line = in.ReadLine();
    if (n == 1) first = line;
    // Lines of at most 66 characters, so none wraps in the viewer's window.
    size_t chars = 0;
    // Counts characters, not bytes, by skipping UTF-8 continuation bytes, which have the form
    // 10xxxxxx. A Cyrillic letter takes two bytes, so "СМО" is 6 bytes but counts as 3.
    for (unsigned char ch : line) chars += (ch & 0xC0) != 0x80;
    EXPECT_LE(chars, 66u) << "line " << n;
  }
  // F1 at the menu prompt, and inside a directive's value prompt.
  auto shown = [first] {
    // Columns 7 to 73 are 67 cells: one leading blank and the 66 characters a line may have.
    // Trailing blanks are cut before the comparison, so the first line of the help file must not
    // end with one.
    std::string row = crt::RowText(7, 7, 73);
    while (!row.empty() && row.back() == ' ') row.pop_back();
    EXPECT_EQ(row, " " + first);
  };
  keys.Keys("{Enter}{F1}").Check(shown).Keys("{End}1{Enter}h{Enter}{F1}").Check(shown).Keys("{Esc}{Esc}");
  p.Run();
  EXPECT_TRUE(keys.Done());
  EXPECT_FALSE(fs::exists("h.isx"));
  EXPECT_FALSE(fs::exists("prom.isx"));
}

TEST_F(Program, MalformedSourceFileIsReportedAndTheMenuComesBack) {
  // The type is valid, but the second line, where LA belongs, is not a number.
  WriteFile("bad.isx", "1\r\nx\r\n");
  keys.Keys("{Enter}3{Enter}bad{Enter}").Check([] { ExpectFailure("нарушен формат данных"); });
  MenuAgainThenLeave();
  p.Run();
  EXPECT_TRUE(keys.Done());
  EXPECT_FALSE(fs::exists("bad.rez"));
}

// Names that lead to a pipe or a device: each directive refuses them at its file
// prompt with the usual failure, without waiting on the pipe or writing the device,
// and the menu comes back.
TEST_F(Program, APipeOrADeviceIsRefusedAndTheMenuComesBack) {
  testsupport::ExpectRefusedAtTheMenu(
      keys, testsupport::UsualMenuRefusals(), "{Enter}",
      [] { EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними."); },
      [] {
        QueueingProgram fresh;
        fresh.Run();
      });
  EXPECT_TRUE(fs::is_symlink("dev.isx"));
}

// Source data and results saved onto names that are symbolic links land on the
// files the links lead to; the links stay. A results name that leads to a device is
// refused and the device left as it was.
TEST_F(Program, SavesGoThroughSymbolicLinks) {
  fs::create_directory("data");
  fs::create_symlink("data/s.isx", "s.isx");  // dangling: input makes the file
  fs::create_symlink("data/s.rez", "s.rez");
  // No extra Enter follows the name: a dangling link does not count as an existing file, so the
  // question about replacing it does not appear.
  keys.Keys("s{Enter}1{Enter}2{Enter}5{Enter}{Enter}");
  p.InputQueueing();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("data/s.isx"), "1\r\n 2.0000000000E+00\r\n 5.0000000000E+00\r\n1\r\n-1\r\n");
  keys.Keys("s{Enter}{Enter}");
  p.EvaluateQueueing();
  EXPECT_TRUE(keys.Done());
  EXPECT_NE(ReadFile("data/s.rez").find("РЕЗУЛЬТАТЫ ОЦЕНКИ"), std::string::npos);
  EXPECT_TRUE(fs::is_symlink("s.isx"));
  EXPECT_TRUE(fs::is_symlink("s.rez"));
  EXPECT_FALSE(fs::exists("prom"));
  // The temporary file must be gone both beside the link and beside the file it leads to.
  EXPECT_FALSE(fs::exists("data/prom"));

  WriteSource("d.isx", Make(1, 2, 5, 1, -1));
  fs::create_symlink("/dev/null", "d.rez");
  QueueingProgram fresh;
  keys.Keys("{Enter}3{Enter}d{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Не удалось переименовать файл \"prom\" в \"d.rez\"."); })
      .Keys("{Enter}0{Enter}");
  fresh.Run();
  EXPECT_TRUE(keys.Done());
  // The refused rename must leave the link in place; an ordinary file put over it would fail here.
  EXPECT_TRUE(fs::is_symlink("d.rez"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_FALSE(fs::exists("prom"));
}

// A person enters an M/M/3/10 system, evaluates it and reads the results.
TEST_F(Program, EnterEvaluateAndViewAMultichannelLossSystem) {
  // The answers are type 4, LA=2.4, MU=1, CC=3 and CZ=10. The whole session runs in one call of
  // Run, so the results written by directive 3 are opened by directive 4 from the same menu.
  keys.Keys("{Enter}1{Enter}mm3{Enter}4{Enter}2.4{Enter}1{Enter}3{Enter}10{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), "  Оценивается СМО 4-го типа: многоканальная с потерями требований");
        EXPECT_EQ(Row(11), "  Количество каналов обслуживания равно CC= 3");
        EXPECT_EQ(Row(12), "  Максимальное количество требований в системе равно CZ= 10");
      })
      .Keys("{Enter}3{Enter}mm3{Enter}{Enter}4{Enter}")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 4 - просмотр результатов решения");
        EXPECT_EQ(Row(6), "   Укажите имя  \"<*>.rez\"  для просмотра результатов решения");
        EXPECT_EQ(Row(7), "   и нажмите кл. \"Enter\":");
      })
      .Keys("MM3.REZ{Enter}")
      .Check([] {
        // The name is shown as typed, although the file on disk is mm3.rez.
        EXPECT_EQ(Row(6), "   Показаны значения строк существующего  файла \"MM3.REZ\":");
        EXPECT_EQ(Row(8), "   0        ИСХОДНЫЕ ДАННЫЕ И РЕЗУЛЬТАТЫ ОЦЕНКИ  СМО:");
        EXPECT_EQ(RowFrom(10, 13), "   Тип СМО: многоканальная с потерями требований");
        EXPECT_EQ(RowFrom(14, 13), "   Максимальное количество требований в СМО: 10");
        EXPECT_EQ(Row(23), "");
      })
      .Keys("{PgDn}")
      .Check([] {
        EXPECT_EQ(Row(8), "   15       ЗАКОНЫ РАСПРЕДЕЛЕНИЯ ВРЕМЕНИ ПРЕБЫВАНИЯ ТРЕБОВАНИЯ");
        EXPECT_EQ(RowFrom(12, 13).substr(0, 35), "   0.0000000000E+00    0.000000    ");
      })
      .Keys("{PgDn}")
      .Check([] {
        EXPECT_EQ(Row(8).substr(0, 5), "   30");
        // The time takes the first 19 characters (3 blanks and 16 of the number), and the first
        // probability the next 12. The table thus ends where that probability reaches 0.999.
        EXPECT_EQ(RowFrom(14, 13).substr(19, 12), "    0.999000");
        EXPECT_EQ(Row(15), "");
        EXPECT_EQ(Row(23), "   Файл просмотрен до конца.");
      })
      .Keys("{End}0{Enter}");
  p.Run();
  EXPECT_TRUE(keys.Done());
  const std::string rez = ReadFile("mm3.rez");
  EXPECT_NE(rez.find("   Количество каналов обслуживания: 3\r\n"), std::string::npos);
  // The characteristics agree with what the evaluation holds.
  EXPECT_NE(rez.find(files::Exp17(p.ev.ch.Ls) + " - среднее количество требований в системе,"), std::string::npos);
  EXPECT_EQ(p.q.CZ, 10);
}

}  // namespace
}  // namespace queueing
