// The directives and the menu of the queueing program.
#include "queueing/program.h"

#include <array>

#include "kit/menu.h"
#include "platform/keyboard/keyboard.h"
#include "queueing/queueing.h"
#include "queueing/source_file.h"

namespace queueing {
namespace {

constexpr int kWhite = 15, kYellow = 14, kMagenta = 13, kBlinkYellow = 30, kBlinkWhite = 31;

}  // namespace

void QueueingProgram::Heading(int directive, const char* title) {
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.Put(" Исполняется директива ");
  k.Put(std::to_string(directive));
  k.Put(title);
}

void QueueingProgram::WaitEnterOrEsc() {
  k.SetCursorMode(2);
  if (k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) k.ctx.DialogState = -2;
  k.SetCursorMode(1);
}

// ---------------------------------------------------------------- directive 1 --

void QueueingProgram::InputQueueing() {
  auto& ctx = k.ctx;
  Heading(1, " - ввод исходных данных");

  std::string name;
  do {
    ctx.StatusRow = 5;
    k.SetColors(kWhite, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put("   Укажите базовое имя <*> для записи исходных данных в файл \"<*>.ISX\"");
    k.NextStatusLine();
    k.AskEnter();
    k.SetFg(kMagenta);
    std::string base;
    k.ReadString(base);
    if (ctx.DialogState == 0) {
      name = base + ".isx";
      if (files::SameName(name, "prom.isx")) {
        // The input is written into prom.isx itself before it takes its name, so
        // an older file of that name would be lost.
        k.ReportFailure("Имя \"prom\" занято временным файлом программы.");
        return;
      }
      k.FilePrompt(name, 1);
      if (ctx.DialogState != 0) k.ClearLines(20, 5);
    }
    if (ctx.DialogState == -2) ctx.DialogState = -3;
  } while (ctx.DialogState == 1);
  if (ctx.DialogState != 0) return;

  files::TempFile temp("prom.isx");
  auto& out = temp.Out();

  ctx.StatusRow = 4;
  k.SetColors(0, 0);
  k.NextStatusLine();
  k.SetColors(kWhite, 1);
  k.NextStatusLine();
  k.Put("   Исходные данные вводятся в файл \"");
  k.SetFg(kYellow);
  k.Put(name);
  k.SetFg(kWhite);
  k.Put("\".");
  k.SetColors(0, 0);
  k.NextStatusLine();
  k.SetColors(kWhite, 1);
  k.NextStatusLine();
  k.Put("   Возможна оценка следующих типов СМО:");
  for (int t = 1; t <= 5; ++t) {
    k.NextStatusLine();
    k.SetFg(kYellow);
    k.Put("    " + std::to_string(t) + " ");
    k.SetFg(kWhite);
    k.Put("- " + TypeName(t));
  }

  // A value is asked again while the reader or the range check ends in 1; `accept`
  // is the range check.
  auto askValue = [&](int statusRow, const char* label, auto& value, auto accept) {
    do {
      k.SetCursorMode(1);
      ctx.StatusRow = static_cast<int16_t>(statusRow);
      k.SetColors(kYellow, 1);
      k.NextStatusLine();
      k.Put(label);
      k.SetFg(kMagenta);
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, double>)
        k.ReadReal(value);
      else
        k.ReadInteger(value);
      k.CheckInput();
      if (ctx.DialogState == 0 && !accept(value)) k.FormatError();
      if (ctx.DialogState != 0) k.ClearLines(22, 3);
    } while (ctx.DialogState == 1);
  };

  // The type.
  do {
    k.SetCursorMode(1);
    ctx.StatusRow = 13;
    k.SetColors(kWhite, 1);
    k.NextStatusLine();
    k.Put("Укажите тип СМО в диапазоне от ");
    k.SetFg(kYellow);
    k.Put("1 ");
    k.SetFg(kWhite);
    k.Put("до ");
    k.SetFg(kYellow);
    k.Put("5");
    k.SetFg(kWhite);
    k.Put(" и нажмите кл. \"");
    k.SetFg(kMagenta);
    k.Put("Enter");
    k.SetFg(kWhite);
    k.Put("\": ");
    k.SetFg(kMagenta);
    k.ReadInteger(q.type);
    k.CheckInput();
    if (ctx.DialogState == 0 && (q.type < 1 || q.type > 5)) k.FormatError();
    if (ctx.DialogState != 0) k.ClearLines(22, 3);
  } while (ctx.DialogState == 1);
  if (ctx.DialogState == 0) {
    out.WriteLine(files::Int(q.type));
    k.ClearLines(8, 7);
    ctx.StatusRow = 7;
    k.NextStatusLine();
    k.Put("  Оценивается СМО ");
    k.SetFg(kYellow);
    k.Put(std::to_string(q.type));
    k.SetFg(kWhite);
    k.Put("-го типа: ");
    k.SetFg(kMagenta);
    k.Put(TypeName(q.type));
  }

  // LA.
  if (ctx.DialogState == 0) {
    k.NextStatusLine();
    k.SetFg(kWhite);
    k.Put("    Наберите значение параметра потока требований LA (должно быть ");
    k.SetFg(kYellow);
    k.Put("LA>0");
    k.SetFg(kWhite);
    k.Put(") ");
    k.NextStatusLine();
    k.Put("   ");
    k.AskEnter();
    askValue(10, "       LA= ", q.LA, [](double v) { return v > 0; });
  }
  if (ctx.DialogState == 0) {
    out.WriteLine(files::Exp17(q.LA));
    k.ClearLines(9, 3);
    ctx.StatusRow = 8;
    k.SetColors(kWhite, 1);
    k.NextStatusLine();
    k.Put("  Параметр потока требований равен ");
    k.SetFg(kYellow);
    k.Put("LA");
    k.SetFg(kWhite);
    k.Put("=");
    k.SetFg(kMagenta);
    k.Put(files::Exp17(q.LA));
  }

  // MU.
  if (ctx.DialogState == 0) {
    k.NextStatusLine();
    k.SetFg(kWhite);
    k.Put("    Наберите значение параметра потока обслуживания MU (должно быть ");
    k.SetFg(kYellow);
    k.Put("MU>0");
    k.SetFg(kWhite);
    k.Put(") ");
    k.NextStatusLine();
    k.Put("   ");
    k.AskEnter();
    askValue(11, "       MU= ", q.MU, [](double v) { return v > 0; });
  }
  if (ctx.DialogState == 0) {
    out.WriteLine(files::Exp17(q.MU));
    k.ClearLines(10, 3);
    ctx.StatusRow = 9;
    k.SetColors(kWhite, 1);
    k.NextStatusLine();
    k.Put("  Параметр потока обслуживания равен ");
    k.SetFg(kYellow);
    k.Put("MU");
    k.SetFg(kWhite);
    k.Put("=");
    k.SetFg(kMagenta);
    k.Put(files::Exp17(q.MU));
  }

  // CC: one channel in the single-channel types.
  if (ctx.DialogState == 0) {
    if (q.type == 1 || q.type == 2) {
      q.CC = 1;
    } else {
      k.NextStatusLine();
      k.SetFg(kWhite);
      k.Put("    Наберите значение количества каналов обслуживания CC (должно быть ");
      k.SetFg(kYellow);
      k.Put("CC>0");
      k.SetFg(kWhite);
      k.Put(") ");
      k.NextStatusLine();
      k.Put("   ");
      k.AskEnter();
      askValue(12, "       CC= ", q.CC, [](int16_t v) { return v >= 1; });
    }
  }
  if (ctx.DialogState == 0) {
    out.WriteLine(files::Int(q.CC));
    k.ClearLines(11, 3);
    ctx.StatusRow = 10;
    k.SetColors(kWhite, 1);
    k.NextStatusLine();
    k.Put("  Количество каналов обслуживания равно ");
    k.SetFg(kYellow);
    k.Put("CC");
    k.SetFg(kWhite);
    k.Put("= ");
    k.SetFg(kMagenta);
    k.Put(std::to_string(q.CC));
  }

  // CZ: unlimited in the types with an unlimited queue.
  if (ctx.DialogState == 0) {
    if (q.type == 1 || q.type == 3) {
      q.CZ = -1;
    } else {
      k.NextStatusLine();
      k.SetFg(kWhite);
      k.Put("    Наберите значение максимального количества требований в системе CZ ");
      k.NextStatusLine();
      k.Put("    (должно быть ");
      k.SetFg(kYellow);
      k.Put("CZ>=CC");
      k.SetFg(kWhite);
      k.Put(") ");
      k.AskEnter();
      const int16_t cc = q.CC;
      askValue(13, "       CZ= ", q.CZ, [cc](int16_t v) { return v >= cc; });
    }
  }
  if (ctx.DialogState == 0) {
    out.WriteLine(files::Int(q.CZ));
    k.ClearLines(12, 3);
    ctx.StatusRow = 11;
    k.SetColors(kWhite, 1);
    k.NextStatusLine();
    k.Put("  Максимальное количество требований в системе ");
    if (q.type == 1 || q.type == 3) {
      k.SetFg(kMagenta);
      k.Put("не ограничено");
      k.SetFg(kWhite);
      k.Put(".");
    } else {
      k.Put("равно ");
      k.SetFg(kYellow);
      k.Put("CZ");
      k.SetFg(kWhite);
      k.Put("= ");
      k.SetFg(kMagenta);
      k.Put(std::to_string(q.CZ));
    }
  }

  // The final confirmation; Esc here still discards the input.
  if (ctx.DialogState == 0) {
    ctx.StatusRow = 18;
    k.SetColors(kYellow, 4);
    k.NextStatusLine();
    k.Put("   Исходные данные введены. ");
    k.NextStatusLine();
    k.Put("   Исправление данных возможно повторным вводом.");
    k.NextStatusLine();
    k.Put(" Нажмите кл. \"");
    k.SetFg(kBlinkWhite);
    k.Put("Enter");
    k.SetFg(kYellow);
    k.Put("\".");
    k.SetCursorMode(2);
    if (k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) ctx.DialogState = -2;
    k.ClearLines(19, 3);
  }

  if (ctx.DialogState == 2 || ctx.DialogState == -2)
    temp.Discard();
  else
    temp.Commit(name, ctx.FileExisted == 1);
}

// ------------------------------------------------------------ directives 2, 3 --

bool QueueingProgram::AskSourceName(const char* row6, const char* row7, std::string& base, std::string& name) {
  auto& ctx = k.ctx;
  do {
    ctx.StatusRow = 5;
    k.SetColors(kWhite, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put(row6);
    k.NextStatusLine();
    k.Put(row7);
    k.AskEnter();
    k.SetFg(kMagenta);
    k.ReadString(base);
    if (ctx.DialogState == 0) {
      name = base + ".isx";
      k.FilePrompt(name, 2);
    }
    if (ctx.DialogState != 0) k.ClearLines(22, 3);
  } while (ctx.DialogState == 1);
  return ctx.DialogState == 0;
}

void QueueingProgram::ControlQueueing() {
  auto& ctx = k.ctx;
  Heading(2, " - контроль исходных данных");
  std::string base, name;
  if (!AskSourceName("      Укажите базовое имя  <*>  для вызова, и контроля исходных данных,",
                     " записанных в файл \"<*>.ISX\", ", base, name))
    return;
  files::TextReader in(name, files::kQueueSourceMax);
  q = ReadSource(in);

  k.SetColors(kWhite, 1);
  k.NextStatusLine();
  k.Put("   Заданная для оценки СМО имеет следующие параметры:");
  k.NextStatusLine();
  auto show = [&](const std::string& text, const std::string& value) {
    k.NextStatusLine();
    k.SetFg(kYellow);
    k.Put(text);
    k.SetFg(kMagenta);
    k.Put(value);
  };
  show("   Тип СМО: ", TypeName(q.type));
  show("   Параметр входного потока: ", files::Exp17(q.LA));
  show("   Параметр потока обслуживания: ", files::Exp17(q.MU));
  show("   Количество каналов обслуживания: ", std::to_string(q.CC));
  show("   Максимальное количество заявок в СМО: ", q.CZ == -1 ? std::string("не ограничено") : std::to_string(q.CZ));
  k.NextStatusLine();
  k.SetBg(0);
  k.NextStatusLine();
  k.SetColors(kWhite, 4);
  k.NextStatusLine();
  k.Put("   Коррекция исходных данных возможна путем повторного ввода.");
  k.NextStatusLine();
  k.Put("   Нажмите кл. \"");
  k.SetFg(kBlinkYellow);
  k.Put("Enter");
  k.SetFg(kWhite);
  k.Put("\" или \"");
  k.SetFg(kBlinkYellow);
  k.Put("Esc");
  k.SetFg(kWhite);
  k.Put("\".");
  k.SetCursorMode(2);
  k.WaitKeys({kbd::kEnter, kbd::kEsc});
  ctx.DialogState = -2;
  k.SetCursorMode(1);
}

void QueueingProgram::ShowRefusal(Outcome why) {
  auto& ctx = k.ctx;
  ctx.StatusRow = 6;
  k.SetBg(0);
  k.NextStatusLine();
  k.SetColors(kWhite, 4);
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
      line(" При этом  LA=" + files::Exp17(q.LA) + ",  MU=" + files::Exp17(q.MU) + "  и  СС=" + std::to_string(q.CC) +
           ".");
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
  k.SetFg(kBlinkYellow);
  k.Put("Enter");
  k.SetFg(kWhite);
  k.Put("\".");
  WaitEnterOrEsc();
  ctx.DialogState = 2;
}

void QueueingProgram::EvaluateQueueing() {
  auto& ctx = k.ctx;
  Heading(3, " - оценка системы массового обслуживания");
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
  k.SetColors(kWhite, 1);
  k.SetCursorMode(1);
  k.NextStatusLine();
  k.Put("   Решается задача по исходным данным из  файла \"");
  k.SetFg(kMagenta);
  k.Put(name);
  k.SetFg(kWhite);
  k.Put("\".");

  const std::string results = base + ".rez";
  ctx.DialogState = 0;
  ev = EvaluateSystem(q);
  if (ev.outcome != Outcome::kOk) ShowRefusal(ev.outcome);
  if (ctx.DialogState != 0) {
    // A refused evaluation leaves no results of that name behind.
    files::Remove(results);
    return;
  }

  // Written through a temporary file, so a failed write leaves the older results
  // as they were.
  files::TempFile temp("prom");
  for (const auto& l : ResultLines(q, ev)) temp.Out().WriteLine(l);
  temp.Commit(results, true);

  k.SetColors(kWhite, 1);
  k.NextStatusLine();
  k.Put("   Задача решена.");
  k.NextStatusLine();
  k.Put("   Результаты записаны в файл \"");
  k.SetFg(kMagenta);
  k.Put(results);
  k.SetFg(kWhite);
  k.Put("\".");
  k.SetColors(kWhite, 4);
  k.NextStatusLine();
  k.Put("   Нажмите кл. \"");
  k.SetFg(kBlinkYellow);
  k.Put("Enter");
  k.SetFg(kWhite);
  k.Put("\".");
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
