// Directive 8: its dialogue, the graphics screen it opens, the failure to start
// graphics, and a snapshot of the example network.
#include <png.h>

#include <cmath>
#include <deque>
#include <filesystem>

#include "kit/kit.h"
#include "network/graphics/scheme.h"
#include "scheme_fixture.h"

namespace {

using netgraphics::SchemeDirective;

// The example network: nodes 2 and 1, one line from 1 to 2.
void LoadExample(network::NetDatabase& db) {
  network::NetNode* n2 = db.AddNode(2);
  n2->Lat = 55.4530;
  n2->Lon = 37.3700;
  n2->Marker = 4;
  network::NetNode* n1 = db.AddNode(1);
  n1->Lat = 59.5700;
  n1->Lon = 30.1900;
  n1->Marker = 0;
  network::NetLine* l = db.AddLine(n1, n2);
  network::NetDatabase::AddGroup(l, 7, 3);
  network::NetDatabase::AddGroup(l, 5, 12);
  db.RecomputeExtent();
}

class Directive8 : public ::testing::Test {
 protected:
  void SetUp() override {
    crt::Reset();
    kit::textwin::ResetSlots();
    kbd::ClearPushed();
    graph::SetDisplay(graph::Display::Headless);
    LoadExample(db);
  }
  void TearDown() override {
    if (graph::GraphActive()) graph::CloseGraph();
    graph::SetDisplay(graph::Display::Window);
    kbd::ClearPushed();
  }
  static std::string Row(int r) { return crt::RowText(r); }
  static std::string Trim(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  static std::string Attrs(int row, int from, int to) { return crt::RowAttrs(row, from, to); }
  static std::string Rep(const char* a, int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += a;
    return s;
  }

  kbd::ScriptBackend keys;
  kbd::ScopedBackend scope{&keys};
  kit::Kit kit{kit::kNetworkTexts};
  network::NetDatabase db;
};

TEST_F(Directive8, QuestionsWithTheirHintsAndColours) {
  keys.Check([] {
    EXPECT_EQ(Trim(Row(4)), " Исполняется директива 8 - отображение схемы связи.");
    EXPECT_EQ(Attrs(4, 1, 3), "424242");
    EXPECT_EQ(Trim(Row(5)), " Укажите широту начала координат SC ([SC]=<град>.<мин><сек>, -90<=SC<=90)");
    // " Укажите широту начала координат " white, the unit hint yellow, the bounds
    // light magenta between yellow.
    EXPECT_EQ(Attrs(5, 33, 37), "f1e1e1e1e1");
    EXPECT_EQ(Attrs(5, 62, 76),
              "d1d1d1e1e1e1e1e1e1d1d1e1e1"
              "f1f1");
    EXPECT_EQ(crt::RowText(6, 1, 23), " и нажмите кл.\"Enter\": ");
    EXPECT_EQ(Attrs(6, 15, 22), "f1d1d1d1d1d1f1f1");
    EXPECT_EQ(Row(7).substr(0, 5), " SC= ");
    EXPECT_EQ(Trim(crt::RowText(7, 25, 80)), "(Для полного отображения схемы набирать SC < 55.4530)");
    EXPECT_EQ(Attrs(7, 65, 79),
              "e1e1f1f1f1d1d1d1d1d1d1d1f1"
              "e1e1");
    EXPECT_EQ(crt::WhereX(), 6);
    EXPECT_EQ(crt::WhereY(), 7);
  });
  keys.Keys("55{Enter}");
  keys.Check([] {
    EXPECT_EQ(Trim(Row(8)), " Укажите долготу начала координат SD ([SD]=<град>.<мин><сек>, -180<=SD<=180)");
    EXPECT_EQ(Trim(Row(9)), " и нажмите кл.\"Enter\":");
    EXPECT_EQ(crt::RowText(10, 1, 24), " SD=" + std::string(20, ' '));
    EXPECT_EQ(Trim(crt::RowText(10, 25, 80)), "(Для полного отображения схемы набирать SD < 30.1900)");
  });
  keys.Keys("30{Enter}");
  keys.Check([] {
    EXPECT_EQ(Trim(Row(11)), " Укажите размер поля широт MC ([MC]=<град>.<мин><сек>, 0<=MC<=180)");
    EXPECT_EQ(Attrs(11, 28, 31), "f1f1f1f1") << "the field-size hint is white";
    EXPECT_EQ(Trim(crt::RowText(13, 1, 24)), " MC=");
    EXPECT_EQ(Trim(crt::RowText(13, 25, 80)), "(Для полного отображения схемы набирать MC > 4.5700)");
  });
  keys.Keys("5{Enter}");
  keys.Check([] {
    EXPECT_EQ(Trim(Row(14)), " Укажите размер поля долгот MD ([MD]=<град>.<мин><сек>, 0<=MD<=360)");
    EXPECT_EQ(Trim(crt::RowText(16, 1, 24)), " MD=");
    EXPECT_EQ(Trim(crt::RowText(16, 25, 80)), "(Для полного отображения схемы набирать MD > 7.3700)");
  });
  keys.Keys("8{Enter}");
  keys.Check([] {
    EXPECT_EQ(Trim(Row(17)), " Укажите признак отображения: 0 - статического или 1 - динамического, -");
    EXPECT_EQ(Attrs(17, 30, 33), "f1e1f1f1");
    EXPECT_EQ(Trim(Row(18)), " и нажмите кл.\"Enter\":");
    EXPECT_EQ(crt::WhereX(), 24);
  });
  keys.Keys("0{Enter}");
  keys.Check([] {
    // The graphics screen is up: the window starts at 55 N 30 E, 5 x 8 degrees.
    EXPECT_TRUE(graph::GraphActive());
    const auto g = netgraphics::ComputeGeometry(639, 479);
    // Node 2 at 55°45'30" 37°37': 45.5 / 300 of the height, 457 / 480 of the width.
    const int x = 69 + static_cast<int>(std::round(457.0 / 480 * g.W));
    const int y = g.H - static_cast<int>(std::round(45.5 / 300 * g.H));
    EXPECT_EQ(graph::GetPixel(x + 10, y + 10), 12);
    EXPECT_EQ(graph::GetPixel(x + 5, y + 6), 7);
  });
  keys.Keys("abc{F1}{Enter}");
  SchemeDirective(kit, db);
  EXPECT_TRUE(keys.Done());
  EXPECT_FALSE(graph::GraphActive());
  EXPECT_EQ(kit.ctx.DialogState, 0);
}

TEST_F(Directive8, WrongValuesAreReportedAndAskedAgain) {
  const struct {
    const char* name;
    const char* before;  // answers accepted before the wrong one
    const char* wrong;
    const char* message;
  } cases[] = {
      {"SC above 90", "", "90.1{Enter}", " Значение SC задано неверно! "},
      {"SC below -90", "", "-91{Enter}", " Значение SC задано неверно! "},
      {"SD below -180", "0{Enter}", "-180.5{Enter}", " Значение SD задано неверно! "},
      {"MC negative", "0{Enter}0{Enter}", "-1{Enter}", " Значение MC задано неверно! "},
      {"MD above 360", "0{Enter}0{Enter}0{Enter}", "361{Enter}", " Значение MD задано неверно! "},
      {"mode 2", "0{Enter}0{Enter}0{Enter}0{Enter}", "2{Enter}", " Значение признака отображения задано неверно!"},
      {"malformed number", "0{Enter}", "1.2.3{Enter}", " Нарушен формат ввода."},
  };
  for (const auto& c : cases) {
    crt::Reset();
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys(c.before).Keys(c.wrong);
    k.Check([&] {
      EXPECT_EQ(Trim(Row(19)), Trim(c.message)) << c.name;
      EXPECT_EQ(Attrs(19, 2, 3), std::string(std::string_view(c.message).starts_with(" Нарушен") ? "e4e4" : "f4f4"))
          << c.name;
      EXPECT_EQ(Trim(Row(20)), "   Для исправления ошибки набора нажмите кл. \"Пробел\", повторите набор") << c.name;
    });
    // Space types again: the answers that follow are all accepted.
    k.Keys("{Sp}");
    k.Check([&] { EXPECT_EQ(Trim(Row(19)), "") << c.name << ": the error lines are cleared"; });
    const int asked = static_cast<int>(std::string(c.before).size() / 8);
    for (int i = asked; i < 5; ++i) k.Keys("0{Enter}");
    k.Check([&] { EXPECT_TRUE(graph::GraphActive()) << c.name; });
    k.Keys("{Enter}");
    netgraphics::SchemeDirective(kit, db);
    EXPECT_TRUE(k.Done()) << c.name;
    EXPECT_EQ(kit.ctx.DialogState, 0) << c.name;
  }
}

TEST_F(Directive8, EscAbandonsTheDirectiveWithoutGraphics) {
  // Were graphics started, the unavailable display would end the program.
  graph::SetDisplay(graph::Display::Unavailable);
  const char* scripts[] = {
      "{Esc}",
      "0{Enter}{Esc}",
      "0{Enter}0{Enter}{Esc}",
      "0{Enter}0{Enter}0{Enter}{Esc}",
      "0{Enter}0{Enter}0{Enter}0{Enter}{Esc}",
      "99{Enter}{Esc}",                                 // Esc at the correction prompt
      "0{Enter}0{Enter}0{Enter}0{Enter}7{Enter}{Esc}",  // ... of the mode
  };
  for (const char* script : scripts) {
    crt::Reset();
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys(script);
    EXPECT_NO_THROW(netgraphics::SchemeDirective(kit, db)) << script;
    EXPECT_TRUE(k.Done()) << script;
    EXPECT_EQ(kit.ctx.DialogState, 0) << script;
  }
}

TEST_F(Directive8, GraphicsThatCannotStartEndTheProgram) {
  graph::SetDisplay(graph::Display::Unavailable);
  keys.Keys("0{Enter}0{Enter}0{Enter}0{Enter}1{Enter}");
  keys.Check([] {
    EXPECT_EQ(Trim(Row(19)), " Ошибка при инициализации GRAPH!");
    EXPECT_EQ(Trim(Row(20)), " В текущей директории, возможно, отсутствует файл \"EGAVGA.BJI\".");
    EXPECT_EQ(Trim(Row(21)), " Работа с программой будет прервана!");
    EXPECT_EQ(Trim(Row(22)), " Нажмите кл.\"Enter\".");
    EXPECT_EQ(Attrs(19, 1, 3), "e4e4e4");
    EXPECT_EQ(Attrs(22, 12, 21), "e4e4" + Rep("fc", 5) + "e4e4e4");
    EXPECT_FALSE(crt::CursorVisible());
  });
  // Other keys, F1 included, are read and ignored.
  keys.Keys("x{Esc}{F1}{Sp}");
  keys.Check([] { EXPECT_EQ(Trim(Row(22)), " Нажмите кл.\"Enter\"."); });
  keys.Keys("{Enter}");
  int code = -1;
  try {
    SchemeDirective(kit, db);
  } catch (const kbd::ProgramExit& e) {
    code = e.code;
  }
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(crt::TextAttr, 0x07);
  EXPECT_TRUE(crt::CursorVisible());
}

// Keys for the dialogue in order; KeyPressed (the animation's test) sees a key only
// after a given number of frames.
class AnimationKeys : public kbd::Backend {
 public:
  explicit AnimationKeys(std::string_view script, int framesBeforeKey) : frames_(framesBeforeKey) {
    for (int k : kbd::ScriptBackend::Parse(script)) keys_.push_back(k);
  }
  int ReadKey() override {
    if (keys_.empty()) throw kbd::InputEnded();
    const int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  bool KeyPressed() override { return delays >= frames_ && !keys_.empty(); }
  void Delay(int) override { ++delays; }
  bool Done() const { return keys_.empty(); }
  int delays = 0;

 private:
  std::deque<int> keys_;
  int frames_;
};

TEST_F(Directive8, DynamicDisplayMovesTheFlowUntilAKey) {
  db.Lines->Display = 1;  // as the maximum flow from node 1 to node 2 leaves it
  {
    AnimationKeys k("0{Enter}0{Enter}0{Enter}0{Enter}1{Enter}{Enter}", 4);
    kbd::ScopedBackend s(&k);
    SchemeDirective(kit, db);
    EXPECT_EQ(k.delays, 4);
    EXPECT_TRUE(k.Done());
  }
  netgraphics::AnimatedLines& list = netgraphics::SchemeAnimation(db);
  ASSERT_EQ(list.Count(), 1);
  // Four frames: 5 and 10 pixels of green, then 5 and 10 of red lead the pattern.
  EXPECT_EQ(list.Head()->CurLen, 10);
  EXPECT_EQ(list.Head()->Phase, 1);
  // From node 1 (upper left) towards node 2 (lower right), 18 pixels off each.
  const netgraphics::AnimatedLine* a = list.Head();
  EXPECT_LT(a->x1, a->x2);
  EXPECT_LT(a->y1, a->y2);
  int green = 0, red = 0;
  for (uint8_t p : graph::Screen().Pixels()) {
    green += p == 10;
    red += p == 4;
  }
  EXPECT_GT(green, 50);
  EXPECT_GT(red, 100);

  // A static display keeps the list; the next dynamic one builds it anew.
  {
    kbd::ScriptBackend k;
    kbd::ScopedBackend s(&k);
    k.Keys("0{Enter}0{Enter}0{Enter}0{Enter}0{Enter}{Enter}");
    SchemeDirective(kit, db);
  }
  EXPECT_EQ(&netgraphics::SchemeAnimation(db), &list);
  EXPECT_EQ(list.Head()->CurLen, 10);
  {
    AnimationKeys k("0{Enter}0{Enter}0{Enter}0{Enter}1{Enter}{Enter}", 1);
    kbd::ScopedBackend s(&k);
    SchemeDirective(kit, db);
  }
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Head()->CurLen, 5);
}

TEST_F(Directive8, SnapshotOfTheExampleNetwork) {
  // The example network after the maximum flow from node 1 to node 2, shown in
  // the dynamic mode with its whole extent, six frames into the animation.
  db.Lines->Display = 1;
  AnimationKeys k("0{Enter}0{Enter}0{Enter}0{Enter}1{Enter}{Enter}", 6);
  kbd::ScopedBackend s(&k);
  SchemeDirective(kit, db);
  const std::string path = SCHEME_SNAPSHOT_PATH;
  ASSERT_TRUE(graph::WritePng(graph::Screen(), path));
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&img, path.c_str()));
  EXPECT_EQ(img.width, 640u);
  EXPECT_EQ(img.height, 480u);
  png_image_free(&img);
  // Node 1 fills the upper left corner of the field and node 2 the lower right.
  EXPECT_EQ(graph::GetPixel(89 + 18, 20), 12);
  EXPECT_EQ(graph::GetPixel(619 + 10, 430), 12);
}

}  // namespace
