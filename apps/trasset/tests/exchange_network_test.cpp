// The network database out and in from the command line: trasset export DB
// --format geojson|graphml, trasset import FILE DB [--replace], and the same through
// sorvata2 export network / import network, run as a user runs them. An export
// read back must give the database file byte for byte; the exports are judged by
// Python's json and xml.etree against a reading of the database file of the judge's
// own; every refusal leaves the directory as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "network/tests/exchange_databases.h"
#include "testing/executables.h"
#include "testing/file_helpers.h"
#include "testing/pty_session.h"
#include "testing/scratch_dir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::CommandRun;
using testsupport::ReadFile;
using testsupport::WriteFile;
using Words = std::vector<std::string>;

// The two ways in: the standalone program and the suite's tables.
struct Entry {
  // Serves twice: it names the executable to run, and it is the prefix expected before each
  // refusal on standard error.
  const char* exe;
  const char* program;  // the word after export / import in the suite, or nothing
};
// The order matters: tests that need only one way in take kEntries[0], the standalone program.
const Entry kEntries[] = {{"trasset", nullptr}, {"sorvata2", "network"}};

// What a directory holds: every entry's name, with the bytes of the regular files.
std::map<std::string, std::string> Snapshot() {
  // A map sorts by name, so two snapshots compare equal whatever order the directory is listed in.
  // A changed byte, a new file or a missing one makes them differ.
  std::map<std::string, std::string> all;
  // Only the top level is read. A directory gets a fixed text in place of bytes, so replacing it
  // with a regular file would show as a difference.
  for (const auto& e : fs::directory_iterator("."))
    all[e.path().filename().string()] = e.is_regular_file() ? ReadFile(e.path()) : std::string("<not a file>");
  return all;
}

// Empties the current directory (the scratch directory of the test).
void Clear() {
  // remove_all is needed because some refusal cases create directories as well as files.
  for (const auto& e : fs::directory_iterator(".")) fs::remove_all(e.path());
}

std::set<std::string> Names() {
  // For checks on which files exist, where their contents are compared separately or do not
  // matter.
  std::set<std::string> names;
  for (const auto& [name, bytes] : Snapshot()) names.insert(name);
  return names;
}

// Coordinates are written as degrees, then two digits of minutes and two of seconds: 55.4530 is 55
// degrees 45 minutes 30 seconds, or 55 + 45/60 + 30/3600 = 55.758333333 in the exports. The second
// node carries marker 4, and the one line from node 1 to node 2 has 3 channels of kind 7. The
// planted faults search for these very values, so a change here must be made there too.
const std::string kTwoNodes =
    nettest::DatabaseText({"two", {{1, 55.4530, 37.3700, 0}, {2, 59.5700, 30.1900, 4}}, {{1, 2, 0, {{7, 3}}}}});

class ExchangeNetwork : public testsupport::ScratchDirTest {
 protected:
  // The base class goes first. A fatal failure here keeps the test body from running, so an
  // executable that was not built is reported once instead of through a string of failed commands.
  void SetUp() override {
    ScratchDirTest::SetUp();
    for (const Entry& e : kEntries) ASSERT_TRUE(testsupport::Built(testsupport::ExecutablePath(e.exe)));
  }
  // `command` ("export" or "import") with its words through one entry.
  static CommandRun Run(const Entry& e, const std::string& command, const Words& words) {
    // The suite's extra word goes between the command and its arguments: "export net --format
    // geojson" for trasset becomes "export network net --format geojson" for sorvata2.
    Words args{command};
    if (e.program) args.push_back(e.program);
    args.insert(args.end(), words.begin(), words.end());
    CommandRun r = testsupport::RunCommand(testsupport::ExecutablePath(e.exe), args);
    // EXPECT rather than ASSERT, since gtest's fatal assertions return without a value and cannot
    // be used in a function that returns one.
    EXPECT_TRUE(r.exit.exited) << e.exe;
    return r;
  }
  // The judge's verdict on an export of `database`: "" when it holds.
  static std::string Judged(const std::string& kind, const std::string& database, const std::string& file) {
    // The script's path comes from the source tree because the test runs in a scratch directory.
    // The database and the export are passed as plain names and are looked up in that directory.
    const CommandRun r = testsupport::RunCommand(
        SORVATA_PYTHON,
        {(fs::path(SORVATA_SOURCE_TREE) / "apps/trasset/tests/judge_exchange.py").string(), kind, database, file});
    // The status is put into the text so that a judge that fails without printing anything still
    // gives a non-empty verdict.
    if (!r.exit.exited || r.exit.status != 0)
      return "judge: status " + std::to_string(r.exit.status) + "\n" + r.out + r.err;
    // Even with status 0, anything printed counts against the export: only silence on both streams
    // gives "".
    return r.out + r.err;
  }
};

