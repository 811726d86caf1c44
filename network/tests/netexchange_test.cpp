// The exchange formats on strings: the degree conversions, the GeoJSON and GraphML
// writers, the GraphML reader on the writer's documents (the same database back),
// on another tool's graph, and on documents it must refuse.
#include "network/netexchange.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_network.h"
#include "exchange_databases.h"
#include "network/netfile.h"
#include "platform/files/files.h"
#include "testing/file_helpers.h"

namespace network {
namespace {

using testsupport::SplitLines;

// EXPECT_TRUE rather than ASSERT_TRUE, because the ASSERT macros return without a value and so
// compile only in functions that return void. After a failed parse the caller still gets db and
// its own checks run on whatever it holds, so the first failure reported, with the parser's error,
// is the one to read.
NetDatabase Parsed(const std::string& text) {
  NetDatabase db;
  const ParseResult r = ParseDatabase(text, db);
  EXPECT_TRUE(r.ok) << r.error;
  return db;
}

// --- degrees ---------------------------------------------------------------------

TEST(ExchangeDegrees, TheStoredNotationInDecimalDegrees) {
  // The stored notation packs degrees, minutes and seconds as digit groups: 55.4530 is 55 degrees
  // 45' 30". Taking the groups by plain truncation would fail on 37.3700, which would read as 36
  // minutes and nearly 100 seconds. The two cases with zero degrees, -0.3000 and -0.0015, check
  // that the sign covers the minutes and seconds too, since the whole part alone cannot carry it.
  const struct {
    double dms, degrees;
  } cases[] = {
      {55.4530, 55 + 45 / 60.0 + 30 / 3600.0},
      {-55.4530, -(55 + 45 / 60.0 + 30 / 3600.0)},
      {37.3700, 37 + 37 / 60.0},  // held slightly below 37.37 in binary
      {-0.3000, -0.5},
      {-0.0015, -15 / 3600.0},
      {90.0000, 90},
      {-180.0000, -180},
      {0.0, 0},
      {55.7000, 55 + 70 / 60.0},  // 70 minutes: as the conversion to radians reads it
  };
  for (const auto& c : cases) EXPECT_NEAR(StoredDegrees(c.dms), c.degrees, 1e-12) << c.dms;
}

// Stored text goes to a double, to decimal degrees, back to the stored double and to text again. A
// step of 7 shares no factor with 60, so every value of seconds and of minutes still comes up
// while the run stays short. The last value reached is 179.5957, as 648000 is not a multiple of 7.
TEST(ExchangeDegrees, EveryWholeSecondComesBackAsTheSameStoredText) {
  // Every seventh second of the whole range of longitude, both signs, through the
  // decimal degrees and back, must give the file's text again.
  for (long s = 0; s <= 180L * 3600; s += 7) {
    for (const char* sign : {"", "-"}) {
      // Minutes and seconds are padded to two digits, because their place after the point decides
      // what they mean. For s = 3661 this builds "1.0101": 1 degree, 61 / 60 = 1 minute, 61 % 60 =
      // 1 second. Without the zeros it would be "1.11", which is 11 minutes.
      const std::string text = std::string(sign) + std::to_string(s / 3600) + "." + (s % 3600 / 60 < 10 ? "0" : "") +
                               std::to_string(s % 3600 / 60) + (s % 60 < 10 ? "0" : "") + std::to_string(s % 60);
      const double dms = std::stod(text);
      const double back = DegreesToStored(StoredDegrees(dms));
      // With the minus sign, s = 0 makes the text "-0.0000", but a zero must come back without a
      // sign, hence the separate expectation. ASSERT stops at the first mismatch, where EXPECT
      // could report well over a hundred thousand.
      ASSERT_EQ(files::Fixed(back, 0, 4), s == 0 ? "0.0000" : text);
    }
  }
}

// Rounding has to be done on the whole number of seconds and not on the seconds field alone.
// 55.99999 is 55 degrees and 3599.964 seconds, which rounds to 3600 and so to 56.0000; rounding
// only the last field would leave 60 seconds and the text 55.5960.
TEST(ExchangeDegrees, DecimalDegreesAreRoundedToTheNearestSecondWithCarries) {
  const struct {
    double degrees;
    const char* stored;
  } cases[] = {
      {55.7558, "55.4521"},      // 45'20.88"
      {55.99999, "56.0000"},     // 59'59.96": the seconds carry into the minutes and the degrees
      {-30.500138, "-30.3000"},  // 0.4968"
      {-0.0001, "0.0000"},       // less than half a second: no sign left
      {179.999999999, "180.0000"},
  };
  // The result is compared as text with four decimals, so a negative zero left by -0.0001 (-0.36
  // seconds) would show up as "-0.0000", which a comparison of doubles would let pass.
  for (const auto& c : cases) EXPECT_EQ(files::Fixed(DegreesToStored(c.degrees), 0, 4), c.stored) << c.degrees;
}

// --- the writers ---------------------------------------------------------------------

TEST(ExchangeWriters, GeoJsonOfTheExample) {
  // Node 2 at 55 45'30" N 37 37' E, node 1 at 59 57' N 30 19' E, the line from 1 to
  // 2: everything in the order of the file.
  EXPECT_EQ(GeoJsonText(Parsed(nettest::kExample)),
            "{\"type\":\"FeatureCollection\",\"features\":[\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[37.616666667,55.758333333]},"
            "\"properties\":{\"number\":2,\"marker\":4}},\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"Point\",\"coordinates\":[30.316666667,59.95]},"
            "\"properties\":{\"number\":1,\"marker\":0}},\n"
            "{\"type\":\"Feature\",\"geometry\":{\"type\":\"LineString\",\"coordinates\":"
            "[[30.316666667,59.95],[37.616666667,55.758333333]]},"
            "\"properties\":{\"start\":1,\"end\":2,\"display\":0,"
            "\"channels\":[{\"kind\":7,\"count\":3},{\"kind\":5,\"count\":12}]}}\n"
            "]}\n");
}

TEST(ExchangeWriters, GeoJsonOfAnEmptyDatabase) {
  // The input is a node count of 0, the blank line that ends the node section and a line count of
  // 0. The line break after the opening bracket is written even with no features, and no comma may
  // follow it.
  EXPECT_EQ(GeoJsonText(Parsed("0\r\n\r\n0\r\n")), "{\"type\":\"FeatureCollection\",\"features\":[\n]}\n");
}

// Fragments are searched for instead of comparing the whole text, so the rest of the document may
// change freely. The node fragment runs on into the start of n1, which pins node 2 before node 1
// as in the file. The edge fragment pins the start and end of the line and the order of its
// channels, 7 before 5, although the graph is undirected.
TEST(ExchangeWriters, GraphMLOfTheExampleCarriesEverythingInTheFileOrder) {
  const std::string xml = GraphMLText(Parsed(nettest::kExample));
  for (const char* part : {
           "<key id=\"lat\" for=\"node\" attr.name=\"latitude\" attr.type=\"double\"/>",
           "<key id=\"channels\" for=\"edge\" attr.name=\"channels\" attr.type=\"string\"/>",
           "<graph id=\"G\" edgedefault=\"undirected\">",
           "<node id=\"n2\"><data key=\"number\">2</data><data key=\"marker\">4</data>"
           "<data key=\"lat\">55.758333333</data><data key=\"lon\">37.616666667</data></node>\n"
           "    <node id=\"n1\">",
           "<edge id=\"e1\" source=\"n1\" target=\"n2\"><data key=\"channels\">7:3;5:12</data>"
           "<data key=\"display\">0</data></edge>",
       })
    EXPECT_NE(xml.find(part), std::string::npos) << part << "\nin\n" << xml;
}

TEST(ExchangeWriters, ANumberHeldTwiceGetsTwoNodeIds) {
  // Two nodes numbered 4 and a line from 4 to 4. Node ids must differ within a GraphML document,
  // so the second node gets a suffix; otherwise the edge could not say which of the two it joins.
  const std::string xml = GraphMLText(Parsed("2\r\n4 1.0 1.0 0\r\n4 2.0 2.0 0\r\n\r\n1\r\n0 4 4 0\r\n"));
  EXPECT_NE(xml.find("<node id=\"n4\">"), std::string::npos);
  EXPECT_NE(xml.find("<node id=\"n4-2\">"), std::string::npos);
  // The line joins the node that lookups find (the nearer the head, the later in the file).
  EXPECT_NE(xml.find("source=\"n4-2\" target=\"n4-2\""), std::string::npos);
}

// --- round trips on strings ---------------------------------------------------------------

TEST(ExchangeRoundTrip, GraphMLGivesBackTheDatabaseFile) {
  // The database texts are the reference for the comparison below, so each must already be spelt
  // exactly as FormatDatabase writes it, spacing included.
  std::vector<std::pair<std::string, std::string>> files;
  for (const nettest::ExchangeCase& c : nettest::ExchangeCases()) files.push_back({c.name, nettest::DatabaseText(c)});
  files.push_back({"seti12", nettest::Seti12Text()});
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    const NetDatabase db = Parsed(text);
    NetDatabase back;
    const GraphRead r = ReadGraphML(GraphMLText(db), back);
    ASSERT_TRUE(r.ok) << r.error;
    // The writer gives coordinates with nine decimals, so 55 degrees 45' 30" becomes 55.758333333,
    // about a millionth of a second short. The reader must take this as a whole second: a rounding
    // note here would fail the test, as would one on supplied numbers or markers.
    EXPECT_EQ(r.notes, std::vector<std::string>{}) << "the program's own graph needs nothing supplied";
    EXPECT_EQ(FormatDatabase(back), SplitLines(text));
    // The counts and the extent are fields of their own beside the node and line lists, so they
    // are compared as well as the text. Exact equality of the doubles is meant: the stored
    // coordinates must come back to the bit.
    EXPECT_EQ(back.NodeCount, db.NodeCount);
    EXPECT_EQ(back.LineCount, db.LineCount);
    EXPECT_EQ(back.MinLat, db.MinLat);
    EXPECT_EQ(back.LonSpan, db.LonSpan);
  }
}

// --- another tool's graph ------------------------------------------------------------------

TEST(ExchangeReader, AGraphOfAnotherToolGetsNumbersAndMarkersSupplied) {
  // Keys spelt otherwise, a shape of the tool's own inside a data element, keys the
  // database does not know, a directed graph, a key default, no numbers, no channels
  // on one edge, a node defined after the edge that names it.
  const std::string xml = R"(<?xml version="1.0" encoding="UTF-8"?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns" xmlns:y="http://www.yworks.com/xml/graphml">
  <key id="d0" for="node" attr.name="Lat" attr.type="double"/>
  <key id="d1" for="node" attr.name="lng" attr.type="double"/>
  <key id="d2" for="node" yfiles.type="nodegraphics"/>
  <key id="d3" for="node" attr.name="label" attr.type="string"/>
  <key id="d4" for="all" attr.name="channels" attr.type="string"><default>1:10</default></key>
  <graph id="G" edgedefault="directed">
    <node id="Москва"><data key="d3">Москва</data><data key="d0"> 55.7558 </data><data key="d1">37.6173</data>
      <data key="d2"><y:ShapeNode><y:NodeLabel>55</y:NodeLabel></y:ShapeNode></data></node>
    <edge id="a" source="Москва" target="spb"/>
    <edge id="b" source="spb" target="tver" directed="false"><data key="d4">2:4;3:1;</data></edge>
    <edge id="c" source="tver" target="Москва"><data key="d4"></data></edge>
    <node id="spb"><data key="d0">59.95</data><data key="d1">30.316666667</data></node>
    <node id="tver"><data key="d0">+56.85</data><data key="d1">35.9</data></node>
  </graph>
</graphml>)";
  NetDatabase db;
  const GraphRead r = ReadGraphML(xml, db);
  ASSERT_TRUE(r.ok) << r.error;
  // Numbers follow the order of the node elements, not the first mention in an edge: spb is 2 and
  // tver 3. Edge a has no channel data and takes the key's default 1:10, edge b has its own list,
  // whose trailing semicolon is accepted, and edge c's empty element overrides the default and
  // gives no channels. The spaces around 55.7558 and the plus sign of +56.85 are accepted, and the
  // 55 inside the nested shape is not taken for a value.
  EXPECT_EQ(FormatDatabase(db), (std::vector<std::string>{
                                    "3",
                                    "1   55.4521   37.3702   -1",
                                    "2   59.5700   30.1900   -1",
                                    "3   56.5100   35.5400   -1",
                                    "",
                                    "3",
                                    "1     1     2     0",
                                    "1     1  10 ",
                                    "1     2     3     0",
                                    "2     2   4    3   1 ",
                                    "0     3     1     0",
                                }));
  // Both the wording and the order of the notes are checked. The two rounded values are 55.7558
  // (45' 20.88") and 37.6173 (37' 2.28"). The longitude 30.316666667 is 1140.0000012 seconds past
  // 30 degrees and does not count as rounded. One edge says directed="false", yet the note on the
  // directed graph still stands.
  EXPECT_EQ(r.notes, (std::vector<std::string>{
                         "Номера узлам даны по порядку в файле: от 1 до 3.",
                         "Признак обозначения не задан у 3 узлов: записано -1.",
                         "Координаты округлены до целых секунд (2 значения).",
                         "Граф ориентированный: каждая дуга записана линией от ее начала к концу.",
                     }));

