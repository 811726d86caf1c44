// Directive 8: the dialogue that chooses the window of the scheme and its mode,
// and the graphics screen itself.
#include "network/graphics/scheme.h"

#include <memory>
#include <string>
#include <string_view>

#include "network/graphics/scheme_view.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"

namespace netgraphics {
namespace {

using namespace kit::colour;
using network::DmsToRad;
using network::RadToDms;

// The four values of the window in degree notation: the origin SC, SD and the
// size of the field MC, MD. Each question has two lines of explanation, then the
// input line with the hint of the value that shows the whole network.
struct WindowValue {
  const char* intro;  // " Укажите широту начала координат "
  const char* name;   // "SC"
  const char* low;    // "-90"
  const char* high;   // "90"
  bool origin;        // SC, SD: the unit hint in yellow and the hint an upper bound
  int questionRow;    // StatusRow before the input line
  double min, max;
};

constexpr WindowValue kWindowValues[4] = {
    {" Укажите широту начала координат ", "SC", "-90", "90", true, 6, -90, 90},
    {" Укажите долготу начала координат ", "SD", "-180", "180", true, 9, -180, 180},
    {" Укажите размер поля широт ", "MC", "0", "180", false, 12, 0, 180},
    {" Укажите размер поля долгот ", "MD", "0", "360", false, 15, 0, 360},
};

// " и нажмите кл."Enter": " with the key name in its colour.
void PressEnter(kit::Kit& kit) { kit.Alternate({" и нажмите кл.\"", "Enter", "\": "}, kWhite, kKeyName); }

// A refused value: its message on row 19 in white on red and the correction
// prompt; rows 19..21 cleared after it.
void Refuse(kit::Kit& kit, std::string_view message) {
  kit.ctx.DialogState = kit::kRetry;
  kit.ctx.StatusRow = 18;
  kit.SetColors(kWhite, kRed);
  kit.NextStatusLine();
  kit.PutLn(message);
  kit.RetryPrompt();
  kit.ClearLines(19, 3);
}

// `hint` in degree notation.
void Ask(kit::Kit& kit, const WindowValue& q, double hint, double& value) {
  const std::string name = q.name;
  kit.SetColors(kPrompt);
  kit.NextStatusLine();
  kit.SayLn({{q.intro, kWhite},
             {name + " ([" + name + "]=<град>.<мин><сек>, ", q.origin ? kYellow : kWhite},
             {q.low, kKeyName},
             {"<=" + name + "<=", kYellow},
             {q.high, kKeyName},
             {") ", kYellow}});
  kit.SetFg(kWhite);
  kit.NextStatusLine();
  PressEnter(kit);
  crt::WriteLn();
  kit.AskReal(value, {.ask =
                          [&] {
                            kit.ctx.StatusRow = static_cast<int16_t>(q.questionRow);
                            kit.SetColors(kYellow, kBlue);
                            kit.SetCursorMode(1);
                            kit.NextStatusLine();
                            kit.Put(" " + name + "= ");
                            // The hint right of the input, the input itself from column 6.
                            crt::GotoXY(25, crt::WhereY());
                            kit.Say({{"(Для полного отображения схемы набирать ", kWhite},
                                     {name, kYellow},
                                     {q.origin ? " < " : " > ", kWhite},
                                     {files::Fixed(hint, 0, 4), kKeyName},
                                     {")", kWhite}});
                            crt::GotoXY(6, crt::WhereY());
                          },
                      .lo = q.min,
                      .hi = q.max,
                      .outside = [&] { Refuse(kit, " Значение " + name + " задано неверно! "); },
                      .clearRow = 19,
                      .clearCount = 5,
                      .afterFg = kWhite});
}

// After a malformed mode the error rows stay until the mode is right.
void AskMode(kit::Kit& kit, int16_t& mode) {
  kit.SetColors(kPrompt);
  kit.NextStatusLine();
  kit.SayLn({{" Укажите признак отображения: ", kWhite},
             {"0", kYellow},
             {" - статического или ", kWhite},
             {"1", kYellow},
             {" - динамического, -", kWhite}});
  kit.AskInteger(mode, {.ask =
                            [&] {
                              kit.ctx.StatusRow = 17;
                              kit.SetColors(kPrompt);
                              kit.NextStatusLine();
                              kit.SetCursorMode(1);
                              PressEnter(kit);
                            },
                        .lo = 0,
                        .hi = 1,
                        .outside = [&] { Refuse(kit, " Значение признака отображения задано неверно!"); },
                        .afterFg = kWhite});
}

// Reads keys up to Enter; what is typed before it is ignored (F1 too: the
// instruction viewer is not opened over the scheme).
void WaitForEnter() {
  while (kit::ReadKeyCode() != kbd::kEnter) {
  }
}

// Graphics could not be started: the reason, Enter, and the end of the program.
[[noreturn]] void GraphicsFailed(kit::Kit& kit) {
  kit.SetColors(kError);
  kit.NextStatusLine();
  kit.PutLn(" Ошибка при инициализации GRAPH! ");
  kit.NextStatusLine();
  kit.PutLn(" В текущей директории, возможно, отсутствует файл \"EGAVGA.BJI\".");
  kit.NextStatusLine();
  kit.PutLn(" Работа с программой будет прервана!");
  kit.NextStatusLine();
  kit.Say({{" Нажмите кл.\"", kYellow}, {"Enter", kWhite + kBlink}, {"\".", kYellow}});
  kit.SetCursorMode(2);
  WaitForEnter();
  kit.SetCursorMode(1);
  kit.SetColors(kLightGrey, kBlack);
  throw kbd::ProgramExit{0};
}

}  // namespace

AnimatedLines& SchemeAnimation(network::NetDatabase& db) {
  if (!db.SchemeState) db.SchemeState = std::make_shared<AnimatedLines>();
  return *std::static_pointer_cast<AnimatedLines>(db.SchemeState);
}

void SchemeDirective(kit::Kit& kit, network::NetDatabase& db) {
  auto& ctx = kit.ctx;
  kit.DirectiveHeading(" Исполняется директива 8 - отображение схемы связи.");

  // SC, SD, MC, MD; the hints of the sizes reach from the origin typed to the far
  // edge of the network.
  double v[4] = {};
  int16_t mode = 0;
  ctx.StatusRow = 4;
  for (int i = 0; i < 4 && (i == 0 || ctx.DialogState == kit::kGoOn); ++i) {
    const double hint = i == 0   ? db.MinLat
                        : i == 1 ? db.MinLon
                        : i == 2 ? RadToDms(DmsToRad(db.MinLat) + DmsToRad(db.LatSpan) - DmsToRad(v[0]))
                                 : RadToDms(DmsToRad(db.MinLon) + DmsToRad(db.LonSpan) - DmsToRad(v[1]));
    Ask(kit, kWindowValues[i], hint, v[i]);
  }
  if (ctx.DialogState == kit::kGoOn) AskMode(kit, mode);

  if (ctx.DialogState != kit::kGoOn) {
    ctx.DialogState = kit::kGoOn;
    return;
  }
  ShowScheme(kit, db, v[0], v[1], v[2], v[3], mode);
}

void ShowScheme(kit::Kit& kit, network::NetDatabase& db, double SC, double SD, double MC, double MD, int mode) {
  graph::InitGraph(" ");
  if (graph::GraphResult() != graph::grOk) GraphicsFailed(kit);
  // Back to the text screen on every way out, the end of the input included.
  struct Closer {
    ~Closer() {
      if (graph::GraphActive()) graph::CloseGraph();
    }
  } closer;

  const SchemeGeometry g = ComputeGeometry(graph::GetMaxX(), graph::GetMaxY());
  const SchemeWindow w = ComputeWindow(db, g, DmsToRad(SC), DmsToRad(SD), DmsToRad(MC), DmsToRad(MD));
  AnimatedLines& animated = SchemeAnimation(db);
  DrawField(db, g, w, mode, animated);
  DrawLabels(g, w);
  DrawBottomLine(g);
  graph::Present();
  if (mode == 1) AnimateFlows(0, 100, animated.Head());
  WaitForEnter();
}

}  // namespace netgraphics