// Both exports are checked by the judge, but only the GraphML one is read back. The final
// comparison is with the text the database was written from, so spacing and line ends must survive
// the trip as well as the values.
TEST_F(ExchangeNetwork, AGraphMLExportReadBackIsTheSameDatabaseFile) {
  struct Db {
    std::string name, text;
  };
  std::vector<Db> dbs;
  for (const nettest::ExchangeCase& c : nettest::ExchangeCases()) dbs.push_back({c.name, nettest::DatabaseText(c)});
  dbs.push_back({"seti12", nettest::Seti12Text()});
  dbs.push_back({"Сеть связи", kTwoNodes});  // a Cyrillic name with a blank
  for (const Entry& e : kEntries) {
    for (const Db& db : dbs) {
      SCOPED_TRACE(std::string(e.exe) + " " + db.name);
      // Without this the "back" of the previous round would still be there, and the import, run
      // without --replace, would be refused.
      Clear();
      WriteFile(db.name, db.text);
      for (const std::string kind : {"geojson", "graphml"}) {
        const CommandRun out = Run(e, "export", {db.name, "--format", kind});
        EXPECT_EQ(out.exit.status, 0) << out.err;
        EXPECT_EQ(out.out, "Записан файл " + db.name + "." + kind + "\n");
        EXPECT_EQ(out.err, "");
        EXPECT_EQ(Judged(kind, db.name, db.name + "." + kind), "");
      }
      const CommandRun in = Run(e, "import", {db.name + ".graphml", "back"});
      EXPECT_EQ(in.exit.status, 0) << in.err;
      EXPECT_EQ(in.out, "Записан файл back\n");
      EXPECT_EQ(ReadFile("back"), db.text);
      // Nothing else is left: no temporary file.
      EXPECT_EQ(Names(), (std::set<std::string>{db.name, db.name + ".geojson", db.name + ".graphml", "back"}));
    }
  }
}

// Guards the other tests against a judge that accepts everything: each row spoils a good export in
// one place, and the verdict must then be non-empty.
TEST_F(ExchangeNetwork, TheJudgeSeesPlantedFaults) {
  WriteFile("net", kTwoNodes);
  const Entry& e = kEntries[0];
  ASSERT_EQ(Run(e, "export", {"net", "--format", "geojson"}).exit.status, 0);
  ASSERT_EQ(Run(e, "export", {"net", "--format", "graphml"}).exit.status, 0);
  const std::string json = ReadFile("net.geojson"), xml = ReadFile("net.graphml");
  // `from` is replaced by `to` once. In the first row 30 seconds become 31: 55 + 45/60 + 31/3600 =
  // 55.758611111. Swapping source and target shows that a line's direction counts, and the last
  // row leaves the XML with a closing tag that does not match.
  const struct {
    const char* kind;
    std::string text, from, to;
  } faults[] = {
      {"geojson", json, "55.758333333", "55.758611111"},  // a second off in one place
      {"geojson", json, "\"marker\":4", "\"marker\":3"},
      {"geojson", json, "{\"kind\":7,\"count\":3}", "{\"kind\":7,\"count\":4}"},
      {"graphml", xml, "source=\"n1\" target=\"n2\"", "source=\"n2\" target=\"n1\""},
      {"graphml", xml, "<data key=\"lon\">30.316666667", "<data key=\"lon\">30.31"},
      {"graphml", xml, "</graphml>", "</graph>"},
  };
  for (const auto& f : faults) {
    SCOPED_TRACE(f.to);
    std::string planted = f.text;
    // Proves that the fault is really planted. If the exporter's formatting changes, the test
    // stops here instead of judging an unspoilt copy, and replace is not called with npos, which
    // would throw.
    ASSERT_NE(planted.find(f.from), std::string::npos);
    planted.replace(planted.find(f.from), f.from.size(), f.to);
    WriteFile(std::string("planted.") + f.kind, planted);
    EXPECT_NE(Judged(f.kind, "net", std::string("planted.") + f.kind), "");
  }
}

