// The database file: reading, writing, the order effects of head insertion, and
// files that are refused.
#include "network/netfile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example_network.h"
#include "testing/file_helpers.h"

namespace network {
namespace {

using nettest::kExample;
using testsupport::SplitLines;

TEST(DatabaseFile, ExampleLoadsWithHeadInsertion) {
  NetDatabase db;
  // A refused text stops the test here, because everything below follows pointers that only a
  // successful load is sure to fill.
  ASSERT_TRUE(ParseDatabase(kExample, db).ok);
  EXPECT_EQ(db.NodeCount, 2);
  EXPECT_EQ(db.LineCount, 1);
  ASSERT_NE(db.Nodes, nullptr);
  // Items go in at the head of their list, so the last one read comes first: the text gives node 2
  // before node 1, and the channel pairs as 7 3 and then 5 12.
  EXPECT_EQ(db.Nodes->Number, 1);
  EXPECT_EQ(db.Nodes->Marker, 0);
  EXPECT_EQ(db.Nodes->Next->Number, 2);
  EXPECT_EQ(db.Nodes->Next->Lat, 55.4530);
  const NetLine* l = db.Lines;
  EXPECT_EQ(l->Start->Number, 1);
  EXPECT_EQ(l->End->Number, 2);
  EXPECT_EQ(l->Channels->Kind, 5);
  EXPECT_EQ(l->Channels->Count, 12);
  EXPECT_EQ(l->Channels->Next->Kind, 7);
  // Each minimum is taken over all nodes on its own: the latitude is that of node 2, the longitude
  // that of node 1.
  EXPECT_EQ(db.MinLat, 55.4530);
  EXPECT_EQ(db.MinLon, 30.1900);
}

TEST(DatabaseFile, SaveWritesTheReverseOrder) {
  NetDatabase db;
  ASSERT_TRUE(ParseDatabase(kExample, db).ok);
  // Writing walks the lists from the head, so nodes and channel pairs come out opposite to the
  // loaded text. A line's row holds its number of channel rows, start, end and Display; a channel
  // row opens with its number of pairs.
  EXPECT_EQ(FormatDatabase(db), (std::vector<std::string>{
                                    "2",
                                    "1   59.5700   30.1900    0",
                                    "2   55.4530   37.3700    4",
                                    "",
                                    "1",
                                    "1     1     2     0",
                                    "2     5  12    7   3 ",
                                }));
  // Saved twice over, the file is the one loaded.
  NetDatabase again;
  std::string text;
  // FormatDatabase gives rows without line ends, so CR LF is added to make a loadable text.
  for (const auto& s : FormatDatabase(db)) text += s + "\r\n";
  ASSERT_TRUE(ParseDatabase(text, again).ok);
  EXPECT_EQ(FormatDatabase(again), SplitLines(kExample));
}

TEST(DatabaseFile, TwelveGroupsGoInRowsOfFiveFiveTwo) {
  NetDatabase db;
  NetNode* a = db.AddNode(1);
  NetNode* b = db.AddNode(20);
  a->Lat = 1, a->Lon = 2, a->Marker = 3;
  b->Lat = -1.5, b->Lon = -170.25, b->Marker = 4;
  NetLine* l = db.AddLine(b, a);
  l->Display = 1;
  // Counting down makes up for head insertion: kind 12 goes in first and ends last, so the pairs
  // are written from 1 to 12.
  for (int k = 12; k >= 1; --k) NetDatabase::AddGroup(l, int16_t(k), int16_t(k * 10));
  db.AddLine(a, b);  // a line without channels
  // The line from a to b was added last and comes first, with 0 channel rows and nothing below it.
  // The other announces 3 rows for its twelve pairs, 5 + 5 + 2.
  EXPECT_EQ(FormatDatabase(db), (std::vector<std::string>{
                                    "2",
                                    "20   -1.5000 -170.2500    4",
                                    "1    1.0000    2.0000    3",
                                    "",
                                    "2",
                                    "0     1    20     0",
                                    "3    20     1     1",
                                    "5     1  10    2  20    3  30    4  40    5  50 ",
                                    "5     6  60    7  70    8  80    9  90   10 100 ",
                                    "2    11 110   12 120 ",
                                }));
}

TEST(DatabaseFile, WideValuesGetABlankSoTheFileReadsBack) {
  NetDatabase db;
  NetNode* a = db.AddNode(1);
  NetNode* b = db.AddNode(2);
  // The limits of int16_t are wider than the usual columns. Without a blank in between, two
  // numbers would run together and be read as one.
  a->Lat = 0, a->Lon = 0, a->Marker = -32768;
  b->Lat = 0, b->Lon = 0, b->Marker = 0;
  NetLine* l = db.AddLine(a, b);
  NetDatabase::AddGroup(l, -100, 1000);
  NetDatabase::AddGroup(l, 32767, -32768);
  const auto out = FormatDatabase(db);
  // Element 0 is the node count, 1 and 2 are the nodes, 3 is the blank row, 4 the line count, 5
  // the line and 6 its channel pairs.
  EXPECT_EQ(out[2], "1    0.0000    0.0000 -32768");
  EXPECT_EQ(out[6], "2   32767 -32768  -100 1000 ");
  std::string text;
  for (const auto& s : out) text += s + "\r\n";
  NetDatabase back;
  ASSERT_TRUE(ParseDatabase(text, back).ok);
  // The pairs have changed places because the load inserted them at the head again; the values
  // themselves are intact.
  EXPECT_EQ(FormatDatabase(back)[6], "2   -100 1000  32767 -32768 ");
  EXPECT_EQ(back.Nodes->Marker, -32768);
}

TEST(DatabaseFile, NodesWithoutLinesAndEmptyFiles) {
  NetDatabase db;
  ASSERT_TRUE(ParseDatabase("1\n5 10.0 20.0 0\n\n0\n", db).ok);
  EXPECT_EQ(db.Lines, nullptr);
  EXPECT_EQ(FormatDatabase(db), (std::vector<std::string>{"1", "5   10.0000   20.0000    0", "", "0"}));

  NetDatabase empty;
  ASSERT_TRUE(ParseDatabase("0\r\n\r\n0\r\n", empty).ok);
  EXPECT_EQ(empty.Nodes, nullptr);
  // With no node to lower them, the minima keep starting values above any latitude or longitude in
  // degrees.
  EXPECT_EQ(empty.MinLat, 100.0);
  EXPECT_EQ(empty.MinLon, 200.0);
}

TEST(DatabaseFile, ReadsByNumbersAcrossLineBreaks) {
  // Node values spread over lines, a row announcing more pairs than it holds, and
  // junk after the counts that the line skips pass over.
  NetDatabase db;
  // Node 1 takes 10.0, 20.0 and 0 from two lines, and node 2 takes its marker 3 from the line
  // after its coordinates. The row "2 7 3" announces two pairs, so 5 12 is fetched from the next
  // line and, inserted last, heads the list.
  ASSERT_TRUE(
      ParseDatabase("2 nodes\n1 10.0\n 20.0 0 2 11.0 21.0\n3 junk\n\n1 lines\n1 1 2 1 rest\n2 7 3\n5 12 junk\n", db)
          .ok);
  EXPECT_EQ(db.Nodes->Number, 2);
  EXPECT_EQ(db.Nodes->Marker, 3);
  EXPECT_EQ(db.Lines->Display, 1);
  EXPECT_EQ(db.Lines->Channels->Kind, 5);
  EXPECT_EQ(db.Lines->Channels->Next->Kind, 7);
}

TEST(DatabaseFile, MalformedFilesAreRefused) {
  struct Case {
    const char* name;
    const char* text;
    const char* words;  // part of the message
  } cases[] = {
      {"empty", "", "кончился"},
      {"letters for the count", "x\n", "строка 1"},
      {"too few nodes", "2\n1 10 20 0\n", "кончился"},
      {"real for a node number", "1\n1.5 10 20 0\n\n0\n", "строка 2"},
      {"letters for a latitude", "1\n1 abc 20 0\n\n0\n", "abc"},
      {"negative node count", "-1\n\n0\n", "отрицательное"},
      {"line to a missing node", "1\n1 10 20 0\n\n1\n0 1 9 0\n", "9"},
      {"row shorter than announced at the end", "2\n1 1 1 0\n2 2 2 0\n\n1\n1 1 2 0\n2 7 3\n", "кончился"},
      {"number too big", "70000\n", "слишком"},
      {"line count missing", "1\n1 10 20 0\n", "кончился"},
  };
  // A short row is refused only when the file has no more numbers to give: "2 7 3" at the very end
  // lacks its second pair. Each case gets its own database, so no refusal depends on an earlier
  // one.
  for (const auto& c : cases) {
    NetDatabase db;
    const ParseResult r = ParseDatabase(c.text, db);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find(c.words), std::string::npos) << c.name << ": " << r.error;
  }
}

}  // namespace
}  // namespace network
