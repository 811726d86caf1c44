// The node and line editors (directives 2 and 3) on the screen.
#include <vector>

#include "program_fixture.h"

namespace {

using network::NetLine;
using network::NetNode;

// Drives NodesDirective and LinesDirective with scripted keys and checks the rows, the colours and
// the database they leave. A test queues its keys with checks between them and only then calls the
// directive, so a check sees the screen as it stands after the keys before it. keys.Done()
// afterwards shows that the script was used up. Editing adds nodes directly, and Lines builds on
// it with the two nodes a line needs.
std::vector<int> Neighbours(const NetNode* n) {
  std::vector<int> v;
  for (auto* k = n->Links; k; k = k->Next) v.push_back(k->Neighbour->Number);
  return v;
}

class Editing : public ProgramFixture {
 protected:
  // Fills the database without going through the dialogue, so a test can set up its starting nodes
  // without spending keys on them.
  NetNode* Node(int n, double lat = 0, double lon = 0, int marker = 0) {
    NetNode* x = p.db.AddNode(int16_t(n));
    x->Lat = lat, x->Lon = lon, x->Marker = int16_t(marker);
    return x;
  }
};

TEST_F(Editing, NewNodeIsAddedAtTheHead) {
  Node(2);
  keys.Keys("5{Enter}")
      .Check([] {
        EXPECT_EQ(Row(4), " Исполняется директива 2 - коррекция состава и характеристик узлов.");
        // Attrs gives two hex digits a cell, the foreground first and then the background, with 8
        // added to the background for blinking. So 42 is red on green, e1 is yellow on blue, and
        // d9 is light magenta blinking on blue (1 + 8 = 9).
        EXPECT_EQ(Attrs(4, 1, 1), "42");
        EXPECT_EQ(Row(6), " NUZ= 5");
        // The latitude question is painted over the announcement on row 7.
        EXPECT_EQ(Row(7), " Укажите широту  узла в <град>.<мин><сек> и нажмите кл.\"Enter\":");
        EXPECT_EQ(Attrs(7, 58, 58), "d1");
      })
      .Keys("55.4530{Enter}37.37{Enter}")
      .Check([] {
        EXPECT_EQ(Row(9), " Укажите признак обозначения узла ( 0 - круг, 3 - треугольник, 4 - квадрат )");
        EXPECT_EQ(Attrs(9, 37, 37), "e1");
        EXPECT_EQ(Row(10), " и нажмите кл.\"Enter\":");
      })
      .Keys("4{Enter}")
      .Check([] {
        EXPECT_EQ(Row(11), " Координаты и признак нового узла введены.");
        EXPECT_EQ(Attrs(11, 2, 2), "e1");
        EXPECT_EQ(Row(23), "   Исполнение директивы закончено. Нажмите кл. \"Enter\".");
        EXPECT_EQ(Attrs(23, 49, 49), "d9");  // light magenta, blinking
      })
      .Keys("{Enter}");
  p.NodesDirective();
  EXPECT_TRUE(keys.Done());
  ASSERT_EQ(p.db.Nodes->Number, 5);
  // The degrees, minutes and seconds are stored as the number typed, with no conversion to decimal
  // degrees.
  EXPECT_EQ(p.db.Nodes->Lat, 55.4530);
  EXPECT_EQ(p.db.Nodes->Lon, 37.37);
  EXPECT_EQ(p.db.Nodes->Marker, 4);
  // Node 2 stands at latitude 0, so the minimum over 0 and 55.4530 is 0.
  EXPECT_EQ(p.db.MinLat, 0);  // the extent is recomputed at the end
  EXPECT_EQ(p.kit.ctx.DialogState, 0);
}

TEST_F(Editing, LatitudeLimitsAndTheTwoErrorEndings) {
  // Node 3 does not exist and is created, node 1 exists and is corrected; the same bad latitude
  // gets a different wording in each case.
  struct Case {
    const char* nuz;
    const char* message;
  } cases[] = {
      {"3", "   Значение широты узла задано неверно!"},  // new node
      {"1", "   Значение широты узла недопустимо !"},    // correction
  };
  for (const auto& c : cases) {
    // The screen and the database start afresh for each case, otherwise node 3 and the old rows
    // would carry over into the second.
    crt::Reset();
    p.db.Clear();
    Node(1, 10, 10, 0);
    // 90.0001 is just past the limit and is refused; after Space the latitude is asked again and
    // -90 passes, so the limit itself is allowed. The 90 after it is the longitude and the 3 is
    // the marker.
    keys.Keys(std::string(c.nuz) + "{Enter}90.0001{Enter}")
        .Check([&] {
          EXPECT_EQ(Row(19), c.message);
          EXPECT_EQ(Attrs(19, 4, 4), "f4");
          EXPECT_EQ(Row(20), "   Для исправления ошибки набора нажмите кл. \"Пробел\", повторите набор");
        })
        .Keys("{Sp}")
        .Check([] { EXPECT_EQ(Row(19), ""); })
        .Keys("-90{Enter}90{Enter}3{Enter}{Enter}");
    p.NodesDirective();
    EXPECT_TRUE(keys.Done()) << c.nuz;
    NetNode* n = p.db.FindNumber(std::stoi(c.nuz));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Lat, -90);
    EXPECT_EQ(n->Lon, 90);
    EXPECT_EQ(n->Marker, 3);
  }
}