// No nodes and no lines is a valid database to export, yet importing the result is a refusal with
// status 2, not an empty file.
TEST_F(ExchangeNetwork, AnEmptyDatabaseExportsButIsNotWrittenBack) {
  WriteFile("empty", "0\r\n\r\n0\r\n");
  for (const Entry& e : kEntries) {
    for (const std::string kind : {"geojson", "graphml"}) {
      EXPECT_EQ(Run(e, "export", {"empty", "--format", kind}).exit.status, 0);
      EXPECT_EQ(Judged(kind, "empty", "empty." + kind), "");
    }
    // Taken after the exports, so they belong to the expected state; the comparison below then
    // shows that the refused import created no "back" and altered nothing.
    const auto before = Snapshot();
    const CommandRun in = Run(e, "import", {"empty.graphml", "back"});
    EXPECT_EQ(in.exit.status, 2);
    EXPECT_EQ(in.err, std::string(e.exe) +
                          ": Файл \"empty.graphml\" не импортирован: в графе нет узлов: база "
                          "данных не записана.\n");
    EXPECT_EQ(Snapshot(), before);
  }
}

TEST_F(ExchangeNetwork, TheTemporaryFilesNeverTakeTheUsersFiles) {
  // A database called "prom" beside the user's own "prom.isx" and "prom1": the
  // exports and the import go through other temporary names and touch neither.
  WriteFile("prom", kTwoNodes);
  WriteFile("prom.isx", "the user's own\n");
  WriteFile("prom1", "the user's own too\n");
  // The directory is not cleared between entries: the second one overwrites the first one's
  // prom.graphml and works on the database the first one wrote back.
  for (const Entry& e : kEntries) {
    EXPECT_EQ(Run(e, "export", {"prom", "--format", "graphml"}).exit.status, 0);
    // The target is the database the graph came from, so --replace is required, and a correct
    // round trip leaves its bytes unchanged.
    EXPECT_EQ(Run(e, "import", {"prom.graphml", "prom", "--replace"}).exit.status, 0);
    EXPECT_EQ(ReadFile("prom"), kTwoNodes);
    EXPECT_EQ(ReadFile("prom.isx"), "the user's own\n");
    EXPECT_EQ(ReadFile("prom1"), "the user's own too\n");
    EXPECT_EQ(Names(), (std::set<std::string>{"prom", "prom.graphml", "prom.isx", "prom1"}));
  }
}

