// Directive 2: control and correction of a payoff-matrix file element by element
// into prom, which replaces the file when the user ends the correction.
#include <limits>

#include "games/game_program.h"
#include "games/value_lines.h"
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"

namespace games {

namespace colour = kit::colour;
using files::Int;

namespace {

// The place (row i, column j) of the k-th value of the file (k >= 3) in a matrix of
// N columns.
struct Place {
  long i, j;
};
Place PlaceOf(long k, int16_t N) {
  const long i = (k - 3) / N + 1;
  return {i, k - 2 - (i - 1) * N};
}

}  // namespace

// Writes "  M=.., N=..<beforeC>i,j]=value - элемент платежной матрицы." for the
// k-th value of the file (k >= 3) at the cursor, in yellow; the numbers in light
// magenta when `colouredNumbers`.
void GameProgram::ShowElement(long k, double value, const char* beforeC, bool colouredNumbers) {
  const Place p = PlaceOf(k, N);
  const int text = colour::kYellow;
  const int number = colouredNumbers ? colour::kLightMagenta : text;
  const std::string m = Int(M), n = Int(N), i = Int(p.i), j = Int(p.j), v = files::Exp17(value);
  kit_.Say({{"  M=", text},
            {m, number},
            {", N=", text},
            {n, number},
            {beforeC, text},
            {i, number},
            {",", text},
            {j, number},
            {"]=", text},
            {v, number},
            {" - элемент платежной матрицы.", text}});
}

void GameProgram::ReadNextValue() {
  auto& k = kit_;
  auto& c = k.ctx;
  if (src_->AtEnd()) {
    exhausted_ = true;
    k.SetColors(colour::kError);
    c.StatusRow = 6;
    k.NextStatusLine();
    k.Put("   Из существующего файла считаны все элементы.");
    return;
  }
  ++readCount_;
  k.SetColors(colour::kYellow, colour::kBlue);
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
    out_->WriteLine(CountLine(M));
  } else if (writtenCount_ == 2) {
    out_->WriteLine(CountLine(N));
  } else {
    out_->WriteLine(PayoffLine(newValue_));
    c.StatusRow = 8;
    k.SetColors(colour::kYellow, colour::kBlue);
    k.NextStatusLine();
    ShowElement(writtenCount_, newValue_, ", C[", false);
  }
  if (writtenCount_ >= 3 && writtenCount_ == Total()) {
    k.SetColors(colour::kError);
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
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
  k.SetColors(colour::kYellow, colour::kBlue);
  k.NextStatusLine();
  if (writtenCount_ >= 2) {
    const Place p = PlaceOf(writtenCount_ + 1, N);
    const std::string i = Int(p.i), j = Int(p.j);
    k.Say({{"   C_нов[", colour::kYellow},
           {i, colour::kLightMagenta},
           {",", colour::kYellow},
           {j, colour::kLightMagenta},
           {"] = ", colour::kYellow}});
  }
}

void GameProgram::ReplacementEntry() {
  auto& k = kit_;
  auto& c = k.ctx;
  constexpr double kAnyReal = std::numeric_limits<double>::infinity();
  k.AskReal(newValue_, {.ask =
                            [this, &k] {
                              ReplacementPrompt();
                              const int x = crt::WhereX(), y = crt::WhereY();
                              k.ctx.StatusRow = 22;
                              k.SetColors(colour::kYellow, colour::kBlue);
                              k.SetCursorMode(1);
                              k.NextStatusLine();
                              k.Say({{"   Наберите новое значение и нажмите кл. \"", colour::kYellow},
                                     {"Enter", colour::kKeyName},
                                     {"\".", colour::kYellow}});
                              crt::GotoXY(x, y);
                            },
                        .lo = -kAnyReal,
                        .hi = kAnyReal});
  // Esc here gives up the replacement, not the correction.
  if (c.DialogState == 2 || c.DialogState == kit::kAbandon) c.DialogState = kit::kFileEscape;
  k.ClearLines(23, 1);
  k.SetCursorMode(2);
  if (c.DialogState == kit::kGoOn) {
    WriteNewValue();
    ReplacementPrompt();
  }
}

void GameProgram::EndConfirmation() {
  auto& k = kit_;
  if (!k.ConfirmCorrectionEnd()) return;
  // After the end of a file shorter than its M and N promise there is no shown
  // element left to write: its last value is not written twice.
  if (writtenCount_ < Total() && !exhausted_) {
    out_->WriteLine(PayoffLine(shown_));
    ++writtenCount_;
  }
  for (const std::string& line : src_->Rest()) out_->WriteLine(line);
  while (kbd::KeyPressed()) kbd::ReadKey();
}

void GameProgram::ShowOperations() {
  auto& k = kit_;
  k.ctx.StatusRow = 9;
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
  k.SetColors(colour::kPrompt);
  const int text = colour::kWhite, key = colour::kKeyName;
  k.NextStatusLine();
  k.Put("   Возможные операции:");
  k.NextStatusLine();
  k.Put("   1). Записать показанный элемент в формируемый файл и вызвать на контроль");
  k.NextStatusLine();
  k.Alternate({" следующий элемент, для чего нажать кл. \"", "Пробел", "\"."}, text, key);
  k.NextStatusLine();
  k.Alternate({"   2). Закончить контроль и коррекцию,  для чего нажать кл. \"", "End", "\"."}, text, key);
  k.NextStatusLine();
  k.Put("   3). Для записи в формируемый файл элемента, отличного от показанного, ");
  k.NextStatusLine();
  k.Alternate({" нажать кл. \"", "Ins", "\", набрать значение элемента и нажать кл. \"", "Enter", "\"."}, text, key);
}

void GameProgram::CorrectGame() {
  auto& k = kit_;
  auto& c = k.ctx;
  k.DirectiveHeading(" Исполняется директива 2 - контроль и коррекция исходных данных");

  std::string name;
  if (!k.AskBaseName({.lines = {"      Укажите базовое имя  <*>  для вызова, контроля и коррекции исходных,",
                                " записанных в файл \"<*>.ISX\", "},
                      .mode = 2,
                      .clearRow = 22,
                      .clearCount = 3},
                     name))
    return;

  files::TextReader in(name, files::kGameSourceMax);
  ValueLines src(in);
  files::TempFile prom("prom");
  src_ = &src;
  out_ = &prom.Out();
  readCount_ = 0;
  writtenCount_ = 0;
  exhausted_ = false;

  c.StatusRow = 5;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Say({{"   Показан текущий элемент существующего  файла \"", colour::kWhite},
         {name, colour::kLightMagenta},
         {"\":", colour::kWhite}});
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
  k.SetFg(colour::kYellow);
  k.NextStatusLine();
  k.Put("   В формируемый файл записаны значения M=" + Int(M) + " и N=" + Int(N) + ".");
  ShowOperations();

  for (;;) {
    ReplacementPrompt();
    k.SetCursorMode(2);
    const int key = kit::ReadKeyCode();
    if (key == kit::Extended(kbd::kEnd)) {
      EndConfirmation();
      if (c.DialogState == kit::kGoOn) break;
    } else if (key == kit::Extended(kbd::kIns)) {
      if (writtenCount_ < Total()) {
        ReplacementEntry();
        // A replacement given up with Esc writes nothing: the shown element stays
        // the current one, so every element keeps its place in the new file.
        if (c.DialogState == kit::kGoOn) ReadNextValue();
      }
    } else if (key == kit::Extended(kbd::kF1)) {
      const int16_t saved = c.DialogState;
      k.ShowHelp();
      c.DialogState = saved;
    } else if (key == kbd::kSpace) {
      // Space copies the shown element; past the end of a short file there is
      // none, and the missing elements can only be typed with Ins.
      if (writtenCount_ < Total() && !exhausted_) {
        newValue_ = shown_;
        WriteNewValue();
        ReadNextValue();
      }
    } else if (key == kbd::kEsc) {
      c.DialogState = kit::kAbandon;
    }
    if (c.DialogState == 2 || c.DialogState == kit::kAbandon) break;
  }
  k.SetCursorMode(1);
  src_ = nullptr;
  out_ = nullptr;
  if (c.DialogState != kit::kGoOn)
    prom.Discard();
  else
    prom.Commit(name, false);  // the rename replaces the old file in one step
}

}  // namespace games