TEST_F(Editing, BadMarkerAndEscLeaveTheNodeUnchanged) {
  NetNode* n = Node(1, 10, 20, 0);
  keys.Keys("1{Enter}11{Enter}22{Enter}2{Enter}")
      .Check([] { EXPECT_EQ(Row(19), "   Значение признака недопустимо !"); })
      .Keys("{Sp}{Esc}");
  p.NodesDirective();
  EXPECT_TRUE(keys.Done());
  // Latitude 11 had already been accepted when Esc came, so finding 10 shows that a correction is
  // not stored answer by answer.
  EXPECT_EQ(n->Lat, 10);
  EXPECT_EQ(n->Marker, 0);
  EXPECT_EQ(p.kit.ctx.DialogState, 0);
  EXPECT_EQ(Row(23), "") << "no end-of-directive prompt after Esc";
}

TEST_F(Editing, FormatErrorAsksAgain) {
  // The digit before the x is not taken as node 1: the whole answer is refused, and after Space
  // and Esc no node has been created.
  keys.Keys("1x{Enter}")
      .Check([] {
        EXPECT_EQ(Row(19), " Нарушен формат ввода.");
        EXPECT_EQ(Attrs(19, 2, 2), "e4");
      })
      .Keys("{Sp}")
      .Check([] { EXPECT_EQ(Row(19), ""); })
      .Keys("{Esc}");
  p.NodesDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_TRUE(p.db.Empty());
}

TEST_F(Editing, RemovingANodeTakesItsLinesAndLinks) {
  NetNode* n3 = Node(3);
  NetNode* n7 = Node(7);
  NetNode* n9 = Node(9);
  // The three lines form a triangle. Removing node 7 must take two of them, leave the one between
  // 3 and 9, and drop the links to 7 from both remaining nodes.
  p.db.AddLine(n7, n3);
  p.db.AddLine(n9, n7);
  p.db.AddLine(n3, n9);
  keys.Keys("-7{Enter}")
      .Check([] {
        EXPECT_EQ(Row(7), " Узел  7  и линии связи с ним исключены.");
        // Column 8 is the node number, yellow on red where the words before it are white on red.
        EXPECT_EQ(Attrs(7, 1, 8), "f4f4f4f4f4f4f4e4");
      })
      .Keys("{Enter}");
  p.NodesDirective();
  EXPECT_EQ(p.db.FindNumber(7), nullptr);
  EXPECT_EQ(p.db.CountLines(), 1);
  EXPECT_EQ(Neighbours(n3), (std::vector<int>{9}));
  EXPECT_EQ(Neighbours(n9), (std::vector<int>{3}));
}

TEST_F(Editing, AbsentNodeForRemoval) {
  // Unlike a refused value, which waits for Space and asks again, this message ends the directive,
  // so a single Enter finishes the script.
  keys.Keys("-4{Enter}")
      .Check([] {
        EXPECT_EQ(Row(7), "   Указанный узел отсутствует! Введена ли база?");
        EXPECT_EQ(Attrs(7, 4, 4), "f4");
      })
      .Keys("{Enter}");
  p.NodesDirective();
  EXPECT_TRUE(keys.Done());
}

// Nodes 2 and 5 start with no line between them, so a line or link found later comes from the test
// itself. The nodes belong to p.db, and n2 and n5 only point to them.
class Lines : public Editing {
 protected:
  void SetUp() override {
    Editing::SetUp();
    n2 = Node(2);
    n5 = Node(5);
  }
  NetNode *n2, *n5;
};

