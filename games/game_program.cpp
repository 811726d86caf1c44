// The program's menu and directives 1 and 2: primary input of a payoff matrix and
// its control and correction element by element.
#include "games/game_program.h"

#include <filesystem>

#include "games/games.h"
#include "games/value_lines.h"
#include "kit/menu.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"

namespace games {

namespace {
std::string Num(long n) { return files::Int(n); }
}  // namespace

bool NamesWorkingFile(const std::string& typed, const std::string& working) {
  // Only the spelling is looked at; the disk is not consulted.
  const std::string normal = std::filesystem::path(typed).lexically_normal().generic_string();
  return files::SameName(normal, working);
}

GameProgram::GameProgram() : kit_(kit::kGameTexts) {}

void RunGame() {
  GameProgram program;
  program.Run();
}

void GameProgram::Run() {
  // The 80 x 25 colour text mode: the whole screen, light grey on black, cleared.
  crt::Window(1, 1, crt::kCols, crt::kRows);
  crt::TextColor(7);
  crt::TextBackground(0);
  crt::ClrScr();
  kit_.TitleScreen();
  if (kit_.ctx.DialogState != -2) Menu();
  kit_.SetColors(7, 0);
  crt::ClrScr();
}

void GameProgram::Menu() {
  static const kit::MenuItem kItems[] = {
      {"    0", " - завершение работы (выход из программы)"},
      {"    1", " - первичный ввод исходных данных"},
      {"    2", " - контроль и коррекция исходных данных"},
      {"    3", " - решение игровой задачи, заданной в матричной форме "},
      {"    4", " - просмотр исходных данных и результатов решения"},
  };
  kit::DirectiveMenu(kit_, kItems, [this](int n) { RunDirective(n); });
}

void GameProgram::RunDirective(int number) {
  // A file that passed its prompt but cannot be read or written, or does not hold
  // what it should, ends the directive with a message; its temporary files are
  // removed on the way out and no data file is replaced.
  try {
    switch (number) {
      case 1:
        PrimaryInputGame();
        break;
      case 2:
        CorrectGame();
        break;
      case 3:
        SolveGame();
        break;
      case 4:
        kit_.ViewFiles();
        break;
      default:
        break;
    }
  } catch (const files::FileError& e) {
    kit_.ReportFileError(e);
  }
  src_ = nullptr;
  out_ = nullptr;
}

// ---- directive 1 -----------------------------------------------------------------

// Asks for M or N on row 13 until a positive number is typed or Esc. True when
// one was typed.
bool GameProgram::AskCount(int16_t& value, const char* prompt) {
  auto& k = kit_;
  auto& c = k.ctx;
  do {
    k.SetCursorMode(1);
    c.StatusRow = 12;
    k.SetColors(14, 1);
    k.NextStatusLine();
    k.Put(prompt);
    k.SetFg(13);
    k.ReadInteger(value);
    k.CheckInput();
    if (c.DialogState == 0 && value <= 0) k.FormatError();
    if (c.DialogState != 0) k.ClearLines(22, 3);
  } while (c.DialogState == 1);
  return c.DialogState == 0;
}

void GameProgram::PrimaryInputGame() {
  auto& k = kit_;
  auto& c = k.ctx;
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.Put(" Исполняется директива 1 - первичный ввод исходных данных");
  crt::WriteLn();

  std::string text, name;
  do {
    c.StatusRow = 5;
    k.SetColors(15, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put("   Укажите базовое имя <*> для записи исходных данных в файл \"<*>.ISX\"");
    k.NextStatusLine();
    k.AskEnter();
    k.SetFg(13);
    k.ReadString(text);
    if (c.DialogState != 0) break;
    name = text + ".isx";
    if (NamesWorkingFile(name, "prom.isx")) {
      // The input is written into prom.isx itself before it takes its name.
      k.ReportFailure("Имя \"prom\" занято временным файлом программы.");
      return;
    }
    k.FilePrompt(name, 1);
    if (c.DialogState != 0) k.ClearLines(20, 5);
  } while (c.DialogState == 1);
  if (c.DialogState != 0) return;

  files::TempFile prom("prom.isx");
  auto& out = prom.Out();
  c.StatusRow = 4;
  k.SetColors(0, 0);
  k.NextStatusLine();
  k.SetColors(15, 1);
  k.NextStatusLine();
  k.Put("   Исходные данные вводятся в файл \"");
  k.SetFg(14);
  k.Put(name);
  k.SetFg(15);
  k.Put("\".");

  bool typed = false;
  k.NextStatusLine();
  k.Put("   Укажите  количество  стратегий  стороны  А  (должно  быть  ");
  k.SetFg(14);
  k.Put("M>0");
  k.SetFg(15);
  k.Put(") ");
  k.NextStatusLine();
  k.AskEnter();
  k.SetBg(0);
  k.NextStatusLine();
  if (AskCount(M, "        M= ")) {
    out.WriteLine(Num(M));
    c.StatusRow = 7;
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.Put("   Укажите количество стратегий стороны В (должно быть ");
    k.SetFg(14);
    k.Put("N>0");
    k.SetFg(15);
    k.Put(") ");
    k.NextStatusLine();
    k.AskEnter();
    k.SetBg(0);
    k.NextStatusLine();
    if (AskCount(N, "        N= ")) {
      out.WriteLine(Num(N));
      c.StatusRow = 7;
      k.SetColors(15, 1);
      k.NextStatusLine();
      k.Put("   Вводятся элементы платежной матрицы C[i,j], i=1..M, j=1..N.");
      c.StatusRow = 9;
      k.NextStatusLine();
      k.Put("   Укажите очередной элемент C[i,j] ");
      k.SetBg(0);
      k.NextStatusLine();
      typed = true;
      for (int i = 1; i <= M && typed; ++i) {
        for (int j = 1; j <= N && typed; ++j) {
          do {
            c.StatusRow = 12;
            k.SetColors(14, 1);
            k.NextStatusLine();
            k.Put("   M= ");
            k.SetFg(15);
            k.Put(Num(M));
            k.SetFg(14);
            k.Put(",  N= ");
            k.SetFg(15);
            k.Put(Num(N));
            k.SetFg(14);
            k.Put(", C[");
            k.SetFg(13);
            k.Put(Num(i));
            k.SetFg(14);
            k.Put(",");
            k.SetFg(13);
            k.Put(Num(j));
            k.SetFg(14);
            k.Put("]= ");
            k.SetFg(13);
            double x = 0;
            k.ReadReal(x);
            k.CheckInput();
            if (c.DialogState == 0)
              out.WriteLine(files::Exp17(x));
            else
              k.ClearLines(22, 3);
          } while (c.DialogState == 1);
          if (c.DialogState != 0) typed = false;
        }
      }
    }
  }
  if (typed) {
    c.StatusRow = 18;
    k.SetColors(14, 4);
    k.NextStatusLine();
    k.Put("   Исходные данные введены.  Нажмите кл. \"");
    k.SetFg(31);
    k.Put("Enter");
    k.SetFg(14);
    k.Put("\".");
    k.SetCursorMode(2);
    // The viewer opened with F1 here does not change the outcome: only Esc at this
    // prompt discards what was typed.
    c.DialogState = k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc ? -2 : 0;
    k.ClearLines(19, 1);
  }
  if (!typed || c.DialogState == 2 || c.DialogState == -2)
    prom.Discard();
  else
    // The rename replaces an existing file in one step, so the old file is not
    // removed first: a failing rename then leaves it as it was.
    prom.Commit(name, false);
}

// ---- directive 2 -----------------------------------------------------------------

// Writes "  M=.., N=..<beforeC>i,j]=value - элемент платежной матрицы." for the
// k-th value of the file (k >= 3) at the cursor.
void GameProgram::ShowElement(long k, double value, const char* beforeC, bool colouredNumbers) {
  auto& kt = kit_;
  const long i = (k - 3) / N + 1;
  const long j = k - 2 - (i - 1) * N;
  auto number = [&](const std::string& s) {
    if (colouredNumbers) kt.SetFg(13);
    kt.Put(s);
    if (colouredNumbers) kt.SetFg(14);
  };
  kt.Put("  M=");
  number(Num(M));
  kt.Put(", N=");
  number(Num(N));
  kt.Put(beforeC);
  number(Num(i));
  kt.Put(",");
  number(Num(j));
  kt.Put("]=");
  number(files::Exp17(value));
  kt.Put(" - элемент платежной матрицы.");
}

void GameProgram::ReadNextValue() {
  auto& k = kit_;
  auto& c = k.ctx;
  if (src_->AtEnd()) {
    exhausted_ = true;
    k.SetColors(14, 4);
    c.StatusRow = 6;
    k.NextStatusLine();
    k.Put("   Из существующего файла считаны все элементы.");
    return;
  }
  ++readCount_;
  k.SetColors(14, 1);
  if (readCount_ == 1) {
    M = src_->ReadInt();
  } else if (readCount_ == 2) {
    N = src_->ReadInt();
  } else {
    shown_ = src_->ReadReal();
    c.StatusRow = 6;
    k.NextStatusLine();
    ShowElement(readCount_, shown_, "; C[", true);
  }
}

void GameProgram::WriteNewValue() {
  auto& k = kit_;
  auto& c = k.ctx;
  ++writtenCount_;
  if (writtenCount_ == 1) {
    out_->WriteLine(Num(M));
  } else if (writtenCount_ == 2) {
    out_->WriteLine(Num(N));
  } else {
    out_->WriteLine(files::Exp17(newValue_));
    c.StatusRow = 8;
    k.SetColors(14, 1);
    k.NextStatusLine();
    ShowElement(writtenCount_, newValue_, ", C[", false);
  }
  if (writtenCount_ >= 3 && writtenCount_ == Total()) {
    k.SetColors(14, 4);
    c.StatusRow = 9;
    k.NextStatusLine();
    k.Put("   Запись элементов в формируемый файл закончена.");
  }
}

void GameProgram::ReplacementPrompt() {
  auto& k = kit_;
  auto& c = k.ctx;
  if (writtenCount_ == Total()) {
    k.ClearLines(19, 1);
    return;
  }
  c.StatusRow = 18;
  k.SetBg(0);
  k.NextStatusLine();
  k.SetColors(14, 1);
  k.NextStatusLine();
  if (writtenCount_ >= 2) {
    const long kk = writtenCount_ + 1;
    const long i = (kk - 3) / N + 1;
    const long j = kk - 2 - (i - 1) * N;
    k.Put("   C_нов[");
    k.SetFg(13);
    k.Put(Num(i));
    k.SetFg(14);
    k.Put(",");
    k.SetFg(13);
    k.Put(Num(j));
    k.SetFg(14);
    k.Put("] = ");
  }
}

void GameProgram::ReplacementEntry() {
  auto& k = kit_;
  auto& c = k.ctx;
  do {
    ReplacementPrompt();
    const int x = crt::WhereX(), y = crt::WhereY();
    c.StatusRow = 22;
    k.SetColors(14, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put("   Наберите новое значение и нажмите кл. \"");
    k.SetFg(13);
    k.Put("Enter");
    k.SetFg(14);
    k.Put("\".");
    crt::GotoXY(x, y);
    k.SetFg(13);
    k.ReadReal(newValue_);
    k.CheckInput();
    // Esc here gives up the replacement, not the correction.
    if (c.DialogState == 2 || c.DialogState == -2) c.DialogState = -3;
  } while (c.DialogState == 1);
  k.ClearLines(23, 1);
  k.SetCursorMode(2);
  if (c.DialogState == 0) {
    WriteNewValue();
    ReplacementPrompt();
  }
}

void GameProgram::EndConfirmation() {
  auto& k = kit_;
  auto& c = k.ctx;
  c.StatusRow = 21;
  k.SetColors(15, 4);
  k.NextStatusLine();
  k.Put("   Подтвердите окончание контроля и коррекции с переписью без контроля");
  k.NextStatusLine();
  k.Put(" остатка существующего файла во вновь формируемый файл исходных данных,");
  k.NextStatusLine();
  k.Put(" нажав кл. ");
  k.SetFg(14);
  k.Put("\"Y\"");
  k.SetFg(15);
  k.Put(". В противном случае нажмите кл. ");
  k.SetFg(14);
  k.Put("\"N\".");
  k.SetCursorMode(2);
  switch (k.WaitKeys({kbd::kEsc, 'n', 'N', 'y', 'Y'})) {
    case kbd::kEsc:
      c.DialogState = -2;
      break;
    case 'n':
    case 'N':
      c.DialogState = 1;
      break;
    default:
      c.DialogState = 0;
      break;
  }
  k.SetCursorMode(1);
  k.ClearLines(22, 3);
  if (c.DialogState != 0) return;
  // After the end of a file shorter than its M and N promise there is no shown
  // element left to write: its last value is not written twice.
  if (writtenCount_ < Total() && !exhausted_) {
    out_->WriteLine(files::Exp17(shown_));
    ++writtenCount_;
  }
  for (const std::string& line : src_->Rest()) out_->WriteLine(line);
  while (kbd::KeyPressed()) kbd::ReadKey();
}

void GameProgram::CorrectGame() {
  auto& k = kit_;
  auto& c = k.ctx;
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.Put(" Исполняется директива 2 - контроль и коррекция исходных данных");

  std::string text, name;
  do {
    c.StatusRow = 5;
    k.SetColors(15, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put("      Укажите базовое имя  <*>  для вызова, контроля и коррекции исходных,");
    k.NextStatusLine();
    k.Put(" записанных в файл \"<*>.ISX\", ");
    k.AskEnter();
    k.SetFg(13);
    k.ReadString(text);
    if (c.DialogState != 0) break;
    name = text + ".isx";
    k.FilePrompt(name, 2);
    if (c.DialogState != 0) k.ClearLines(22, 3);
  } while (c.DialogState == 1);
  if (c.DialogState != 0) return;

  files::TextReader in(name, files::kGameSourceMax);
  ValueLines src(in);
  files::TempFile prom("prom");
  src_ = &src;
  out_ = &prom.Out();
  readCount_ = 0;
  writtenCount_ = 0;
  exhausted_ = false;

  c.StatusRow = 5;
  k.SetColors(15, 1);
  k.NextStatusLine();
  k.Put("   Показан текущий элемент существующего  файла \"");
  k.SetFg(13);
  k.Put(name);
  k.SetFg(15);
  k.Put("\":");
  c.StatusRow = 7;
  k.NextStatusLine();
  k.Put("   В формируемый файл \"<*>.ISX\" последним записан элемент:");

  ReadNextValue();
  newValue_ = M;
  WriteNewValue();
  ReadNextValue();
  WriteNewValue();
  if (readCount_ < 2 || M <= 0 || N <= 0) {
    // Without a proper M and N the elements cannot be placed: nothing is replaced.
    k.ReportFailure("В файле \"" + name + "\" нет размеров матрицы M>0 и N>0.");
    prom.Discard();
    return;
  }
  ReadNextValue();
  ReplacementPrompt();
  c.StatusRow = 8;
  k.SetFg(14);
  k.NextStatusLine();
  k.Put("   В формируемый файл записаны значения M=" + Num(M) + " и N=" + Num(N) + ".");

  c.StatusRow = 9;
  k.SetBg(0);
  k.NextStatusLine();
  k.SetColors(15, 1);
  k.NextStatusLine();
  k.Put("   Возможные операции:");
  k.NextStatusLine();
  k.Put("   1). Записать показанный элемент в формируемый файл и вызвать на контроль");
  k.NextStatusLine();
  k.Put(" следующий элемент, для чего нажать кл. \"");
  k.SetFg(13);
  k.Put("Пробел");
  k.SetFg(15);
  k.Put("\".");
  k.NextStatusLine();
  k.Put("   2). Закончить контроль и коррекцию,  для чего нажать кл. \"");
  k.SetFg(13);
  k.Put("End");
  k.SetFg(15);
  k.Put("\".");
  k.NextStatusLine();
  k.Put("   3). Для записи в формируемый файл элемента, отличного от показанного, ");
  k.NextStatusLine();
  k.Put(" нажать кл. \"");
  k.SetFg(13);
  k.Put("Ins");
  k.SetFg(15);
  k.Put("\", набрать значение элемента и нажать кл. \"");
  k.SetFg(13);
  k.Put("Enter");
  k.SetFg(15);
  k.Put("\".");

  for (;;) {
    ReplacementPrompt();
    k.SetCursorMode(2);
    const int key = kbd::ReadKey();
    if (key == 0) {
      const int scan = kbd::ReadKey();
      if (scan == kbd::kEnd) {
        EndConfirmation();
        if (c.DialogState == 0) break;
      } else if (scan == kbd::kIns) {
        if (writtenCount_ < Total()) {
          ReplacementEntry();
          // A replacement given up with Esc writes nothing: the shown element stays
          // the current one, so every element keeps its place in the new file.
          if (c.DialogState == 0) ReadNextValue();
        }
      } else if (scan == kbd::kF1) {
        const int16_t saved = c.DialogState;
        k.ShowHelp();
        c.DialogState = saved;
      }
    } else if (key == kbd::kSpace) {
      // Space copies the shown element; past the end of a short file there is
      // none, and the missing elements can only be typed with Ins.
      if (writtenCount_ < Total() && !exhausted_) {
        newValue_ = shown_;
        WriteNewValue();
        ReadNextValue();
      }
    } else if (key == kbd::kEsc) {
      c.DialogState = -2;
    }
    if (c.DialogState == 2 || c.DialogState == -2) break;
  }
  k.SetCursorMode(1);
  src_ = nullptr;
  out_ = nullptr;
  if (c.DialogState != 0)
    prom.Discard();
  else
    prom.Commit(name, false);  // the rename replaces the old file in one step
}

}  // namespace games