TEST_F(ExchangeNetwork, AnOlderExportIsOverwrittenAndAnOlderDatabaseOnlyWithReplace) {
  WriteFile("net", kTwoNodes);
  WriteFile("net.geojson", "old");
  WriteFile("OTHER", "an older database\r\n");
  const Entry& e = kEntries[0];
  EXPECT_EQ(Run(e, "export", {"net", "--format", "geojson"}).exit.status, 0);
  EXPECT_EQ(Judged("geojson", "net", "net.geojson"), "");
  EXPECT_EQ(Run(e, "export", {"net", "--format", "graphml"}).exit.status, 0);
  // The names are the user's files whatever their letter case.
  const CommandRun kept = Run(e, "import", {"net.graphml", "other"});
  EXPECT_EQ(kept.exit.status, 2);
  EXPECT_EQ(ReadFile("OTHER"), "an older database\r\n");
  // Letter case is ignored for both names: NET.GRAPHML finds net.graphml, and "other" stands for
  // the existing OTHER.
  const CommandRun replaced = Run(e, "import", {"NET.GRAPHML", "other", "--replace"});
  EXPECT_EQ(replaced.exit.status, 0) << replaced.err;
  EXPECT_EQ(ReadFile("OTHER"), kTwoNodes);
  // The new contents went into the file under its existing spelling; no second file appeared
  // beside it.
  EXPECT_FALSE(fs::exists("other"));
}

// Decimal degrees become degrees, minutes and seconds: -33.45 is 33 degrees 27 minutes, written
// -33.2700. For -70.6667 the fraction is 40 minutes and 0.12 of a second, which is rounded away to
// -70.4000; that is the one rounded value reported. Nodes are numbered in file order, x as 1 and y
// as 2, so the edge from y to x is written as 2 then 1.
TEST_F(ExchangeNetwork, AnotherToolsGraphIsWrittenWithWhatTheImportSupplied) {
  WriteFile("g.graphml",
            "<graphml><key id='a' for='node' attr.name='lat'/><key id='o' for='node' attr.name='lon'/>"
            "<graph edgedefault='directed'>"
            "<node id='x'><data key='a'>-33.45</data><data key='o'>-70.6667</data></node>"
            "<node id='y'><data key='a'>-12.05</data><data key='o'>-77.05</data></node>"
            "<edge source='y' target='x'/></graph></graphml>");
  for (const Entry& e : kEntries) {
    // With --replace the second entry can write over the first one's "routes"; on the first pass
    // there is nothing to replace, and the option is accepted all the same.
    const CommandRun r = Run(e, "import", {"g.graphml", "routes", "--replace"});
    EXPECT_EQ(r.exit.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "Записан файл routes\n"
              "Номера узлам даны по порядку в файле: от 1 до 2.\n"
              "Признак обозначения не задан у 2 узлов: записано -1.\n"
              "Координаты округлены до целых секунд (1 значение).\n"
              "Граф ориентированный: каждая дуга записана линией от ее начала к концу.\n"
              "Каналы не заданы у 1 ребра: записаны линии без каналов.\n");
    EXPECT_EQ(ReadFile("routes"),
              "2\r\n"
              "1  -33.2700  -70.4000   -1\r\n"
              "2  -12.0300  -77.0300   -1\r\n"
              "\r\n"
              "1\r\n"
              "0     2     1     0\r\n");
  }
}

