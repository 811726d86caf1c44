// The network program's menu, load and save, node and line characteristics, the
// network tasks and the distances, on the screen and in the files they leave.
#include <string>

#include "example_network.h"
#include "network/netfile.h"
#include "network/network.h"
#include "program_fixture.h"
#include "shell/shell.h"
#include "testing/fifo_partner.h"

namespace {

using network::NetDatabase;
using network::NetLine;
using network::NetNode;

using nettest::kExample;

// Adds short builders to the fixture, so that a test can fill p.db directly and call one directive
// without going through the menu.
class Program : public ProgramFixture {
 protected:
  // Nodes go in at the head, so the last one added is first in the list. NodeCount is not raised
  // by this: a successful save sets it, and a test that needs it earlier must set it itself.
  NetNode* Node(int n, double lat = 0, double lon = 0, int marker = 0) {
    NetNode* x = p.db.AddNode(int16_t(n));
    x->Lat = lat, x->Lon = lon, x->Marker = int16_t(marker);
    return x;
  }
  // Both ends are looked up by number, so the nodes have to be added before the line. It gets a
  // single channel group; a is the start and b the end, which decides the sign of Flow later.
  NetLine* Line(int a, int b, int kind, int count) {
    NetLine* l = p.db.AddLine(p.db.FindNumber(a), p.db.FindNumber(b));
    NetDatabase::AddGroup(l, int16_t(kind), int16_t(count));
    return l;
  }
};

// --- menu ---------------------------------------------------------------------------

TEST_F(Program, MenuWrongNumberAndExit) {
  // The whole dialogue is queued before Run is called, and each Check looks at the screen at its
  // place in the script. The first Enter leaves the title.
  keys.Keys("{Enter}")
      .Check([] {
        EXPECT_EQ(Row(1), "                Вы работаете с программой \"TRASSET\".");
        EXPECT_EQ(Row(4), " Могут быть исполнены директивы:");
        EXPECT_EQ(Row(5), "    0 - выход из программы;");
        // Column 5 holds the directive's digit and column 6 the blank after it, so the two
        // attributes show that the digit alone is picked out.
        EXPECT_EQ(Attrs(5, 5, 6), "e242");
        EXPECT_EQ(Row(7), "    2 - изменение состава и характеристик узлов связи;");
        EXPECT_EQ(Row(14), "    9 - определение расстояний;");
        EXPECT_EQ(Row(15), " Наберите номер выбранной директивы и нажмите кл.\"Enter\":");
        // Column 51 is the first letter of the key name "Enter", which has a colour of its own
        // within the prompt.
        EXPECT_EQ(Attrs(15, 51, 51), "f2");
      })
      .Keys("12{Enter}")
      .Check([] {
        // 12 is a number, but beyond the last directive, 9.
        EXPECT_EQ(Row(19), " Номер директивы ошибочен!");
        EXPECT_EQ(Attrs(19, 2, 2), "f4");
        EXPECT_EQ(Row(21), " и нажмите кл. \"Enter\".");
      })
      .Keys("{Sp}")
      .Check([] {
        // The key that dismisses the message also blanks its rows, while the menu stays and takes
        // another number.
        EXPECT_EQ(Row(19), "");
        EXPECT_EQ(Row(15), " Наберите номер выбранной директивы и нажмите кл.\"Enter\":");
      })
      .Keys("0{Enter}");
  p.Run();
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(ScreenIsClearGreyOnBlack());
}

TEST_F(Program, EscLeavesFromTheTitleTheMenuAndItsRetryPrompt) {
  // The scripts press Esc at the title, at the menu, and at the message that follows the wrong
  // answer "x".
  for (const char* script : {"{Esc}", "{Enter}{Esc}", "{Enter}x{Enter}{Esc}"}) {
    network::NetProgram fresh;
    keys.Keys(script);
    fresh.Run();
    // Done confirms that the program read the whole script; keys left over would mean that it
    // ended too early.
    EXPECT_TRUE(keys.Done()) << script;
    EXPECT_TRUE(ScreenIsClearGreyOnBlack()) << script;
  }
}

TEST_F(Program, SuiteItemFourRunsTheProgramWithAFreshDatabase) {
  shell::ProgramTable programs;
  programs[4] = network::NetworkProgram;
  // The first Enter and the 4 belong to the suite's own menu, and only then does the network
  // program show its title. There directive 2 enters node 7 with latitude 1, longitude 2 and
  // marker 0, and directive 0 asks to leave.
  keys.Keys("{Enter}4{Enter}")
      .Check([] { EXPECT_EQ(Row(2).substr(0, 13), " 1   TRASSET "); })
      .Keys("{Enter}2{Enter}7{Enter}1{Enter}2{Enter}0{Enter}{Enter}0{Enter}")
      // The node is not written: leaving asks, and N leaves without it.
      .Check([] { EXPECT_EQ(Row(19), " База данных изменена и не записана. Записать? Нажмите кл.\"Y\" или \"N\":"); })
      .Keys("n")
      .Keys("4{Enter}{Enter}5{Enter}")
      .Check([] { EXPECT_EQ(Row(5), " Список узлов пуст! База данных не введена."); })
      .Keys("{Enter}0{Enter}0{Enter}");
  // The second run of item 4 finds an empty node list, so nothing survives from the first. It
  // changes nothing either, and its 0 leads straight back to the suite, where the last 0 ends the
  // run.
  shell::RunSuite(programs);
  EXPECT_TRUE(keys.Done());
}

// --- load and save -----------------------------------------------------------------

TEST_F(Program, LoadThenSaveWritesTheReverseOrder) {
  WriteFile("net.dat", kExample);
  // The directive is called directly, so the script starts at the file name prompt with no title
  // or menu keys.
  keys.Keys("net.dat{Enter}")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 1 - загрузка базы данных.");
        EXPECT_EQ(Row(6), " Укажите имя файла с исходными данными и нажмите кл. \"Enter\":");
        EXPECT_EQ(Row(7), " NF= net.dat");
        EXPECT_EQ(Row(19), " База данных загружена. Нажмите кл. \"Enter\".");
        EXPECT_EQ(Attrs(19, 38, 38), "d9");
      })
      .Keys("{Enter}");
  p.LoadDirective();
  EXPECT_TRUE(keys.Done());
  // Stops here if the list is not as loaded, since the save below depends on it: node 1 came last
  // in the file and is now the head.
  ASSERT_EQ(p.db.Nodes->Number, 1);
  EXPECT_EQ(p.db.NodeCount, 2);

  keys.Keys("NET.OUT{Enter}")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 4 - запоминание базы  данных.");
        EXPECT_EQ(Row(5), " Укажите имя файла для новой базы данных и нажмите кл.\"Enter\":");
        EXPECT_EQ(Row(7), " База данных записана.");
      })
      .Keys("{Enter}");
  p.SaveDirective();
  EXPECT_TRUE(keys.Done());
  // The rows end with CR LF, and the blank after the last channel pair is part of the format.
  EXPECT_EQ(ReadFile("NET.OUT"),
            "2\r\n"
            "1   59.5700   30.1900    0\r\n"
            "2   55.4530   37.3700    4\r\n"
            "\r\n"
            "1\r\n"
            "1     1     2     0\r\n"
            "2     5  12    7   3 \r\n");
  // The save goes through a temporary file, which must not be left behind.
  EXPECT_FALSE(std::filesystem::exists("prom"));

  // Saving over an existing file asks first; Enter confirms.
  keys.Keys("net.dat{Enter}")
      .Check([] { EXPECT_EQ(Row(20), " Файл \"net.dat\" уже существует."); })
      .Keys("{Enter}{Enter}");
  p.SaveDirective();
  EXPECT_TRUE(keys.Done());
  // Saving does not alter the lists, so two saves in a row give the same bytes. net.dat now holds
  // the reversed order instead of kExample.
  EXPECT_EQ(ReadFile("net.dat"), ReadFile("NET.OUT"));
}

