// Leaving the network program with edits that were never written: every way out
// of the menu asks once whether to write them; loading and writing the database
// settle what counts as unsaved.
#include <algorithm>
#include <string>
#include <vector>

#include "example_network.h"
#include "network/netdb.h"
#include "platform/files/files.h"
#include "platform/graph/graph.h"
#include "program_fixture.h"

namespace {

using nettest::kExample;

const char* kQuestion = " База данных изменена и не записана. Записать? Нажмите кл.\"Y\" или \"N\":";

// Directive 2 adds node 7 at 1.0000, 2.0000 with a circle; what a save then writes.
const char* kAddNode = "2{Enter}7{Enter}1{Enter}2{Enter}0{Enter}{Enter}";
const char* kNodeSeven = "1\r\n7    1.0000    2.0000    0\r\n\r\n0\r\n";

// The ways out of the menu, as typed at its prompt. Graphics that cannot start end
// the whole program (kbd::ProgramExit) after their message and its Enter.
struct ExitPath {
  const char* name;
  const char* keys;
  bool graphics;
};

void PrintTo(const ExitPath& p, std::ostream* os) { *os << p.name; }

const ExitPath kPaths[] = {
    {"zero", "0{Enter}", false},
    {"esc_at_the_menu", "{Esc}", false},
    {"esc_in_the_instruction", "{F1}{Esc}", false},
    {"failed_graphics", "8{Enter}0{Enter}0{Enter}0{Enter}0{Enter}0{Enter}{Enter}", true},
};

enum class End { Returned, ProgramExit, InputRanOut };

class Leaving : public ProgramFixture, public testing::WithParamInterface<ExitPath> {
 protected:
  void SetUp() override {
    ProgramFixture::SetUp();
    graph::SetDisplay(graph::Display::Unavailable);
  }
  void TearDown() override {
    graph::SetDisplay(graph::Display::Window);
    ProgramFixture::TearDown();
  }
  // Runs a fresh program from its title screen to its end.
  End RunFresh() {
    network::NetProgram program;
    try {
      program.Run();
    } catch (const kbd::ProgramExit& e) {
      EXPECT_EQ(e.code, 0);
      return End::ProgramExit;
    } catch (const kbd::InputEnded&) {
      return End::InputRanOut;
    }
    return End::Returned;
  }
  End Ended() const { return GetParam().graphics ? End::ProgramExit : End::Returned; }
  // The row that shows the question, 0 when none does; its colours are those of
  // the program's questions: white on blue, the keys in light magenta.
  static int QuestionRow() {
    for (int r = 1; r <= 25; ++r) {
      if (Row(r) != kQuestion) continue;
      EXPECT_EQ(Attrs(r, 1, 2), "f1f1") << r;
      EXPECT_EQ(Attrs(r, 59, 61), "f1d1f1") << r;
      EXPECT_EQ(Attrs(r, 67, 69), "f1d1f1") << r;
      return r;
    }
    return 0;
  }
  static void RemoveFilesBut(const std::string& keep) {
    for (const auto& e : std::filesystem::directory_iterator("."))
      if (e.path().filename() != keep) std::filesystem::remove_all(e.path());
  }
};

TEST_P(Leaving, NothingIsAskedWithoutUnsavedEdits) {
  WriteFile("ex.net", kExample);
  const struct {
    const char* name;
    std::string keys;
  } kHistories[] = {
      {"fresh", ""},
      {"loaded", "1{Enter}ex.net{Enter}{Enter}"},
      {"edited_then_saved", std::string(kAddNode) + "4{Enter}out.net{Enter}{Enter}"},
      {"edited_then_loaded", std::string(kAddNode) + "1{Enter}ex.net{Enter}{Enter}"},
  };
  for (const auto& h : kHistories) {
    RemoveFilesBut("ex.net");
    keys.Keys("{Enter}").Keys(h.keys).Keys(GetParam().keys);
    EXPECT_EQ(RunFresh(), Ended()) << h.name;
    EXPECT_TRUE(keys.Done()) << h.name;
  }
}

TEST_P(Leaving, UnsavedEditsAreOfferedOnceForWriting) {
  // What follows the question, and how the program then ends. "Stays": the menu
  // comes back, or, when the program must end, the question stays or comes again;
  // then N leaves.
  enum Outcome { Leaves, Saves, Stays };
  const struct {
    const char* name;
    const char* keys;
    Outcome outcome;
  } kAnswers[] = {
      {"N", "N", Leaves},
      {"n", "n", Leaves},
      {"cyrillic_te_on_the_n_key", "т", Leaves},
      {"Y_writes_through_directive_4", "Yout.net{Enter}{Enter}", Saves},
      {"cyrillic_en_on_the_y_key", "нout.net{Enter}{Enter}", Saves},
      {"other_keys_are_ignored", "xq{Sp}{Enter}N", Leaves},
      {"esc", "{Esc}", Stays},
      {"Y_then_esc_at_the_file_name", "y{Esc}", Stays},
  };
  for (const auto& a : kAnswers) {
    RemoveFilesBut("");
    keys.Keys("{Enter}").Keys(kAddNode).Keys(GetParam().keys);
    keys.Check([&] { EXPECT_NE(QuestionRow(), 0) << a.name; }).Keys(a.keys);
    if (a.outcome == Stays) {
      if (GetParam().graphics) {
        keys.Check([&] { EXPECT_NE(QuestionRow(), 0) << a.name; }).Keys("n");
      } else {
        keys.Check([&] {
              EXPECT_EQ(QuestionRow(), 0) << a.name;
              EXPECT_EQ(Row(15), " Наберите номер выбранной директивы и нажмите кл.\"Enter\":") << a.name;
            })
            .Keys("0{Enter}")
            .Check([&] { EXPECT_EQ(QuestionRow(), 19) << a.name << ": asked again"; })
            .Keys("n");
      }
    }
    EXPECT_EQ(RunFresh(), Ended()) << a.name;
    EXPECT_TRUE(keys.Done()) << a.name;
    if (a.outcome == Saves) {
      EXPECT_EQ(ReadFile("out.net"), kNodeSeven) << a.name;
    }
    EXPECT_EQ(testsupport::ListDir(),
              a.outcome == Saves ? std::vector<std::string>{"out.net"} : std::vector<std::string>{})
        << a.name;
  }
}

TEST_P(Leaving, AWriteThatFailsKeepsTheEditsUnsaved) {
  files::SetFaultHook([](std::string_view op, std::string_view) { return op == "write" || op == "close"; });
  keys.Keys("{Enter}").Keys(kAddNode).Keys(GetParam().keys);
  // Y, the name, and the key that goes on after the failure's message.
  keys.Keys("Yout.net{Enter}")
      .Check([] { EXPECT_EQ(Row(23), " Директива не выполнена; файлы данных остались прежними."); })
      .Keys("{Enter}");
  if (GetParam().graphics) {
    keys.Check([] { EXPECT_EQ(QuestionRow(), 19); });
  } else {
    keys.Keys("0{Enter}").Check([] { EXPECT_EQ(QuestionRow(), 19); });
  }
  keys.Keys("n");
  EXPECT_EQ(RunFresh(), Ended());
  EXPECT_TRUE(keys.Done());
  EXPECT_EQ(testsupport::ListDir(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(ExitPaths, Leaving, testing::ValuesIn(kPaths),
                         [](const testing::TestParamInfo<ExitPath>& i) { return i.param.name; });

// Which directives make the database unsaved, on the example loaded from its file
// with a node 3 of no lines beside it.
class UnsavedEdits : public ProgramFixture {};

TEST_F(UnsavedEdits, EveryEditOfNodesOrLinesAndNothingElse) {
  const struct {
    const char* name;
    void (network::NetProgram::*directive)();
    const char* keys;
    bool unsaved;
  } kCases[] = {
      {"node_corrected", &network::NetProgram::NodesDirective, "1{Enter}10{Enter}20{Enter}4{Enter}{Enter}", true},
      {"node_given_its_own_values", &network::NetProgram::NodesDirective,
       "1{Enter}59.57{Enter}30.19{Enter}0{Enter}{Enter}", false},
      {"node_correction_abandoned", &network::NetProgram::NodesDirective, "1{Enter}10{Enter}{Esc}", false},
      {"node_removed", &network::NetProgram::NodesDirective, "-1{Enter}{Enter}", true},
      {"node_added", &network::NetProgram::NodesDirective, "5{Enter}1{Enter}1{Enter}0{Enter}{Enter}", true},
      {"node_to_remove_absent", &network::NetProgram::NodesDirective, "-9{Enter}{Enter}", false},
      {"line_added", &network::NetProgram::LinesDirective, "1{Enter}3{Enter}0{Enter}5 2{Enter}0 0{Enter}{Enter}", true},
      {"new_line_abandoned_before_a_pair", &network::NetProgram::LinesDirective, "1{Enter}3{Enter}0{Enter}{Esc}",
       false},
      {"line_removed", &network::NetProgram::LinesDirective, "-2{Enter}1{Enter}{Enter}", true},
      {"line_display_changed", &network::NetProgram::LinesDirective, "1{Enter}2{Enter}1{Enter}0 0{Enter}{Enter}", true},
      {"line_left_as_it_was", &network::NetProgram::LinesDirective,
       "1{Enter}2{Enter}0{Enter}7 3{Enter}0 0{Enter}{Enter}", false},
      {"channel_count_changed", &network::NetProgram::LinesDirective,
       "1{Enter}2{Enter}0{Enter}7 4{Enter}0 0{Enter}{Enter}", true},
      {"channel_kind_dropped", &network::NetProgram::LinesDirective,
       "1{Enter}2{Enter}0{Enter}7 0{Enter}0 0{Enter}{Enter}", true},
      {"channel_kind_added", &network::NetProgram::LinesDirective,
       "1{Enter}2{Enter}0{Enter}9 1{Enter}0 0{Enter}{Enter}", true},
      // The maximum flow marks lines for the map; that is a result, not an edit.
      {"maximum_flow", &network::NetProgram::TasksDirective, "1{Enter}1{Enter}2{Enter}5{Enter}0{Enter}0{Enter}{Enter}",
       false},
      {"node_shown", &network::NetProgram::NodeInfoDirective, "1{Enter}{Enter}", false},
  };
  WriteFile("ex.net", kExample);
  for (const auto& c : kCases) {
    network::NetProgram program;
    keys.Keys("ex.net{Enter}{Enter}");
    program.LoadDirective();
    program.db.AddNode(3);
    ASSERT_FALSE(program.Unsaved()) << c.name;
    keys.Keys(c.keys);
    (program.*c.directive)();
    EXPECT_TRUE(keys.Done()) << c.name;
    EXPECT_EQ(program.Unsaved(), c.unsaved) << c.name;
  }
}

TEST_F(UnsavedEdits, LoadAndSaveSettleThemAndTheirFailuresDoNot) {
  WriteFile("ex.net", kExample);
  WriteFile("bad.net", "2\r\n1 10 20 0\r\n");
  keys.Keys("5{Enter}1{Enter}1{Enter}0{Enter}{Enter}");
  p.NodesDirective();
  ASSERT_TRUE(p.Unsaved());

  keys.Keys("bad.net{Enter}{Enter}");  // not the format: the database stays
  p.LoadDirective();
  EXPECT_TRUE(p.Unsaved()) << "a load that fails";
  keys.Keys("{Esc}");
  p.SaveDirective();
  EXPECT_TRUE(p.Unsaved()) << "a save abandoned at the name";
  keys.Keys("ex.net{Enter}{Esc}");
  p.SaveDirective();
  EXPECT_TRUE(p.Unsaved()) << "a save abandoned at the existing file";
  EXPECT_EQ(ReadFile("ex.net"), kExample);
  keys.Keys("out.net{Enter}{Enter}");
  p.SaveDirective();
  EXPECT_FALSE(p.Unsaved()) << "a save that writes";

  keys.Keys("-5{Enter}{Enter}");
  p.NodesDirective();
  ASSERT_TRUE(p.Unsaved());
  keys.Keys("ex.net{Enter}{Enter}");
  p.LoadDirective();
  EXPECT_FALSE(p.Unsaved()) << "a load that reads";
  EXPECT_TRUE(keys.Done());
}

}  // namespace