TEST_F(Lines, NewLineWithPairsAndARepeatedKind) {
  keys.Keys("5{Enter}")
      .Check([] {
        EXPECT_EQ(Row(5), " Укажите номер узла-начала линии NNL (для исключения линии - NNL<0 )");
        EXPECT_EQ(Row(6), " NNL= 5");
        EXPECT_EQ(Row(7), " Укажите номер узла-конца линии NKL и нажмите кл.\"Enter\":");
      })
      .Keys("2{Enter}")
      .Check([] {
        EXPECT_EQ(Row(8), " NKL= 2");
        EXPECT_EQ(Row(9), " Вводится новая линия.");
        EXPECT_EQ(Row(10), " Укажите признак для отображения линии:");
        EXPECT_EQ(Row(11), "    0 - статического;");
        EXPECT_EQ(Row(12), "    1 - динамического;");
        EXPECT_EQ(Row(13), " и нажмите кл.\"Enter\":");
      })
      .Keys("1{Enter}")
      .Check([] {
        EXPECT_EQ(Row(14), " Для окончания ввода набрать TK=0 и QK - любое целое число.");
        EXPECT_EQ(Row(15), " Наберите, разделяя пробелом, значения типа ТК и количества QK каналов в линии");
        EXPECT_EQ(Row(16), "и нажмите кл. \"Enter\":");
        EXPECT_EQ(Row(17), " TK\\QK=");
      })
      .Keys("7 3{Enter}")
      .Check([] {
        EXPECT_EQ(Row(23), " TK\\QK= 7 3 - последняя введенная комбинация.");
        // Eight cells of black on light grey cover the label, three of light blue cover "7 3" with
        // its blank, and the text after it is black again.
        EXPECT_EQ(Attrs(23, 1, 12), "070707070707070797979707");
      })
      .Keys("7 9{Enter}")
      .Check([] {
        EXPECT_EQ(Row(19), "  Тип канала указан повторно.");
        EXPECT_EQ(Attrs(19, 3, 3), "e4");
      })
      .Keys("{Sp}5 12{Enter}")
      .Check([] { EXPECT_EQ(Row(23), " TK\\QK= 5 12 - последняя введенная комбинация."); })
      .Keys("0 0{Enter}")
      .Check([] { EXPECT_EQ(Row(17), " Новая линия введена."); })
      .Keys("{Enter}");
  p.LinesDirective();
  EXPECT_TRUE(keys.Done());
  NetLine* l = p.db.Lines;
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->Start, n5);
  EXPECT_EQ(l->End, n2);
  EXPECT_EQ(l->Display, 1);
  ASSERT_NE(l->Channels, nullptr);
  // The latest pair comes first, so 5 stands before 7. The count of 3 further down shows that the
  // refused "7 9" left the first pair alone, and the closing "0 0" added nothing.
  EXPECT_EQ(l->Channels->Kind, 5);
  EXPECT_EQ(l->Channels->Next->Kind, 7);
  EXPECT_EQ(l->Channels->Next->Count, 3);
  EXPECT_EQ(l->Channels->Next->Next, nullptr);
}

TEST_F(Lines, NoPairsNoLine) {
  keys.Keys("5{Enter}2{Enter}x{Enter}")
      .Check([] { EXPECT_EQ(Row(19), " Нарушен формат ввода."); })
      .Keys("{Sp}")
      .Check([] {
        // The flag is asked again with the error lines gone.
        EXPECT_EQ(Row(13), " и нажмите кл.\"Enter\":");
        for (int r = 19; r <= 21; ++r) EXPECT_EQ(Row(r), "") << r;
      })
      .Keys("0{Enter}0 0{Enter}")
      .Check([] {
        EXPECT_EQ(Row(17), " Новая линия не введена!");
        EXPECT_EQ(Attrs(17, 2, 2), "f4");
      })
      .Keys("{Enter}");
  p.LinesDirective();
  EXPECT_TRUE(keys.Done());
  // Both ends and the flag had been accepted, yet ending the pairs before the first one leaves
  // neither a line nor a link at the start node.
  EXPECT_EQ(p.db.Lines, nullptr);
  EXPECT_EQ(n5->Links, nullptr);
}

TEST_F(Lines, EscAfterAPairKeepsTheLine) {
  // Esc after the first pair stops the input but does not undo it: the line stays with 4 4, and
  // the message only warns that it may be incomplete.
  keys.Keys("5{Enter}2{Enter}0{Enter}4 4{Enter}{Esc}")
      .Check([] {
        EXPECT_EQ(Row(17), " Данные по новой линии введены, но возможно, не полностью.");
        EXPECT_EQ(Row(18), " Нажмите кл. \"Enter\".");
      })
      .Keys("{Enter}");
  p.LinesDirective();
  EXPECT_TRUE(keys.Done());
  ASSERT_NE(p.db.Lines, nullptr);
  EXPECT_EQ(p.db.Lines->Channels->Kind, 4);
}