TEST_F(Program, MalformedFileKeepsTheDatabase) {
  Node(8, 1, 1);
  // The file announces two nodes and holds one, so the load fails after a node has already been
  // read.
  WriteFile("bad.dat", "2\r\n1 10 20 0\r\n");
  keys.Keys("bad.dat{Enter}")
      .Check([] {
        EXPECT_EQ(Row(22), " Файл \"bad.dat\" не загружен: файл кончился раньше, чем ожидалось.");
        EXPECT_EQ(Attrs(22, 2, 2), "e4");
      })
      .Keys("{Enter}");
  p.LoadDirective();
  EXPECT_TRUE(keys.Done());
  ASSERT_NE(p.db.Nodes, nullptr);
  // Node 8 alone remains: neither was the list cleared nor was node 1 of the broken file put into
  // it.
  EXPECT_EQ(p.db.Nodes->Number, 8);
  EXPECT_EQ(p.db.Nodes->Next, nullptr);
  EXPECT_EQ(p.kit.ctx.DialogState, 0);
}

TEST_F(Program, LoadOfAMissingFileAndEsc) {
  // A missing file leads to a prompt that can be left with Esc, and the directive then ends
  // without loading anything.
  keys.Keys("none.dat{Enter}").Check([] { EXPECT_EQ(Row(20), " Файл \"none.dat\" не существует."); }).Keys("{Esc}");
  p.LoadDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(p.db.Empty());
}

