// The instruction viewer, the banner and the title screen.
#include <string>

#include "kit/kit.h"
#include "platform/keyboard/keyboard.h"

namespace kit {

// Expects f to stand at the target page when going forward, and at the start of the file when
// going back. current is updated here for the caller's next key; 0 means that no page has been
// shown since the file was opened.
void Kit::PaintHelpPage(files::TextReader& f, int& current, int target) {
  SetColors(colour::kBlack, colour::kLightGrey);
  crt::ClrScr();
  if (target < current) {  // going back: the file was just reopened
    for (int i = 0; i < (target - 1) * 15 && !f.Eof(); ++i) f.SkipLine();
  }
  current = target;
  Put(std::string(30, ' ') + "- " + std::to_string(target) + " -");
  crt::WriteLn();
  int written = 0;
  for (; written < 15 && !f.Eof(); ++written) {
    Put(" " + files::Utf8Prefix(f.ReadLine(), 255));  // a line is read up to 255 characters
    crt::WriteLn();
  }
  for (; written < 15; ++written) crt::WriteLn();
  SetColors(colour::kPrompt);
  crt::GotoXY(21, 17);
  Put(f.Eof() ? "< последняя страница Инструкции >" : "< смотри следующую страницу >");
  crt::GotoXY(7, 18);
  SetColors(colour::kError);
  Put("Для управления чтением использовать кл.: PgUp, PgDn, End.");
}

// Leaves kGoOn in ctx.DialogState after End and kAbandon after Esc, overwriting what was there; a
// caller that needs the old value must save it, as WaitKeys does.
void Kit::ShowHelp() {
  SetCursorMode(2);
  ctx.DialogState = kGoOn;
  textwin::OpenWindow(6, 5, 74, 24, 0, 7, 0, 1);
  const std::string path = files::FindHelpFile(texts_.helpFile);
  files::TextReader f;
  bool opened = false;
  if (!path.empty()) {
    try {
      f.Open(path, files::kInstructionFileMax);
      opened = true;
    } catch (const files::FileError&) {
    }
  }
  int current = 0;
  if (opened) {
    PaintHelpPage(f, current, 1);
  } else {
    // No instruction file: say so inside the window instead of ending the program.
    crt::GotoXY(1, 2);
    Put(" Файл инструкции \"" + texts_.helpFile + "\" не найден.");
    crt::GotoXY(7, 18);
    SetColors(colour::kError);
    Put("Для выхода из окна инструкции использовать кл.: End, Esc.");
  }
  for (;;) {
    const int k = ReadKeyCode();
    if (k == kbd::kEsc) {
      ctx.DialogState = kAbandon;
      break;
    }
    if (!IsExtended(k)) continue;
    // Taking away Extended(0) leaves the bare scan code to compare with the key constants.
    const int scan = k - Extended(0);
    if (scan == kbd::kEnd) break;
    // Without an open file only End and Esc do anything.
    if (!opened) continue;
    try {
      if (scan == kbd::kPgDn) {
        if (f.Eof()) {  // the last page: round to the first
          f.Open(path, files::kInstructionFileMax);
          current = 0;
        }
        PaintHelpPage(f, current, current + 1);
      } else if (scan == kbd::kPgUp && current > 1) {
        const int target = current - 1;
        // Reopening puts the reader at the start, from which PaintHelpPage skips the pages before
        // the target.
        f.Open(path, files::kInstructionFileMax);
        PaintHelpPage(f, current, target);
      }
    } catch (const files::FileError&) {
      opened = false;  // the file went away while the viewer was open: End or Esc leave
    }
  }
  SetCursorMode(3);
  textwin::CloseWindow(1);
}

void Kit::ShowBanner() {
  SetBg(colour::kBlack);
  crt::ClrScr();
  ctx.StatusRow = 0;
  SetColors(colour::kYellow, colour::kBlue);
  NextStatusLine();
  Put(std::string(texts_.bannerIndent, ' ') + texts_.bannerWords + "\"" + texts_.name + "\".  ");
  crt::WriteLn();
  SetFg(colour::kWhite);
  NextStatusLine();
  Put("   Вызов инструкции - кл. \"");
  SetFg(colour::kKeyName);
  Put("F1");
  SetFg(colour::kWhite);
  Put("\".   Отказ от исполнения - кл. \"");
  SetFg(colour::kKeyName);
  Put("Esc");
  SetFg(colour::kWhite);
  Put("\".");
  crt::WriteLn();
  SetBg(colour::kBlack);
  crt::WriteLn();
  // Row 3 counts as used, so the next status line goes to row 4, under the two banner lines and a
  // blank one.
  ctx.StatusRow = 3;
}

// Paints a chart of text colours against background colours, then waits. The result is
// ctx.DialogState: kGoOn for Enter, kAbandon for Esc, whether pressed here or inside the
// instruction; leaving the instruction with End returns to the waiting.
void Kit::TitleScreen() {
  SetColors(colour::kWhite, colour::kBlack);
  crt::ClrScr();
  Put(" 0");
  for (int i = 1; i <= 7; ++i) {
    SetFg(i);
    // Centres the digit over its column of cells: the first covers screen columns 4 to 14, after a
    // 3-character row label, and 11 * 1 - 2 = 9 is its middle.
    crt::GotoXY(11 * i - 2, 1);
    Put(std::to_string(i));
  }
  crt::WriteLn();
  std::string cell = "  " + texts_.name;
  while (cell.size() < 11) cell += ' ';
  for (int j = 1; j <= 19; ++j) {
    // Row 16 gives colour 0, and rows 17 to 19 repeat colours 1 to 3.
    SetColors(j % 16, 0);
    crt::GotoXY(1, j + 1);
    Put(files::Int(j, 2) + " ");
    for (int i = 1; i <= 7; ++i) {
      SetBg(i);
      Put(cell);
    }
    crt::WriteLn();
  }
  crt::WriteLn();
  SetColors(colour::kPrompt);
  crt::GotoXY(4, 22);
  Put(texts_.authors);
  crt::WriteLn();
  crt::GotoXY(20, 24);
  SetColors(colour::kLightBlue, colour::kLightGrey);
  Put(" Для продолжения работы нажмите кл.\"");
  SetFg(colour::kYellow + colour::kBlink);
  Put("Enter");
  SetFg(colour::kLightBlue);
  Put("\". ");
  SetCursorMode(2);
  ctx.DialogState = kGoOn;
  for (;;) {
    const int k = ReadKeyCode();
    if (k == kbd::kEnter) break;
    if (k == kbd::kEsc) {
      ctx.DialogState = kAbandon;
      break;
    }
    if (k == Extended(kbd::kF1)) {
      ShowHelp();
      if (ctx.DialogState == kAbandon) break;
    }
  }
  SetCursorMode(1);
}

}  // namespace kit
