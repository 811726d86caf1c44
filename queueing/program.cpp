// The menu of the queueing program and its directives 2 to 4; directive 1 is in
// input.cpp.
#include "queueing/program.h"

#include "kit/menu.h"
#include "platform/keyboard/keyboard.h"
#include "queueing/queueing.h"
#include "queueing/source_file.h"

namespace queueing {

namespace colour = kit::colour;

namespace {

// Foreground colour and blink flag are added into one attribute value, used here for the names of
// the keys to press.
constexpr int kBlinkYellow = colour::kYellow + colour::kBlink;

}  // namespace

// Enter leaves DialogState as the caller set it and Esc changes it to kAbandon, so a caller that
// needs its own state afterwards has to assign it after this call, as ShowRefusal does. Cursor
// mode 2 holds during the wait and mode 1 is set again for the output that follows.
void QueueingProgram::WaitEnterOrEsc() {
  k.SetCursorMode(2);
  if (k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) k.ctx.DialogState = kit::kAbandon;
  k.SetCursorMode(1);
}

// ------------------------------------------------------------ directives 2, 3 --

bool QueueingProgram::AskSourceName(const char* row6, const char* row7, std::string& base, std::string& name) {
  // The typed base name comes back through the pointer in .base and the file name through the last
  // argument. Both callers return at once on false, before they touch q or the results file.
  return k.AskBaseName({.lines = {row6, row7}, .mode = 2, .clearRow = 22, .clearCount = 3, .base = &base}, name);
}

// Shows a source file without evaluating it. The parameters stay in q after the directive ends. A
// files::FormatError from ReadSource is not caught here, and since it is thrown before the
// assignment, q then keeps its earlier values.
void QueueingProgram::ControlQueueing() {
  auto& ctx = k.ctx;
  k.DirectiveHeading(" Исполняется директива 2 - контроль исходных данных");
  std::string base, name;
  if (!AskSourceName("      Укажите базовое имя  <*>  для вызова, и контроля исходных данных,",
                     " записанных в файл \"<*>.ISX\", ", base, name))
    return;
  files::TextReader in(name, files::kQueueSourceMax);
  q = ReadSource(in);

  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put("   Заданная для оценки СМО имеет следующие параметры:");
  k.NextStatusLine();
  // Steps to a new line before writing, so the calls below give one parameter per line in the
  // order they are made.
  auto show = [&](const std::string& text, const std::string& value) {
    k.NextStatusLine();
    k.Say({{text, colour::kYellow}, {value, colour::kLightMagenta}});
  };
  show("   Тип СМО: ", TypeName(q.type));
  show("   Параметр входного потока: ", files::Exp17(q.LA));
  show("   Параметр потока обслуживания: ", files::Exp17(q.MU));
  show("   Количество каналов обслуживания: ", files::Int(q.CC));
  // A CZ of -1 marks a system without a limit on its places, so it is shown in words and not as a
  // number.
  show("   Максимальное количество заявок в СМО: ", q.CZ == -1 ? std::string("не ограничено") : files::Int(q.CZ));
  k.NextStatusLine();
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
  k.SetColors(colour::kWhite, colour::kRed);
  k.NextStatusLine();
  k.Put("   Коррекция исходных данных возможна путем повторного ввода.");
  k.NextStatusLine();
  k.Alternate({"   Нажмите кл. \"", "Enter", "\" или \"", "Esc", "\"."}, colour::kWhite, kBlinkYellow);
  k.SetCursorMode(2);
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
  // Both keys end in kAbandon here, unlike in WaitEnterOrEsc, where Enter keeps the state.
  ctx.DialogState = kit::kAbandon;
  k.SetCursorMode(1);
}

// Picks the reason by outcome and closes with a line common to them all. For type 3 with LA = 6,
// MU = 2 and CC = 3, RO is 3, which reaches CC, so a kLoadTooHigh refusal quotes LA, MU and CC.
// Type 1 is compared with 1.0 and its text leaves the channel count out. The 0.0001 is part of the
// text; nothing is compared here.
std::vector<std::string> RefusalLines(const QueueParams& q, Outcome why) {
  std::vector<std::string> lines;
  if (why == Outcome::kLoadTooHigh) {
    if (q.type == 1) {
      lines.push_back(" С точностью до  0.0001  параметр RO=LA/MU больше или равен 1.0 .");
      lines.push_back(" При этом  LA=" + files::Exp17(q.LA) + "  и  MU=" + files::Exp17(q.MU) + " .");
    } else {
      lines.push_back(" С точностью до  0.0001  параметр RO=LA/MU больше или равен CC.");
      lines.push_back(" При этом  LA=" + files::Exp17(q.LA) + ",  MU=" + files::Exp17(q.MU) +
                      "  и  СС=" + files::Int(q.CC) + ".");
    }
    lines.push_back(" Длина очереди требований будет очень велика или даже неограниченно расти.");
  } else if (why == Outcome::kOverflow) {
    lines.push_back(" При таких параметрах величины, через которые вычисляются");
    lines.push_back(" характеристики СМО, выходят за пределы представимых чисел.");
  } else {
    // The branch for kUnreachable, set by EvaluateSystem when the quantile search returns no time
    // for some level. A new Outcome value would also get this text unless it is given a branch of
    // its own.
    lines.push_back(" Закон распределения времени пребывания требования в системе");
    lines.push_back(" не удается довести до уровней таблицы.");
  }
  lines.push_back(" Оценка характеристик системы массового обслуживания не производится.");
  return lines;
}

QueueParams ReadSourceFile(const std::string& name) {
  files::TextReader in(name, files::kQueueSourceMax);
  return ReadSource(in);
}

// Does nothing when there is no regular file of that name, so a first evaluation that is refused
// needs no check by the caller.
void RemoveRefusedResults(const std::string& results) {
  if (files::KindOf(results) == files::EntryKind::Regular) files::Remove(results);
}

// Expects an evaluation whose outcome is kOk, since the table of a refused one may be filled in
// part or not at all.
void WriteResults(const std::string& results, const QueueParams& q, const Evaluation& ev) {
  // Written through a temporary file, so a failed write leaves the older results
  // as they were.
  files::TempFile temp("prom");
  for (const auto& l : ResultLines(q, ev)) temp.Out().WriteLine(l);
  // Has to come after the last line is written: an exception in the loop leaves the function
  // before this point.
  temp.Commit(results, true);
}

// Takes LA, MU and CC for the message from the member q, which must therefore hold the refused
// system when this is called.
void QueueingProgram::ShowRefusal(Outcome why) {
  auto& ctx = k.ctx;
  ctx.StatusRow = 6;
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
  k.SetColors(colour::kWhite, colour::kRed);
  for (const std::string& text : RefusalLines(q, why)) {
    k.NextStatusLine();
    k.Put(text);
  }
  k.NextStatusLine();
  k.Put(" Решение будет прервано. Нажмите кл. \"");
  k.Say({{"Enter", kBlinkYellow}, {"\".", colour::kWhite}});
  WaitEnterOrEsc();
  // Set after the wait because Esc there stores kAbandon. Either key thus ends in kRefused, which
  // EvaluateQueueing tells from kGoOn.
  ctx.DialogState = kRefused;
}

// Control runs from the prompt through reading and evaluation to either a refusal or the written
// file. DialogState carries the refusal from ShowRefusal back to this method. Errors thrown while
// reading or writing pass through to the caller.
void QueueingProgram::EvaluateQueueing() {
  auto& ctx = k.ctx;
  k.DirectiveHeading(" Исполняется директива 3 - оценка системы массового обслуживания");
  std::string base, name;
  if (!AskSourceName("   Укажите базовое имя <*> для решения задачи  по исходным данным", " из файла \"<*>.ISX\" ",
                     base, name))
    return;
  // The base-name prompt stood in rows 6 and 7.
  k.ClearLines(6, 2);
  q = ReadSourceFile(name);

  ctx.StatusRow = 5;
  k.SetColors(colour::kPrompt);
  k.SetCursorMode(1);
  k.NextStatusLine();
  k.Say({{kSolvingLead, colour::kWhite}, {name, colour::kLightMagenta}, {"\".", colour::kWhite}});

  const std::string results = ResultsName(base);
  // Reset before the evaluation, so that the test below reacts to what ShowRefusal stores and not
  // to a state left by the prompt.
  ctx.DialogState = kit::kGoOn;
  ev = EvaluateSystem(q);
  if (ev.outcome != Outcome::kOk) ShowRefusal(ev.outcome);
  if (ctx.DialogState != kit::kGoOn) {
    // A refused evaluation leaves no results of that name behind.
    RemoveRefusedResults(results);
    return;
  }
  // Written before the closing prompt, so Esc at that prompt does not undo the results.
  WriteResults(results, q, ev);

  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put(kSolvedText);
  k.NextStatusLine();
  k.Say({{kResultsLead, colour::kWhite}, {results, colour::kLightMagenta}, {"\".", colour::kWhite}});
  k.SetColors(colour::kWhite, colour::kRed);
  k.NextStatusLine();
  k.Alternate({"   Нажмите кл. \"", "Enter", "\"."}, colour::kWhite, kBlinkYellow);
  WaitEnterOrEsc();
}

// ---------------------------------------------------------------- directive 4 --

// The common file viewer with this program's heading and prompt: pages of 15
// lines, PgUp and PgDn to turn, End to finish.
void QueueingProgram::ViewResults() {
  k.ViewFiles(
      {" - просмотр результатов решения", "   Укажите имя  \"<*>.rez\"  для просмотра результатов решения ", "  "});
}

// ----------------------------------------------------------------------- menu --

void QueueingProgram::Run() {
  // The digits are plain label text. The handler below dispatches on the number n, so a new item
  // needs a case there as well.
  static const kit::MenuItem kItems[] = {
      {"    0", " - завершение работы (выход из программы)"},
      {"    1", " - ввод исходных данных"},
      {"    2", " - контроль исходных данных"},
      {"    3", " - оценка системы массового обслуживания"},
      {"    4", " - просмотр результатов решения"},
  };
  kit::RunProgramMenu(k, kItems, [this](int n) {
    switch (n) {
      case 1:
        InputQueueing();
        break;
      case 2:
        ControlQueueing();
        break;
      case 3:
        EvaluateQueueing();
        break;
      case 4:
        ViewResults();
        break;
      // Item 0 has no directive to run, so it and any other number do nothing here.
      default:
        break;
    }
  });
}

// The program object lives for one visit: q and ev pass from directive to directive within it and
// start afresh at the next call.
void RunQueueing() {
  QueueingProgram program;
  program.Run();
}

}  // namespace queueing