TEST_F(Program, SaveEmptyAndNodesOnly) {
  // The empty script puts the check before any key: with nothing to save, no file name is asked
  // for and the directive goes straight to its closing prompt.
  keys.Keys("")
      .Check([] {
        EXPECT_EQ(Row(5), " Список линий пуст!");
        EXPECT_EQ(Row(6), " Список узлов пуст! База данных не введена.");
        EXPECT_EQ(Row(7), " База данных не записана.");
        EXPECT_EQ(Attrs(7, 2, 2), "e4");
        EXPECT_EQ(Row(23), "   Исполнение директивы закончено. Нажмите кл. \"Enter\".");
      })
      .Keys("{Enter}");
  p.SaveDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_FALSE(std::filesystem::exists("prom"));

  // A node without lines is enough for a save; only the line list is reported as empty.
  Node(4, 1.5, -2.25, 3);
  keys.Keys("nodes.dat{Enter}")
      .Check([] {
        EXPECT_EQ(Row(7), " База данных записана.");
        EXPECT_EQ(Row(8), " Список линий пуст!");
      })
      .Keys("{Enter}");
  p.SaveDirective();
  EXPECT_TRUE(keys.Done());
  // The line count 0 is still written after the blank row, because a file that ends before it is
  // refused on loading.
  EXPECT_EQ(ReadFile("nodes.dat"), "1\r\n4    1.5000   -2.2500    3\r\n\r\n0\r\n");
  // The count comes from the save, which counts the list; adding the node had left it at 0.
  EXPECT_EQ(p.db.NodeCount, 1);
  EXPECT_EQ(p.db.LineCount, 0);
}