TEST_F(ExchangeNetwork, RefusalsSayWhyAndLeaveTheDirectoryAsItWas) {
  // A valid one-node graph, so the import cases that use it are refused for their arguments or
  // their target, not for the graph.
  const std::string graph =
      "<graphml><key id='a' attr.name='latitude'/><key id='o' attr.name='longitude'/>"
      "<graph><node id='n'><data key='a'>1</data><data key='o'>2</data></node></graph></graphml>";
  // The text is well formed and loads; only the latitude of 100 degrees, beyond 90, stops the
  // export. That is why the message names far.geojson and not the database.
  const std::string farNode = "1\r\n1  100.0000   37.0000    0\r\n\r\n0\r\n";
  // Used in place of a file's bytes in the table below to ask for a directory of that name.
  const std::string directory = "<a directory>";
  const struct {
    const char* name;
    std::map<std::string, std::string> files;
    std::string command;
    Words words;
    std::string said;  // the start of standard error after "program: "
  } cases[] = {
      {"export_no_database", {}, "export", {"nosuch", "--format", "geojson"}, "Файл \"nosuch\" не существует."},
      {"export_a_directory",
       {{"dir", directory}},
       "export",
       {"dir", "--format", "graphml"},
       "Не удалось открыть файл \"dir\"."},
      {"export_malformed_database",
       {{"bad", "2\r\n1 x"}},
       "export",
       {"bad", "--format", "geojson"},
       "Файл \"bad\" не загружен: строка 2: вместо числа \"x\"."},
      {"export_node_off_the_earth",
       {{"far", farNode}},
       "export",
       {"far", "--format", "geojson"},
       "Файл \"far.geojson\" не записан: у узла 1 широта 100.0000 вне пределов -90..90 градусов."},
      {"export_without_format",
       {{"db", kTwoNodes}},
       "export",
       {"db"},
       "не указан параметр --format (geojson или graphml)"},
      {"export_unknown_format",
       {{"db", kTwoNodes}},
       "export",
       {"db", "--format", "kml"},
       "неизвестный формат \"kml\": допустимы geojson и graphml"},
      {"export_two_databases",
       {{"db", kTwoNodes}},
       "export",
       {"db", "db2", "--format", "geojson"},
       "лишний аргумент \"db2\""},
      {"import_no_graph", {}, "import", {"g.graphml", "db"}, "Файл \"g.graphml\" не существует."},
      {"import_one_name",
       {{"g.graphml", graph}},
       "import",
       {"g.graphml"},
       "нужны два имени: файл GraphML и файл базы данных"},
      {"import_over_a_database",
       {{"g.graphml", graph}, {"db", kTwoNodes}},
       "import",
       {"g.graphml", "db"},
       "Файл \"db\" уже существует; чтобы заменить его, укажите --replace."},
      {"import_over_a_database_spelt_otherwise",
       {{"g.graphml", graph}, {"DB", kTwoNodes}},
       "import",
       {"g.graphml", "db"},
       "Файл \"db\" уже существует"},
      {"import_onto_a_directory",
       {{"g.graphml", graph}, {"db", directory}},
       "import",
       {"g.graphml", "db", "--replace"},
       "Не удалось создать файл \"db\"."},
      {"import_malformed_xml",
       {{"g.graphml", "<graphml>\n<graph>\n</graphml>"}},
       "import",
       {"g.graphml", "db"},
       "Файл \"g.graphml\" не импортирован: строка 3: ошибка XML: закрывающий тег не соответствует открывающему."},
      {"import_node_without_longitude",
       {{"g.graphml",
         "<graphml><key id='a' attr.name='lat'/><key id='o' attr.name='lng'/><graph>\n"
         "<node id='n'><data key='a'>1</data></node></graph></graphml>"}},
       "import",
       {"g.graphml", "db"},
       "Файл \"g.graphml\" не импортирован: строка 2: узел \"n\": нет значения: долгота."},
  };
  for (const Entry& e : kEntries) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(e.exe) + " " + c.name);
      // Each case starts from exactly the files it lists, so a leftover "db" cannot cause a
      // refusal meant to have another reason.
      Clear();
      for (const auto& [name, bytes] : c.files) {
        if (bytes == directory)
          fs::create_directory(name);
        else
          WriteFile(name, bytes);
      }
      const auto before = Snapshot();
      const CommandRun r = Run(e, c.command, c.words);
      EXPECT_EQ(r.exit.status, 2);
      EXPECT_EQ(r.out, "");
      // rfind with position 0 can match only at the very start, so this is a prefix test. `said`
      // may therefore stop early, as the case with "DB" does, leaving the rest of the message
      // free.
      EXPECT_EQ(r.err.rfind(std::string(e.exe) + ": " + c.said, 0), 0u) << r.err;
      EXPECT_EQ(Snapshot(), before);
    }
  }
}

}  // namespace