  // Edges that say nothing of channels (an explicitly empty list above does).
  NetDatabase bare;
  // The keys have no "for" attribute and must still serve for nodes. With no default on a channel
  // key and no channel data on the edge, the line is stored without channels and, unlike the empty
  // element above, this is noted.
  const GraphRead b = ReadGraphML(
      "<graphml><key id='y' attr.name='lat'/><key id='x' attr.name='lon'/><graph edgedefault='undirected'>"
      "<node id='p'><data key='y'>1</data><data key='x'>2</data></node><edge source='p' target='p'/></graph></graphml>",
      bare);
  ASSERT_TRUE(b.ok) << b.error;
  EXPECT_EQ(b.notes.back(), "Каналы не заданы у 1 ребра: записаны линии без каналов.");
  EXPECT_EQ(FormatDatabase(bare).back(), "0     1     1     0");
}

TEST(ExchangeReader, ALatin1DocumentIsReadToo) {
  // The byte \xfc is a letter in ISO-8859-1 but is not valid UTF-8, so the document can be read
  // only by following its declared encoding. The escape ends before the "n" because that is not a
  // hexadecimal digit; a letter from a to f there would be swallowed into it.
  const std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><graphml><key id=\"a\" for=\"node\" attr.name=\"latitude\"/>"
      "<key id=\"o\" for=\"node\" attr.name=\"longitude\"/><graph edgedefault=\"undirected\">"
      "<node id=\"M\xfcnchen\"><data key=\"a\">48.1375</data><data key=\"o\">11.575</data></node></graph></graphml>";
  NetDatabase db;
  const GraphRead r = ReadGraphML(latin1, db);
  ASSERT_TRUE(r.ok) << r.error;
  // Element 0 is the node count, so element 1 is the first node. 0.1375 degrees is 495 seconds, 8'
  // 15", and 0.575 degrees is 2070 seconds, 34' 30".
  EXPECT_EQ(FormatDatabase(db)[1], "1   48.0815   11.3430   -1");
}