TEST_F(Program, WriteFailureLeavesTheOldFile) {
  Node(1);
  WriteFile("keep.dat", "old");
  // Failing both "write" and "close" breaks the save after the file name and the overwrite have
  // been accepted.
  files::SetFaultHook([](std::string_view op, std::string_view) { return op == "write" || op == "close"; });
  keys.Keys("keep.dat{Enter}{Enter}")
      .Check([] { EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними."); })
      .Keys("{Enter}");
  p.SaveDirective();
  // The hook is global and would break the saves of later tests, so it is taken off right after
  // the directive and before the checks.
  files::SetFaultHook(nullptr);
  EXPECT_TRUE(keys.Done());
  // The old content survives because the new text does not go into keep.dat until it has been
  // written in full.
  EXPECT_EQ(ReadFile("keep.dat"), "old");
  EXPECT_FALSE(std::filesystem::exists("prom"));
  // Nothing was saved, so the node count of the last save stands.
  EXPECT_EQ(p.db.NodeCount, 0);
}

TEST_F(Program, SaveLeavesTheUsersOwnPromFileAlone) {
  // A database may be called "prom", the name the system gives its temporary files.
  Node(1);
  WriteFile("PROM", "mine");
  // other.dat is new, so there is no overwrite question: one Enter ends the name and the other
  // answers the closing prompt.
  keys.Keys("other.dat{Enter}{Enter}");
  p.SaveDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("PROM"), "mine");
  const std::string saved = "1\r\n1    0.0000    0.0000    0\r\n\r\n0\r\n";
  EXPECT_EQ(ReadFile("other.dat"), saved);

  // Saved over itself after the confirmation, it holds the database.
  keys.Keys("prom{Enter}{Enter}{Enter}");
  p.SaveDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(ReadFile("PROM"), saved);
  // Counts the regular files in the scratch directory. Two, other.dat and PROM, show that no
  // temporary file stayed and that no separate lower-case file was made.
  size_t files = 0;
  for (const auto& e : std::filesystem::directory_iterator(".")) files += e.is_regular_file();
  EXPECT_EQ(files, 2u);
}

// A database named by a pipe is refused at load, and a save onto a device, both
// with the usual failure and without waiting on the pipe; the database in memory
// stays as it was.
TEST_F(Program, APipeOrADeviceIsRefused) {
  const testsupport::FifoPartner pipe("w.dat");
  // Without the pipe the load would meet a missing file and a different message, so the test
  // cannot go on.
  ASSERT_TRUE(pipe.Made());
  std::filesystem::create_symlink("/dev/null", "dev.dat");
  Node(8, 1, 1);
  keys.Keys("w.dat{Enter}")
      .Check([] {
        EXPECT_EQ(Row(22), " Не удалось открыть файл \"w.dat\".");
        EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними.");
      })
      .Keys("{Enter}");
  p.LoadDirective();
  EXPECT_TRUE(keys.Done());
  ASSERT_NE(p.db.Nodes, nullptr);
  EXPECT_EQ(p.db.Nodes->Number, 8);

  // The device is refused as soon as the name is entered, with no question about overwriting.
  keys.Keys("dev.dat{Enter}")
      .Check([] { EXPECT_EQ(Row(22), " Не удалось создать файл \"dev.dat\"."); })
      .Keys("{Enter}");
  p.SaveDirective();
  EXPECT_TRUE(keys.Done());
  // Both the link and the device behind it must still be what they were; a save that renamed its
  // result onto the name would have put a regular file there.
  EXPECT_TRUE(std::filesystem::is_symlink("dev.dat"));
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_FALSE(std::filesystem::exists("prom"));
  EXPECT_EQ(p.db.NodeCount, 0) << "nothing was saved";
}

// Saving onto symbolic links writes the files they lead to; the links stay.
TEST_F(Program, SavesGoThroughSymbolicLinks) {
  std::filesystem::create_directory("data");
  std::filesystem::create_symlink("data/new.dat", "new.dat");  // dangling: the save makes the file
  WriteFile("data/old.dat", "old");
  std::filesystem::create_symlink("data/old.dat", "old.dat");
  Node(1);
  const std::string saved = "1\r\n1    0.0000    0.0000    0\r\n\r\n0\r\n";
  // The link exists but its target does not, so this counts as a new file and is saved without a
  // question. old.dat leads to an existing file and does ask.
  keys.Keys("new.dat{Enter}{Enter}");
  p.SaveDirective();
  keys.Keys("old.dat{Enter}")
      .Check([] { EXPECT_EQ(Row(20), " Файл \"old.dat\" уже существует."); })
      .Keys("{Enter}{Enter}");
  p.SaveDirective();
  EXPECT_TRUE(keys.Done());
  for (const char* name : {"new.dat", "old.dat"}) {
    // Writing to the link's own name would have turned it into a regular file and left the one
    // under data unchanged.
    EXPECT_TRUE(std::filesystem::is_symlink(name)) << name;
    EXPECT_EQ(ReadFile(std::string("data/") + name), saved) << name;
  }
  EXPECT_FALSE(std::filesystem::exists("prom"));
}

// --- directives 5 and 6 ------------------------------------------------------------

TEST_F(Program, NodeCharacteristics) {
  Node(3, 55.4530, 37.3700, 4);
  Node(7);
  Node(2);
  Node(9);
  // Node 3 is the start of this line and the end of the next, so its neighbours have to be
  // gathered from both ends. Node 9 is left without lines.
  Line(3, 7, 1, 1);
  Line(2, 3, 1, 1);
  keys.Keys("3{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), " Укажите номер узла и нажмите кл.\"Enter\": 3");
        EXPECT_EQ(Row(8), " Узлу 3 (55.4530,37.3700, 4) инцидентны узлы:  2 7.");
        // Columns 1 to 6 are the text and column 7 is the node number, which has its own colour.
        EXPECT_EQ(Attrs(8, 1, 7), "f1f1f1f1f1f1e1");
      })
      .Keys("{Enter}");
  p.NodeInfoDirective();
  // This script serves two calls in a row: the Enter after the isolated node ends the first, and
  // the 4, a number that is not in the list, belongs to the second.
  keys.Keys("9{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), " Узел 9 (0.0000, 0.0000, 0) изолированный.");
        EXPECT_EQ(Attrs(8, 2, 2), "f4");
      })
      .Keys("{Enter}4{Enter}")
      .Check([] { EXPECT_EQ(Row(8), " Указанный узел отсутствует."); })
      .Keys("{Enter}");
  p.NodeInfoDirective();
  p.NodeInfoDirective();
  EXPECT_TRUE(keys.Done());
}

