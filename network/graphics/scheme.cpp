// Directive 8: the dialogue that chooses the window of the scheme and its mode,
// and the graphics screen itself.
#include "network/graphics/scheme.h"

#include <memory>
#include <string>

#include "network/graphics/scheme_view.h"
#include "platform/console/console.h"
#include "platform/files/files.h"
#include "platform/graph/graph.h"
#include "platform/keyboard/keyboard.h"

namespace netgraphics {
namespace {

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

void PressEnterLine(kit::Kit& kit) {
  kit.Put(" и нажмите кл.\"");
  kit.SetFg(13);
  kit.Put("Enter");
  kit.SetFg(15);
  kit.Put("\": ");
}

void Ask(kit::Kit& kit, const DmsQuestion& q, double& value) {
  auto& ctx = kit.ctx;
  kit.SetColors(15, 1);
  kit.NextStatusLine();
  kit.Put(q.intro);
  kit.SetFg(q.unitHintYellow ? 14 : 15);
  kit.Put(q.unitHint);
  kit.SetFg(13);
  kit.Put(q.low);
  kit.SetFg(14);
  kit.Put(q.between);
  kit.SetFg(13);
  kit.Put(q.high);
  kit.SetFg(14);
  kit.PutLn(") ");
  kit.SetFg(15);
  kit.NextStatusLine();
  PressEnterLine(kit);
  crt::WriteLn();
  do {
    ctx.StatusRow = static_cast<int16_t>(q.questionRow);
    kit.SetColors(14, 1);
    kit.SetCursorMode(1);
    kit.NextStatusLine();
    kit.Put(q.prompt);
    crt::GotoXY(25, crt::WhereY());
    kit.SetFg(15);
    kit.Put("(Для полного отображения схемы набирать ");
    kit.SetFg(14);
    kit.Put(q.name);
    kit.SetFg(15);
    kit.Put(q.relation);
    kit.SetFg(13);
    kit.Put(files::Fixed(q.hint, 0, 4));
    kit.SetFg(15);
    kit.Put(")");
    crt::GotoXY(6, crt::WhereY());
    kit.SetFg(13);
    kit.ReadReal(value);
    kit.SetFg(15);
    if (ctx.DialogState != -2) kit.FormatError();
    if (ctx.DialogState == 0 && (value < q.min || value > q.max)) {
      ctx.DialogState = 1;
      ctx.StatusRow = 18;
      kit.SetColors(15, 4);
      kit.NextStatusLine();
      kit.PutLn(q.error);
      kit.RetryPrompt();
      kit.ClearLines(19, 3);
    }
    if (ctx.DialogState != 0) kit.ClearLines(19, 5);
  } while (ctx.DialogState == 1);
}

void AskMode(kit::Kit& kit, int16_t& mode) {
  auto& ctx = kit.ctx;
  kit.SetColors(15, 1);
  kit.NextStatusLine();
  kit.Put(" Укажите признак отображения: ");
  kit.SetFg(14);
  kit.Put("0");
  kit.SetFg(15);
  kit.Put(" - статического или ");
  kit.SetFg(14);
  kit.Put("1");
  kit.SetFg(15);
  kit.PutLn(" - динамического, -");
  do {
    ctx.StatusRow = 17;
    kit.SetColors(15, 1);
    kit.NextStatusLine();
    kit.SetCursorMode(1);
    PressEnterLine(kit);
    kit.SetFg(13);
    kit.ReadInteger(mode);
    kit.SetFg(15);
    if (ctx.DialogState != -2) kit.FormatError();
    if (ctx.DialogState == 0 && mode != 0 && mode != 1) {
      ctx.DialogState = 1;
      ctx.StatusRow = 18;
      kit.SetColors(15, 4);
      kit.NextStatusLine();
      kit.PutLn(" Значение признака отображения задано неверно!");
      kit.RetryPrompt();
      kit.ClearLines(19, 3);
    }
  } while (ctx.DialogState == 1);
}

// Reads keys up to Enter; what is typed before it is ignored.
void WaitForEnter() {
  for (;;) {
    const int k = kbd::ReadKey();
    if (k == 0) {
      kbd::ReadKey();  // the scan code of an extended key
      continue;
    }
    if (k == kbd::kEnter) return;
  }
}

// Graphics could not be started: the reason, Enter, and the end of the program.
[[noreturn]] void GraphicsFailed(kit::Kit& kit) {
  kit.SetColors(14, 4);
  kit.NextStatusLine();
  kit.PutLn(" Ошибка при инициализации GRAPH! ");
  kit.NextStatusLine();
  kit.PutLn(" В текущей директории, возможно, отсутствует файл \"EGAVGA.BJI\".");
  kit.NextStatusLine();
  kit.PutLn(" Работа с программой будет прервана!");
  kit.NextStatusLine();
  kit.Put(" Нажмите кл.\"");
  kit.SetFg(31);
  kit.Put("Enter");
  kit.SetFg(14);
  kit.Put("\".");
  kit.SetCursorMode(2);
  WaitForEnter();
  kit.SetCursorMode(1);
  kit.SetColors(7, 0);
  throw kbd::ProgramExit{0};
}

}  // namespace

AnimatedLines& SchemeAnimation(network::NetDatabase& db) {
  if (!db.SchemeState) db.SchemeState = std::make_shared<AnimatedLines>();
  return *std::static_pointer_cast<AnimatedLines>(db.SchemeState);
}

void SchemeDirective(kit::Kit& kit, network::NetDatabase& db) {
  auto& ctx = kit.ctx;
  kit.ShowBanner();
  kit.SetColors(4, 2);
  kit.NextStatusLine();
  kit.PutLn(" Исполняется директива 8 - отображение схемы связи.");

  double SC = 0, SD = 0, MC = 0, MD = 0;
  int16_t mode = 0;
  ctx.StatusRow = 4;
  Ask(kit,
      {" Укажите широту начала координат ", "SC ([SC]=<град>.<мин><сек>, ", true, "-90", "<=SC<=", "90", 6,
       " SC= ", "SC", " < ", db.MinLat, -90, 90, " Значение SC задано неверно! "},
      SC);
  if (ctx.DialogState == 0)
    Ask(kit,
        {" Укажите долготу начала координат ", "SD ([SD]=<град>.<мин><сек>, ", true, "-180", "<=SD<=", "180", 9,
         " SD= ", "SD", " < ", db.MinLon, -180, 180, " Значение SD задано неверно! "},
        SD);
  if (ctx.DialogState == 0)
    Ask(kit,
        {" Укажите размер поля широт ", "MC ([MC]=<град>.<мин><сек>, ", false, "0", "<=MC<=", "180", 12, " MC= ", "MC",
         " > ", RadToDms(DmsToRad(db.MinLat) + DmsToRad(db.LatSpan) - DmsToRad(SC)), 0, 180,
         " Значение MC задано неверно! "},
        MC);
  if (ctx.DialogState == 0)
    Ask(kit,
        {" Укажите размер поля долгот ", "MD ([MD]=<град>.<мин><сек>, ", false, "0", "<=MD<=", "360", 15, " MD= ", "MD",
         " > ", RadToDms(DmsToRad(db.MinLon) + DmsToRad(db.LonSpan) - DmsToRad(SD)), 0, 360,
         " Значение MD задано неверно! "},
        MD);
  if (ctx.DialogState == 0) AskMode(kit, mode);

  if (ctx.DialogState != 0) {
    ctx.DialogState = 0;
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
