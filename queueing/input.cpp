// Directive 1: the source data of a system typed into prom.isx, which takes the
// file's name when the input is complete. After the type come four parameters,
// asked one after another from the table below.
#include <limits>
#include <string>

#include "platform/keyboard/keyboard.h"
#include "queueing/program.h"

namespace queueing {

namespace colour = kit::colour;

namespace {

// A parameter after the type: its question, the row it is typed on, its check,
// and the line that states it once typed. A parameter that the type fixes is
// not asked; it is written and stated all the same.
struct Parameter {
  const char* question;         // the first line of the question
  const char* secondLine;       // the second line, before " и нажмите кл. "Enter": "
  bool conditionBelow;          // the condition ends the second line rather than the first
  const char* condition;        // "LA>0", in yellow, followed by ") "
  const char* label;            // "       LA= ", on the row below the question
  double QueueParams::*real;    // where a real parameter goes
  int16_t QueueParams::*count;  // where a whole-number parameter goes
  bool (*accept)(const QueueParams& q, double value);
  bool (*fixedBy)(int type);  // the types that fix the parameter to fixedValue
  int16_t fixedValue;
  int16_t row;            // the row that states the value; the question is asked below it
  const char* statement;  // "  Параметр потока требований "
  const char* verb;       // "равен "
  const char* name;       // "LA", in yellow
  const char* equals;     // "=" or "= "
  const char* unlimited;  // said of a fixed value instead of the verb and the value (or nullptr)
};

bool Positive(const QueueParams&, double v) { return v > 0; }
bool SomeChannel(const QueueParams&, double v) { return v >= 1; }
bool RoomForChannels(const QueueParams& q, double v) { return v >= q.CC; }
bool Never(int) { return false; }
bool SingleChannel(int type) { return type == 1 || type == 2; }
bool UnlimitedQueue(int type) { return type == 1 || type == 3; }

const Parameter kParameters[] = {
    {.question = "    Наберите значение параметра потока требований LA (должно быть ",
     .secondLine = "   ",
     .conditionBelow = false,
     .condition = "LA>0",
     .label = "       LA= ",
     .real = &QueueParams::LA,
     .count = nullptr,
     .accept = Positive,
     .fixedBy = Never,
     .fixedValue = 0,
     .row = 9,
     .statement = "  Параметр потока требований ",
     .verb = "равен ",
     .name = "LA",
     .equals = "=",
     .unlimited = nullptr},
    {.question = "    Наберите значение параметра потока обслуживания MU (должно быть ",
     .secondLine = "   ",
     .conditionBelow = false,
     .condition = "MU>0",
     .label = "       MU= ",
     .real = &QueueParams::MU,
     .count = nullptr,
     .accept = Positive,
     .fixedBy = Never,
     .fixedValue = 0,
     .row = 10,
     .statement = "  Параметр потока обслуживания ",
     .verb = "равен ",
     .name = "MU",
     .equals = "=",
     .unlimited = nullptr},
    {.question = "    Наберите значение количества каналов обслуживания CC (должно быть ",
     .secondLine = "   ",
     .conditionBelow = false,
     .condition = "CC>0",
     .label = "       CC= ",
     .real = nullptr,
     .count = &QueueParams::CC,
     .accept = SomeChannel,
     .fixedBy = SingleChannel,
     .fixedValue = 1,
     .row = 11,
     .statement = "  Количество каналов обслуживания ",
     .verb = "равно ",
     .name = "CC",
     .equals = "= ",
     .unlimited = nullptr},
    {.question = "    Наберите значение максимального количества требований в системе CZ ",
     .secondLine = "    (должно быть ",
     .conditionBelow = true,
     .condition = "CZ>=CC",
     .label = "       CZ= ",
     .real = nullptr,
     .count = &QueueParams::CZ,
     .accept = RoomForChannels,
     .fixedBy = UnlimitedQueue,
     .fixedValue = -1,
     .row = 12,
     .statement = "  Максимальное количество требований в системе ",
     .verb = "равно ",
     .name = "CZ",
     .equals = "= ",
     .unlimited = "не ограничено"},
};

// The file's name, then the list of the system types.
void ListTypes(kit::Kit& k, const std::string& name) {
  k.AnnounceInputFile(name);
  k.SetColors(colour::kClear);
  k.NextStatusLine();
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put("   Возможна оценка следующих типов СМО:");
  for (int t = 1; t <= 5; ++t) {
    k.NextStatusLine();
    k.Say({{"    " + files::Int(t) + " ", colour::kYellow}, {"- " + TypeName(t), colour::kWhite}});
  }
}

bool AskType(kit::Kit& k, QueueParams& q) {
  const bool typed = k.AskInteger(q.type, {.ask =
                                               [&k] {
                                                 k.SetCursorMode(1);
                                                 k.ctx.StatusRow = 13;
                                                 k.SetColors(colour::kPrompt);
                                                 k.NextStatusLine();
                                                 k.Say({{"Укажите тип СМО в диапазоне от ", colour::kWhite},
                                                        {"1 ", colour::kYellow},
                                                        {"до ", colour::kWhite},
                                                        {"5", colour::kYellow},
                                                        {" и нажмите кл. \"", colour::kWhite},
                                                        {"Enter", colour::kKeyName},
                                                        {"\": ", colour::kWhite}});
                                               },
                                           .lo = 1,
                                           .hi = 5,
                                           .clearRow = 22,
                                           .clearCount = 3});
  if (!typed) return false;
  k.ClearLines(8, 7);
  k.ctx.StatusRow = 7;
  k.NextStatusLine();
  k.Say({{"  Оценивается СМО ", colour::kLightMagenta},
         {files::Int(q.type), colour::kYellow},
         {"-го типа: ", colour::kWhite},
         {TypeName(q.type), colour::kLightMagenta}});
  return true;
}

// Asks for one parameter (or takes the value its type fixes) and, when it stands,
// writes it as the next line of the file and states it in place of the question.
bool AskParameter(kit::Kit& k, QueueParams& q, const Parameter& p, files::TextWriter& out) {
  auto& ctx = k.ctx;
  const bool fixed = p.fixedBy(q.type);
  if (fixed) {
    q.*p.count = p.fixedValue;
  } else {
    k.NextStatusLine();
    k.SetFg(colour::kWhite);
    k.Put(p.question);
    if (!p.conditionBelow) k.Say({{p.condition, colour::kYellow}, {") ", colour::kWhite}});
    k.NextStatusLine();
    k.Put(p.secondLine);
    if (p.conditionBelow) k.Say({{p.condition, colour::kYellow}, {") ", colour::kWhite}});
    k.AskEnter();
    const auto ask = [&k, &p] {
      k.SetCursorMode(1);
      k.ctx.StatusRow = static_cast<int16_t>(p.row + 1);
      k.SetColors(colour::kYellow, colour::kBlue);
      k.NextStatusLine();
      k.Put(p.label);
    };
    const bool typed = p.real ? k.AskReal(q.*p.real, {.ask = ask,
                                                      .lo = -std::numeric_limits<double>::infinity(),
                                                      .hi = std::numeric_limits<double>::infinity(),
                                                      .check = [&q, &p](double v) { return p.accept(q, v); },
                                                      .clearRow = 22,
                                                      .clearCount = 3})
                              : k.AskInteger(q.*p.count, {.ask = ask,
                                                          .lo = std::numeric_limits<int16_t>::min(),
                                                          .hi = std::numeric_limits<int16_t>::max(),
                                                          .check = [&q, &p](long v) { return p.accept(q, v); },
                                                          .clearRow = 22,
                                                          .clearCount = 3});
    if (!typed) return false;
  }
  const std::string value = p.real ? files::Exp17(q.*p.real) : files::Int(q.*p.count);
  out.WriteLine(value);
  k.ClearLines(p.row, 3);
  ctx.StatusRow = static_cast<int16_t>(p.row - 1);
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put(p.statement);
  if (fixed && p.unlimited)
    k.Say({{p.unlimited, colour::kLightMagenta}, {".", colour::kWhite}});
  else
    k.Say({{p.verb, colour::kWhite},
           {p.name, colour::kYellow},
           {p.equals, colour::kWhite},
           {value, colour::kLightMagenta}});
  return true;
}

}  // namespace

void QueueingProgram::InputQueueing() {
  auto& ctx = k.ctx;
  k.DirectiveHeading(" Исполняется директива 1 - ввод исходных данных");

  std::string name;
  bool refused = false;
  const bool named =
      k.AskBaseName({.lines = {"   Укажите базовое имя <*> для записи исходных данных в файл \"<*>.ISX\"", ""},
                     .accept =
                         [&refused, refuse = k.RefuseWorkingFile(kit::kWorkingInput)](const std::string& fileName) {
                           refused = !refuse(fileName);
                           return !refused;
                         }},
                    name);
  if (!named) {
    if (!refused && ctx.DialogState == kit::kAbandon) ctx.DialogState = kit::kFileEscape;
    return;
  }

  files::TempFile temp(kit::kWorkingInput);
  auto& out = temp.Out();
  ListTypes(k, name);
  bool typed = AskType(k, q);
  if (typed) out.WriteLine(files::Int(q.type));
  for (const Parameter& p : kParameters) typed = typed && AskParameter(k, q, p, out);

  // The final confirmation; Esc here still discards the input.
  if (typed) {
    ctx.StatusRow = 18;
    k.SetColors(colour::kError);
    k.NextStatusLine();
    k.Put("   Исходные данные введены. ");
    k.NextStatusLine();
    k.Put("   Исправление данных возможно повторным вводом.");
    k.NextStatusLine();
    k.Say({{" Нажмите кл. \"", colour::kYellow}, {"Enter", colour::kWhite + colour::kBlink}, {"\".", colour::kYellow}});
    k.SetCursorMode(2);
    if (k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) ctx.DialogState = kit::kAbandon;
    k.ClearLines(19, 3);
  }

  if (ctx.DialogState == 2 || ctx.DialogState == kit::kAbandon)
    temp.Discard();
  else
    temp.Commit(name, ctx.FileExisted == 1);
}

}  // namespace queueing