TEST_F(Program, EmptyListsEndWithTheDonePrompt) {
  // With an empty list neither directive asks for a number, so each uses up just one Enter.
  keys.Keys("")
      .Check([] { EXPECT_EQ(Row(5), " Список узлов пуст! База данных не введена."); })
      .Keys("{Enter}")
      .Check([] { EXPECT_EQ(Row(5), " Список линий пуст!"); })
      .Keys("{Enter}");
  p.NodeInfoDirective();
  p.LineInfoDirective();
  EXPECT_TRUE(keys.Done());
}

// Source 1, sink 3: 1-2 kind 5 x 10, 2-3 kind 5 x 6, and 3-1 (entered from the
// sink) kind 7 x 4.
class Tasks : public Program {
 protected:
  // The base SetUp has to run first to prepare the screen, directory and keyboard. The nodes go in
  // from 3 to 1, so the list runs from 1 to 3.
  void SetUp() override {
    Program::SetUp();
    Node(3, 50, 30);
    Node(2, 51, 31);
    Node(1, 52, 32, 4);
    l12 = Line(1, 2, 5, 10);
    l23 = Line(2, 3, 5, 6);
    l31 = Line(3, 1, 7, 4);
  }
  // These point into the lists of p.db and are of no use once the database has been cleared.
  NetLine *l12, *l23, *l31;
};