// --- refusals ---------------------------------------------------------------------------

// A document with the program's keys around `graph` (the graph element's inside).
std::string Doc(const std::string& graph, const std::string& edgedefault = "undirected") {
  return "<?xml version=\"1.0\"?>\n"
         "<graphml xmlns=\"http://graphml.graphdrawing.org/xmlns\">\n"
         "<key id=\"number\" for=\"node\" attr.name=\"number\"/>\n"
         "<key id=\"marker\" for=\"node\" attr.name=\"marker\"/>\n"
         "<key id=\"lat\" for=\"node\" attr.name=\"latitude\"/>\n"
         "<key id=\"lon\" for=\"node\" attr.name=\"longitude\"/>\n"
         "<key id=\"ch\" for=\"edge\" attr.name=\"channels\"/>\n"
         "<key id=\"dsp\" for=\"edge\" attr.name=\"display\"/>\n"
         "<graph id=\"G\" edgedefault=\"" +
         edgedefault + "\">\n" + graph + "</graph>\n</graphml>\n";
}
// A node with the values given (none: the data left out).
std::string Node(const std::string& id, const std::string& number, const std::string& lat = "55.5",
                 const std::string& lon = "37.5", const std::string& marker = "0") {
  // An empty argument leaves the data element out altogether, which is how the cases make a
  // missing value as opposed to a bad one. Each node ends its line, so nodes put one after another
  // stand on successive lines. The strings go in unescaped and must not hold markup characters.
  std::string s = "<node id=\"" + id + "\">";
  if (!number.empty()) s += "<data key=\"number\">" + number + "</data>";
  if (!marker.empty()) s += "<data key=\"marker\">" + marker + "</data>";
  if (!lat.empty()) s += "<data key=\"lat\">" + lat + "</data>";
  if (!lon.empty()) s += "<data key=\"lon\">" + lon + "</data>";
  return s + "</node>\n";
}
std::string Edge(const std::string& id, const std::string& s, const std::string& t, const std::string& channels,
                 const std::string& extra = "") {
  // The channel data element is written even for an empty list, and that means "no channels"
  // rather than "not given". Edges that need other data or lack an attribute are therefore spelt
  // out by hand in the cases.
  return "<edge id=\"" + id + "\" source=\"" + s + "\" target=\"" + t + "\"" + extra + "><data key=\"ch\">" + channels +
         "</data></edge>\n";
}
const std::string kTwo = Node("a", "1") + Node("b", "2");  // lines 10 and 11

