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

constexpr int kBlinkYellow = colour::kYellow + colour::kBlink;

}  // namespace

void QueueingProgram::WaitEnterOrEsc() {
  k.SetCursorMode(2);
  if (k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) k.ctx.DialogState = kit::kAbandon;
  k.SetCursorMode(1);
}

// ------------------------------------------------------------ directives 2, 3 --

bool QueueingProgram::AskSourceName(const char* row6, const char* row7, std::string& base, std::string& name) {
  return k.AskBaseName({.lines = {row6, row7}, .mode = 2, .clearRow = 22, .clearCount = 3, .base = &base}, name);
}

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
  auto show = [&](const std::string& text, const std::string& value) {
    k.NextStatusLine();
    k.Say({{text, colour::kYellow}, {value, colour::kLightMagenta}});
  };
  show("   Тип СМО: ", TypeName(q.type));
  show("   Параметр входного потока: ", files::Exp17(q.LA));
  show("   Параметр потока обслуживания: ", files::Exp17(q.MU));
  show("   Количество каналов обслуживания: ", files::Int(q.CC));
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
  ctx.DialogState = kit::kAbandon;
  k.SetCursorMode(1);
}

void QueueingProgram::ShowRefusal(Outcome why) {
  auto& ctx = k.ctx;
  ctx.StatusRow = 6;
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
  k.SetColors(colour::kWhite, colour::kRed);
  auto line = [&](const std::string& text) {
    k.NextStatusLine();
    k.Put(text);
  };
  if (why == Outcome::kLoadTooHigh) {
    if (q.type == 1) {
      line(" С точностью до  0.0001  параметр RO=LA/MU больше или равен 1.0 .");
      line(" При этом  LA=" + files::Exp17(q.LA) + "  и  MU=" + files::Exp17(q.MU) + " .");
    } else {
      line(" С точностью до  0.0001  параметр RO=LA/MU больше или равен CC.");
      line(" При этом  LA=" + files::Exp17(q.LA) + ",  MU=" + files::Exp17(q.MU) + "  и  СС=" + files::Int(q.CC) + ".");
    }
    line(" Длина очереди требований будет очень велика или даже неограниченно расти.");
  } else if (why == Outcome::kOverflow) {
    line(" При таких параметрах величины, через которые вычисляются");
    line(" характеристики СМО, выходят за пределы представимых чисел.");
  } else {
    line(" Закон распределения времени пребывания требования в системе");
    line(" не удается довести до уровней таблицы.");
  }
  line(" Оценка характеристик системы массового обслуживания не производится.");
  line(" Решение будет прервано. Нажмите кл. \"");
  k.Say({{"Enter", kBlinkYellow}, {"\".", colour::kWhite}});
  WaitEnterOrEsc();
  ctx.DialogState = kRefused;
}

void QueueingProgram::EvaluateQueueing() {
  auto& ctx = k.ctx;
  k.DirectiveHeading(" Исполняется директива 3 - оценка системы массового обслуживания");
  std::string base, name;
  if (!AskSourceName("   Укажите базовое имя <*> для решения задачи  по исходным данным", " из файла \"<*>.ISX\" ",
                     base, name))
    return;
  k.ClearLines(6, 2);
  {
    files::TextReader in(name, files::kQueueSourceMax);
    q = ReadSource(in);
  }

  ctx.StatusRow = 5;
  k.SetColors(colour::kPrompt);
  k.SetCursorMode(1);
  k.NextStatusLine();
  k.Say({{"   Решается задача по исходным данным из  файла \"", colour::kWhite},
         {name, colour::kLightMagenta},
         {"\".", colour::kWhite}});

  const std::string results = base + ".rez";
  ctx.DialogState = kit::kGoOn;
  ev = EvaluateSystem(q);
  if (ev.outcome != Outcome::kOk) ShowRefusal(ev.outcome);
  if (ctx.DialogState != kit::kGoOn) {
    // A refused evaluation leaves no results of that name behind.
    files::Remove(results);
    return;
  }

  // Written through a temporary file, so a failed write leaves the older results
  // as they were.
  files::TempFile temp("prom");
  for (const auto& l : ResultLines(q, ev)) temp.Out().WriteLine(l);
  temp.Commit(results, true);

  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put("   Задача решена.");
  k.NextStatusLine();
  k.Say({{"   Результаты записаны в файл \"", colour::kWhite},
         {results, colour::kLightMagenta},
         {"\".", colour::kWhite}});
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
      default:
        break;
    }
  });
}

void RunQueueing() {
  QueueingProgram program;
  program.Run();
}

}  // namespace queueing