TEST_F(Tasks, MaximumFlowOnTheScreenAndOnTheLines) {
  // Kind 5 is entered twice to show that the repeat is refused without being lost from the set; 7
  // is then added and 0 ends the input. The negative number of transits is asked for again, and 1
  // allows the route through node 2.
  keys.Keys("1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(6), " Исполняется задание 1 - определение максимального связного потока");
        EXPECT_EQ(Row(8), " Укажите номер узла-источника и нажмите кл. \"Enter\":");
      })
      .Keys("1{Enter}3{Enter}")
      .Check([] {
        EXPECT_EQ(Row(12), " Укажите учитываемый при определении макс. связного потока тип КС - TKS");
        EXPECT_EQ(Row(13), " (для окончания ввода положить TKS=0) и нажмите кл. \"Enter\":");
        EXPECT_EQ(Row(14), " TKS=");
      })
      .Keys("5{Enter}")
      .Check([] { EXPECT_EQ(Row(23), " TKS= 5 - последнее введенное значение."); })
      .Keys("5{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Указанный вид КС задан повторно."); })
      .Keys("{Sp}7{Enter}0{Enter}")
      .Check([] {
        EXPECT_EQ(Row(12), " Укажите допустимое количество переприемов и нажмите кл. \"Enter\":");
        // The reminder of the last kind entered is wiped once the input of kinds has ended.
        EXPECT_EQ(Row(23), "");
      })
      .Keys("-1{Enter}")
      .Check([] { EXPECT_EQ(Row(19), "   Значение количества переприемов должно быть неотрицательным!"); })
      .Keys("{Sp}")
      .Check([] {
        for (int r = 19; r <= 21; ++r) EXPECT_EQ(Row(r), "") << r;
      })
      .Keys("1{Enter}")
      .Check([] {
        // The route 1-2-3 carries 6, the smaller of 10 and 6, and the direct line carries 4, which
        // makes 10.
        EXPECT_EQ(Row(16), " Максимальный связной поток из узла 1 в узел 3 равен 10");
        // Column 37 is the source's number; the blanks on both sides show where its colour begins
        // and ends.
        EXPECT_EQ(Attrs(16, 36, 38), "470747");
        // Column 53 is the blank before the result, and 54 and 55 are the two digits of 10.
        EXPECT_EQ(Attrs(16, 53, 55), "47ffff");
        EXPECT_EQ(Row(19), "   Задание исполнено.");
        EXPECT_EQ(Row(20), " Для визуализации потока отобразите схему связи в динамическом режиме.");
        EXPECT_EQ(Attrs(20, 51, 51), "ec");
      })
      .Keys("{Enter}");
  p.TasksDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(l12->Flow, 6);
  // The sign is the direction: this line starts at 3 and ends at 1, so a flow from 1 to 3 runs
  // against it and is negative.
  EXPECT_EQ(l31->Flow, -4);
  // A Display of -1 is what the line directive shows below as dynamic.
  EXPECT_EQ(l31->Display, -1);
  // The kinds entered are dropped when the task ends, so the next one starts with an empty set.
  EXPECT_TRUE(p.kinds.empty());

  // The line entered from the sink shows the flow from its end to its start.
  keys.Keys("1{Enter}3{Enter}")
      .Check([] {
        EXPECT_EQ(Row(9), " Узел-начало линии: 3 (50.0000,30.0000, 0)");
        EXPECT_EQ(Row(10), " Узел-конец  линии: 1 (52.0000,32.0000, 4)");
        EXPECT_EQ(Row(11), " Емкость линии (тип/кол-во КС ):   7/4");
        // The amount is shown without its sign, and the row below gives the direction instead.
        EXPECT_EQ(Row(12), " Общее количество каналов максимального потока в линии равно 4");
        EXPECT_EQ(Row(13), " (в направлении от 1 к 3)");
        EXPECT_EQ(Row(14), " Отображение - динамическое");
      })
      .Keys("{Enter}");
  p.LineInfoDirective();
  EXPECT_TRUE(keys.Done());
}

TEST_F(Tasks, SourceAndSinkErrors) {
  // Each wrong answer repeats only its own question. The source 1 stays accepted while the sink is
  // tried with -3, 8 and finally 1, which is refused for being equal to it.
  keys.Keys("1{Enter}0{Enter}")
      .Check([] { EXPECT_EQ(Row(19), "   Номер узла-источника должен быть положительным!"); })
      .Keys("{Sp}8{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Указанный номер узла-источника  отсутствует! Введена ли база?"); })
      .Keys("{Sp}1{Enter}-3{Enter}")
      .Check([] { EXPECT_EQ(Row(19), "   Номер узла-стока должен быть положительным!"); })
      .Keys("{Sp}8{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Указанный номер узла-стока в cписке узлов отсутствует!"); })
      .Keys("{Sp}1{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Номера узла-источника и узла-стока одинаковы!"); })
      .Keys("{Sp}{Esc}");
  p.TasksDirective();
  EXPECT_TRUE(keys.Done());
  // Leaving with Esc happens before any calculation, so the lines carry no flow and no closing
  // prompt appears.
  EXPECT_EQ(l12->Flow, 0);
  EXPECT_EQ(Row(23), "");
}

TEST_F(Tasks, TaskNumbersAndTheEmptyDatabase) {
  keys.Keys("3{Enter}").Check([] { EXPECT_EQ(Row(19), " Номер задания ошибочен!"); }).Keys("{Sp}0{Enter}");
  p.TasksDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(Row(23), "") << "task 0 ends without the done prompt";

  // Clearing p.db gives the empty case; the list is checked after the choice of task but before
  // any node number is asked for.
  p.db.Clear();
  keys.Keys("2{Enter}")
      .Check([] { EXPECT_EQ(Row(10), " Список узлов пуст! База данных не введена."); })
      .Keys("{Enter}");
  p.TasksDirective();
  EXPECT_TRUE(keys.Done());
}