TEST_F(Lines, CorrectionFoundEitherWayRemovesAndAddsKinds) {
  NetLine* l = p.db.AddLine(n5, n2);
  network::NetDatabase::AddGroup(l, 7, 3);
  network::NetDatabase::AddGroup(l, 5, 12);
  // For an existing line a pair changes what is there: "7 0" removes kind 7, "8 4" adds kind 8,
  // and "5 6" replaces the count 12 with 6 where a new line would refuse the repeat. "0 1" ends
  // the input whatever its second number.
  keys.Keys("2{Enter}5{Enter}")
      .Check([] { EXPECT_EQ(Row(9), " Корректируются характеристики линии."); })
      .Keys("1{Enter}7 0{Enter}8 4{Enter}")
      .Check([] { EXPECT_EQ(Row(23), " TK\\QK= 8 4 - последняя введенная комбинация."); })
      .Keys("5 6{Enter}0 1{Enter}")
      .Check([] { EXPECT_EQ(Row(17), " Корректировка закончена."); })
      .Keys("{Enter}");
  p.LinesDirective();
  EXPECT_TRUE(keys.Done());
  // The line was stored from 5 to 2 and asked for as 2 and 5; a count of 1 shows it was found and
  // not added a second time.
  EXPECT_EQ(p.db.CountLines(), 1);
  EXPECT_EQ(l->Display, 1);
  EXPECT_EQ(network::NetDatabase::FindGroup(l, 7), nullptr);
  EXPECT_EQ(network::NetDatabase::FindGroup(l, 8)->Count, 4);
  EXPECT_EQ(network::NetDatabase::FindGroup(l, 5)->Count, 6);
}

TEST_F(Lines, EscDuringACorrection) {
  NetLine* l = p.db.AddLine(n5, n2);
  network::NetDatabase::AddGroup(l, 7, 3);
  keys.Keys("5{Enter}2{Enter}1{Enter}7 9{Enter}{Esc}")
      .Check([] {
        EXPECT_EQ(Row(17), " Корректировка выполнена, но возможно, не полностью.");
        EXPECT_EQ(Attrs(17, 2, 2), "e4");
        EXPECT_EQ(Row(18), " Нажмите кл. \"Enter\".");
        EXPECT_EQ(Attrs(18, 15, 15), "d9");
      })
      .Keys("{Enter}");
  p.LinesDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(l->Display, 1);
  // The pair entered before Esc has replaced the 3 and is not rolled back.
  EXPECT_EQ(l->Channels->Count, 9);
  // The Enter prompt on row 18 stands in for the end-of-directive one, and the last pair shown on
  // row 23 is gone too.
  EXPECT_EQ(Row(23), "");
}

TEST_F(Lines, RemovalAndItsErrors) {
  p.db.AddLine(n5, n2);
  // The minus on the start number asks for removal, and the line stored from 5 to 2 is found from
  // node 2 as well.
  keys.Keys("-2{Enter}5{Enter}")
      .Check([] {
        EXPECT_EQ(Row(9), " Линия исключена.");
        EXPECT_EQ(Attrs(9, 2, 2), "f4");
      })
      .Keys("{Enter}");
  p.LinesDirective();
  EXPECT_EQ(p.db.Lines, nullptr);
  EXPECT_EQ(n2->Links, nullptr);
  EXPECT_EQ(n5->Links, nullptr);

  // The same answers once more, now that the line is gone, lead to the absent-line message, which
  // a single Enter also closes.
  keys.Keys("-2{Enter}5{Enter}")
      .Check([] { EXPECT_EQ(Row(9), " Указанная для исключения линия отсутствует!"); })
      .Keys("{Enter}");
  p.LinesDirective();
  EXPECT_TRUE(keys.Done());
}

TEST_F(Lines, AbsentAndNonPositiveNodes) {
  // A refusal repeats its own question: after the absent 9 the start is asked again, so 5 becomes
  // the start and 0 is judged as the end.
  keys.Keys("9{Enter}")
      .Check([] {
        EXPECT_EQ(Row(19), " Узел 9 в списке узлов отсутствует!");
        EXPECT_EQ(Attrs(19, 7, 7), "e4");
      })
      .Keys("{Sp}5{Enter}0{Enter}")
      .Check([] { EXPECT_EQ(Row(19), "   Номер узла-конца линии должен быть положительным!"); })
      .Keys("{Sp}")
      .Check([] { EXPECT_EQ(Row(19), ""); })
      .Keys("{Esc}");
  p.LinesDirective();
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(p.db.Lines, nullptr);
}

TEST_F(Lines, SameNodeAtBothEnds) {
  keys.Keys("5{Enter}5{Enter}0{Enter}1 1{Enter}0 0{Enter}{Enter}");
  p.LinesDirective();
  EXPECT_TRUE(keys.Done());
  ASSERT_NE(p.db.Lines, nullptr);
  // A line adds a link at each of its ends, and as both ends are node 5 here, it lists itself
  // twice.
  EXPECT_EQ(Neighbours(n5), (std::vector<int>{5, 5}));
}

}  // namespace