// The nodes carry no number, so the limit on the count is what stops them: numbering them 1 to
// 32768 would also break the rule that a number is at most 32767. Equal coordinates are no
// obstacle.
std::string ManyNodes(int n) {
  std::string s;
  for (int i = 0; i < n; ++i)
    s += "<node id=\"v" + std::to_string(i) + "\"><data key=\"lat\">1</data><data key=\"lon\">1</data></node>";
  return s;
}
// Loops on a single node keep the node count far below its own limit. From the second edge on, the
// same pair is joined again, yet the case expects the message about the number of edges.
std::string ManyEdges(int n) {
  std::string s = Node("a", "1");
  for (int i = 0; i < n; ++i) s += "<edge source=\"a\" target=\"a\"/>";
  return s;
}

TEST(ExchangeReader, RefusesWhatTheDatabaseCannotHoldNamingThePlace) {
  // Some cases sit right at a border. Latitude 90.0001 is refused although rounding to whole
  // seconds would bring it back to 90, so the range applies to the value as given. "7:3; 7:4" must
  // fail for the repeated kind and not for the space. Two edges over one pair get different
  // messages: opposite arcs in a directed graph, a pair already joined in an undirected one.
  const struct {
    const char* name;
    std::string xml;
    std::vector<std::string> said;  // every one must be in the message
  } cases[] = {
      {"malformed_xml",
       Doc(Node("a", "1") + "<edge source=\"a\" target=\"a\">\n</graph>"),
       {"строка 12: ", "ошибка XML: закрывающий тег не соответствует открывающему"}},
      {"cut_short", Doc(kTwo).substr(0, 300), {"ошибка XML"}},
      {"empty_file", "", {"строка 1: ошибка XML: в файле нет ни одного элемента"}},
      {"not_graphml", "<gexf>\n</gexf>", {"строка 1: ", "\"gexf\"", "не GraphML"}},
      {"no_graph", "<graphml></graphml>", {"в файле нет графа"}},
      {"two_graphs", Doc(kTwo + "</graph><graph>"), {"строка 12: ", "больше одного графа"}},
      {"entities", "<!DOCTYPE g [<!ENTITY a \"aaaa\">]><graphml/>", {"строка 1: ", "сущности"}},
      {"no_nodes", Doc(""), {"в графе нет узлов"}},
      {"no_latitude_key",
       "<graphml><key id=\"x\" for=\"edge\" attr.name=\"latitude\"/><graph><node id=\"a\"/></graph></graphml>",
       {"нет ключа широты"}},
      {"node_without_longitude",
       Doc(kTwo + Node("c", "3", "55.5", "")),
       {"строка 12: ", "узел \"c\"", "нет значения: долгота"}},
      {"node_without_coordinates", Doc(Node("c", "3", "", "")), {"строка 10: ", "узел \"c\"", "нет значения: широта"}},
      {"latitude_over_90",
       Doc(Node("a", "1", "90.0001")),
       {"строка 10: ", "узел \"a\"", "широта \"90.0001\" вне пределов -90..90"}},
      {"longitude_below_180",
       Doc(Node("a", "1", "0", "-180.5")),
       {"узел \"a\"", "долгота \"-180.5\" вне пределов -180..180"}},
      {"latitude_not_a_number", Doc(Node("a", "1", "55,5")), {"узел \"a\"", "широта \"55,5\" не число"}},
      {"latitude_infinite", Doc(Node("a", "1", "inf")), {"широта \"inf\" не число"}},
      {"number_zero", Doc(Node("a", "0")), {"узел \"a\"", "номер \"0\": нужно целое число от 1 до 32767"}},
      {"number_too_large", Doc(Node("a", "32768")), {"номер \"32768\""}},
      {"number_missing", Doc(Node("a", "")), {"узел \"a\"", "нет значения: номер"}},
      {"number_not_whole", Doc(Node("a", "2.5")), {"номер \"2.5\""}},
      {"duplicate_numbers",
       Doc(Node("a", "7") + Node("b", "7")),
       {"строка 11: ", "узел \"b\"", "номер 7 уже у узла \"a\" (строка 10)"}},
      {"duplicate_ids", Doc(Node("a", "1") + Node("a", "2")), {"строка 11: ", "узел \"a\"", "уже есть (строка 10)"}},
      {"marker_two", Doc(Node("a", "1", "1", "1", "2")), {"узел \"a\"", "признак обозначения \"2\""}},
      {"value_twice",
       Doc("<node id=\"a\"><data key=\"lat\">1</data><data key=\"lat\">2</data></node>"),
       {"строка 10: ", "узел \"a\"", "значение \"широта\" задано дважды"}},
      {"edge_to_unknown_node",
       Doc(kTwo + Edge("e1", "a", "zz", "1:1")),
       {"строка 12: ", "ребро \"e1\"", "узла \"zz\" нет в графе"}},
      {"edge_without_target", Doc(kTwo + "<edge id=\"e1\" source=\"a\"/>"), {"ребро \"e1\"", "не указан target"}},
      {"kind_zero", Doc(kTwo + Edge("e1", "a", "b", "0:5")), {"строка 12: ", "ребро \"e1\"", "тип канала \"0\""}},
      {"kind_too_large", Doc(kTwo + Edge("e1", "a", "b", "32768:5")), {"тип канала \"32768\""}},
      {"count_too_large",
       Doc(kTwo + Edge("e1", "a", "b", "7:40000")),
       {"ребро \"e1\"", "количество каналов типа 7 \"40000\": нужно целое число от -32768 до 32767"}},
      {"channels_malformed", Doc(kTwo + Edge("e1", "a", "b", "7-3")), {"ребро \"e1\"", "каналы \"7-3\": нужны пары"}},
      {"channels_gap", Doc(kTwo + Edge("e1", "a", "b", "7:3;;5:1")), {"каналы \"7:3;;5:1\""}},
      {"kind_twice", Doc(kTwo + Edge("e1", "a", "b", "7:3; 7:4")), {"ребро \"e1\"", "тип канала 7 указан повторно"}},
      {"display_too_large",
       Doc(kTwo + "<edge id=\"e1\" source=\"a\" target=\"b\"><data key=\"dsp\">40000</data></edge>"),
       {"ребро \"e1\"", "признак отображения \"40000\""}},
      {"arcs_both_ways",
       Doc(kTwo + Edge("e1", "a", "b", "1:1") + Edge("e2", "b", "a", "1:1"), "directed"),
       {"строка 13: ", "ребро \"e2\"", "дуги в обе стороны между узлами 2 и 1 (вторая в строке 12)",
        "ориентированный граф не читается как неориентированный"}},
      {"two_lines_one_pair",
       Doc(kTwo + Edge("e1", "a", "b", "1:1") + Edge("e2", "b", "a", "1:1")),
       {"строка 13: ", "ребро \"e2\"", "узлы 2 и 1 уже соединены (строка 12)"}},
      {"hyperedge", Doc(kTwo + "<hyperedge><endpoint node=\"a\"/></hyperedge>"), {"строка 12: ", "гиперребро"}},
      {"nested_graph", Doc("<node id=\"a\"><graph/></node>"), {"строка 10: ", "вложенный граф"}},
      {"duplicate_key_ids",
       "<graphml><key id=\"k\"/>\n<key id=\"k\"/><graph/></graphml>",
       {"строка 2: ", "ключ \"k\" уже объявлен в строке 1"}},
      {"two_latitude_keys",
       "<graphml><key id=\"k\" for=\"node\" attr.name=\"lat\"/>\n<key id=\"j\" "
       "attr.name=\"Latitude\"/><graph/></graphml>",
       {"строка 2: ", "ключи \"lat\" и \"Latitude\" оба означают \"широта\""}},
      {"too_many_nodes", Doc(ManyNodes(32768)), {"в графе 32768 узлов, а база данных держит не больше 32767"}},
      {"too_many_lines", Doc(ManyEdges(32768)), {"в графе 32768 ребер", "не больше 32767 линий"}},
  };
  // Each case gets a fresh database, and the checks are EXPECT, so one wrong message does not hide
  // the cases after it; the trace adds the case's name to any failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    NetDatabase db;
    const GraphRead r = ReadGraphML(c.xml, db);
    EXPECT_FALSE(r.ok);
    for (const std::string& s : c.said) EXPECT_NE(r.error.find(s), std::string::npos) << s << "\nnot in: " << r.error;
    // A refusal must leave nothing behind, even when the fault comes late: in "kind_too_large" two
    // good nodes stand before the bad edge. A reader that filled the database as it went would
    // fail here.
    EXPECT_TRUE(db.Empty());
    EXPECT_EQ(db.Lines, nullptr);
  }
}

}  // namespace
}  // namespace network