TEST_F(Tasks, ShortestRoutesMarkTheLines) {
  // A mark is set beforehand on a line that is not on the shortest route, to show that the task
  // removes old marks as well as setting new ones.
  l12->Display = 1;
  keys.Keys("2{Enter}1{Enter}3{Enter}")
      .Check([] {
        EXPECT_EQ(Row(19), "   Задание исполнено.");
        EXPECT_EQ(Row(20), " Для представления результата отобразите схему связи в динамическом режиме.");
      })
      .Keys("{Enter}");
  p.TasksDirective();
  EXPECT_TRUE(keys.Done());
  // The direct line leads from 1 to 3 in one step against two through node 2, so it alone is
  // marked.
  EXPECT_EQ(l31->Display, 1);
  EXPECT_EQ(l12->Display, 0);
  EXPECT_EQ(l23->Display, 0);
}

// --- directive 9 ---------------------------------------------------------------------

TEST_F(Program, DistanceBetweenTwoNodes) {
  Node(2, 59.5700, 30.1900);
  Node(1, 55.4530, 37.3700);
  keys.Keys("")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 9 - определение расстояний.");
        EXPECT_EQ(Row(6), " Могут быть исполнены задания:");
        EXPECT_EQ(Row(9), "    2 - определение узлов, ближайших к заданному.");
        EXPECT_EQ(Row(10), " Наберите номер задания и нажмите кл.\"Enter\":");
      })
      .Keys("1{Enter}")
      .Check([] { EXPECT_EQ(Row(6), " Исполняется задание 1 - определение расстояния между двумя узлами."); })
      .Keys("1{Enter}9{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), " Укажите номер второго узла и нажмите кл.\"Enter\": 9 Указанный узел отсутствует!");
      })
      .Keys("{Sp}2{Enter}")
      .Check([] {
        // The coordinates are read as degrees, minutes and seconds: 55.4530 is 55 degrees 45
        // minutes 30 seconds. Taken as decimal degrees, the same figures would give about 627 km.
        EXPECT_EQ(Row(11), " Расстояние между узлами 1 и 2 равно 634.741 км.");
        EXPECT_EQ(Attrs(11, 38, 38), "e7");
      })
      .Keys("{Enter}");
  p.DistanceDirective();
  EXPECT_TRUE(keys.Done());
}

TEST_F(Program, NearestNodesInPagesOfThirteen) {
  // The nodes lie on the equator one degree apart, so node n is n - 1 times 111.197 km from node 1
  // and the expected order is that of the numbers.
  for (int n = 20; n >= 1; --n) Node(n, 0, n - 1);
  // The builder leaves the count at 0, and the upper limit for Q in the prompt comes from it. With
  // 20 nodes at most 19 can be near another, so 20 itself is refused.
  p.db.NodeCount = 20;
  keys.Keys("2{Enter}1{Enter}")
      .Check([] { EXPECT_EQ(Row(8), " Укажите количество ближайших узлов Q (0<Q<20) и нажмите кл.\"Enter\":"); })
      .Keys("20{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Количество ближайших узлов задано неверно!"); })
      .Keys("{Sp}15{Enter}")
      .Check([] {
        EXPECT_EQ(Row(9), " Ближайшими к узлу 1 являются узлы:");
        EXPECT_EQ(Row(10), "         2   111.197 км.");
        // Thirteen nodes fill rows 10 to 22. Node 14 is thirteen degrees away: 13 times 111.197
        // gives about 1445.56 km.
        EXPECT_EQ(Row(22), "        14  1445.560 км.");
        EXPECT_EQ(Row(23), "Нажмите кл.\"Enter\".");
      })
      .Keys("x{Enter}")
      .Check([] {
        // The "x" at the page prompt does nothing; Enter turns the page. Of the 15 nodes asked
        // for, 2 to 16, two are left for this one.
        EXPECT_EQ(Row(10), "        15  1556.757 км.");
        EXPECT_EQ(Row(11), "        16  1667.954 км.");
        // The rest of the first page has to be wiped, or its rows would look like further results.
        for (int r = 12; r <= 22; ++r) EXPECT_EQ(Row(r), "") << r;
        EXPECT_EQ(Row(23), "   Исполнение директивы закончено. Нажмите кл. \"Enter\".");
      })
      .Keys("{Enter}");
  p.DistanceDirective();
  EXPECT_TRUE(keys.Done());
}

