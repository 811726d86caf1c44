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

// One question for a value in degree notation: its two lines of explanation, then
// the input line with the hint of the value that shows the whole network.
struct DmsQuestion {
  const char* intro;     // " Укажите широту начала координат "
  const char* unitHint;  // "SC ([SC]=<град>.<мин><сек>, "
  bool unitHintYellow;   // the unit hint in 14 (origin) or 15 (field size)
  const char* low;       // "-90"
  const char* between;   // "<=SC<="
  const char* high;      // "90"
  int questionRow;       // StatusRow before the input line
  const char* prompt;    // " SC= "
  const char* name;      // "SC"
  const char* relation;  // " < "
  double hint;           // degree notation
  double min, max;
  const char* error;  // " Значение SC задано неверно! "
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

void Ask(kit::Kit& kit, const DmsQuestion& q, double& value) {
  kit.SetColors(kPrompt);
  kit.NextStatusLine();
  kit.SayLn({{q.intro, kWhite},
             {q.unitHint, q.unitHintYellow ? kYellow : kWhite},
             {q.low, kKeyName},
             {q.between, kYellow},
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
                            kit.Put(q.prompt);
                            // The hint right of the input, the input itself from column 6.
                            crt::GotoXY(25, crt::WhereY());
                            kit.Say({{"(Для полного отображения схемы набирать ", kWhite},
                                     {q.name, kYellow},
                                     {q.relation, kWhite},
                                     {files::Fixed(q.hint, 0, 4), kKeyName},
                                     {")", kWhite}});
                            crt::GotoXY(6, crt::WhereY());
                          },
                      .lo = q.min,
                      .hi = q.max,
                      .outside = [&] { Refuse(kit, q.error); },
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

  double SC = 0, SD = 0, MC = 0, MD = 0;
  int16_t mode = 0;
  ctx.StatusRow = 4;
  Ask(kit,
      {" Укажите широту начала координат ", "SC ([SC]=<град>.<мин><сек>, ", true, "-90", "<=SC<=", "90", 6,
       " SC= ", "SC", " < ", db.MinLat, -90, 90, " Значение SC задано неверно! "},
      SC);
  if (ctx.DialogState == kit::kGoOn)
    Ask(kit,
        {" Укажите долготу начала координат ", "SD ([SD]=<град>.<мин><сек>, ", true, "-180", "<=SD<=", "180", 9,
         " SD= ", "SD", " < ", db.MinLon, -180, 180, " Значение SD задано неверно! "},
        SD);
  if (ctx.DialogState == kit::kGoOn)
    Ask(kit,
        {" Укажите размер поля широт ", "MC ([MC]=<град>.<мин><сек>, ", false, "0", "<=MC<=", "180", 12, " MC= ", "MC",
         " > ", RadToDms(DmsToRad(db.MinLat) + DmsToRad(db.LatSpan) - DmsToRad(SC)), 0, 180,
         " Значение MC задано неверно! "},
        MC);
  if (ctx.DialogState == kit::kGoOn)
    Ask(kit,
        {" Укажите размер поля долгот ", "MD ([MD]=<град>.<мин><сек>, ", false, "0", "<=MD<=", "360", 15, " MD= ", "MD",
         " > ", RadToDms(DmsToRad(db.MinLon) + DmsToRad(db.LonSpan) - DmsToRad(SD)), 0, 360,
         " Значение MD задано неверно! "},
        MD);
  if (ctx.DialogState == kit::kGoOn) AskMode(kit, mode);

  if (ctx.DialogState != kit::kGoOn) {
    ctx.DialogState = kit::kGoOn;
    return;
  }
  ShowScheme(kit, db, SC, SD, MC, MD, mode);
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