TEST_F(Program, DistanceErrors) {
  // The database is empty throughout, yet the node number is still asked for: 1x fails as a
  // number, 0 fails the sign test, and only 3 gets as far as the search.
  keys.Keys("5{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Номер поддирективы ошибочен!"); })
      .Keys("{Sp}1{Enter}1x{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Нарушен формат ввода."); })
      .Keys("{Sp}")
      .Check([] {
        for (int r = 19; r <= 21; ++r) EXPECT_EQ(Row(r), "") << r;
      })
      .Keys("0{Enter}")
      .Check([] { EXPECT_EQ(Row(19), "   Номер узла должен быть положительным!"); })
      .Keys("{Sp}3{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Указанный узел отсутствует! Введена ли база?"); })
      .Keys("{Sp}{Esc}");
  p.DistanceDirective();
  EXPECT_TRUE(keys.Done());
  // Esc ends the directive without the closing prompt, unlike a finished calculation.
  EXPECT_EQ(Row(23), "");
}

// --- a whole session through the menu -------------------------------------------------

TEST_F(Program, BuildSaveReloadAndAnalyse) {
  // One script runs through the menu: directive 2 twice for the nodes, 3 for a line with the group
  // 5 12, where 0 0 ends the groups, then save, reload, maximum flow, line data and distance. An
  // extra or missing Enter in any step would shift all those after it.
  keys.Keys("{Enter}")
      // Two nodes and a line.
      .Keys("2{Enter}1{Enter}55.4530{Enter}37.3700{Enter}0{Enter}{Enter}")
      .Keys("2{Enter}2{Enter}59.5700{Enter}30.1900{Enter}4{Enter}{Enter}")
      .Keys("3{Enter}1{Enter}2{Enter}0{Enter}5 12{Enter}0 0{Enter}{Enter}")
      .Keys("4{Enter}s.net{Enter}{Enter}")
      .Keys("1{Enter}s.net{Enter}{Enter}")
      .Keys("7{Enter}1{Enter}1{Enter}2{Enter}5{Enter}0{Enter}0{Enter}")
      .Check([] { EXPECT_EQ(Row(16), " Максимальный связной поток из узла 1 в узел 2 равен 12"); })
      .Keys("{Enter}")
      .Keys("6{Enter}2{Enter}1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(11), " Емкость линии (тип/кол-во КС ):   5/12");
        // The ends are typed as 2 and 1, but the direction follows the flow calculated after the
        // reload, from 1 to 2.
        EXPECT_EQ(Row(13), " (в направлении от 1 к 2)");
        EXPECT_EQ(Row(14), " Отображение - динамическое");
      })
      .Keys("{Enter}")
      .Keys("9{Enter}1{Enter}2{Enter}1{Enter}")
      .Check([] { EXPECT_EQ(Row(11), " Расстояние между узлами 2 и 1 равно 634.741 км."); })
      .Keys("{Enter}0{Enter}");
  // The last 0 leaves without the question about saving: the database was saved and reloaded, and
  // the calculations that follow do not count as changes.
  p.Run();
  EXPECT_TRUE(keys.Done());
  // Node 2 was entered last and is therefore written first. The file keeps the state at the time
  // of the save, with Display 0, although the flow task changed it in memory afterwards.
  EXPECT_EQ(ReadFile("s.net"),
            "2\r\n"
            "2   59.5700   30.1900    4\r\n"
            "1   55.4530   37.3700    0\r\n"
            "\r\n"
            "1\r\n"
            "1     1     2     0\r\n"
            "1     5  12 \r\n");
}

}  // namespace
