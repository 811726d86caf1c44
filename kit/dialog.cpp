// Status lines, the line editor, the number readers and the correction prompts.
#include <string>

#include "kit/kit.h"
#include "platform/console/cp866.h"
#include "platform/keyboard/keyboard.h"

namespace kit {

void Kit::SetColors(int fg, int bg) { textwin::SetColors(fg, bg); }
void Kit::SetFg(int c) { crt::TextColor(c); }
void Kit::SetBg(int c) { crt::TextBackground(c); }

void Kit::SetCursorMode(int mode) {
  switch (mode) {
    case 1:
      textwin::CursorOn();
      ctx.PrevCursorState = ctx.CursorState;
      ctx.CursorState = 1;
      break;
    case 2:
      textwin::CursorOff();
      ctx.PrevCursorState = ctx.CursorState;
      ctx.CursorState = 2;
      break;
    case 3:
      if (ctx.PrevCursorState == 1)
        SetCursorMode(1);
      else if (ctx.PrevCursorState == 2)
        SetCursorMode(2);
      break;
    default:
      break;
  }
}

void Kit::NextStatusLine() {
  ++ctx.StatusRow;
  crt::GotoXY(1, ctx.StatusRow);
  // Column 80 is never written, so the screen never scrolls.
  crt::Write(std::string(79, ' '));
  crt::GotoXY(1, ctx.StatusRow);
}

void Kit::ClearLines(int row, int count) {
  SetBg(colour::kBlack);
  const int cx = crt::WhereX(), cy = crt::WhereY();
  crt::GotoXY(1, row);
  for (int i = 0; i < count; ++i) crt::DelLine();
  crt::GotoXY(cx, cy);
}

void Kit::SayPressEnter() {
  NextStatusLine();
  Put(" и нажмите кл. \"");
  SetFg(colour::kKeyName);
  Put("Enter");
  SetFg(colour::kWhite);
  Put("\".");
  SetCursorMode(2);
}

void Kit::AskEnter() {
  Put(" и нажмите кл. \"");
  SetFg(colour::kKeyName);
  Put("Enter");
  SetFg(colour::kWhite);
  Put("\": ");
}

int Kit::WaitKeys(std::initializer_list<int> keys) {
  for (;;) {
    const int k = ReadKeyCode();
    if (k == Extended(kbd::kF1)) {
      // The viewer does not change the outcome of the prompt it was called from.
      const int16_t saved = ctx.DialogState;
      ShowHelp();
      ctx.DialogState = saved;
      continue;
    }
    for (int want : keys)
      if (k == want) return k;
  }
}

void Kit::RetryPrompt() {
  using namespace colour;
  const bool a = texts_.variant == Variant::A;
  SetColors(colour::kPrompt);
  NextStatusLine();
  SayLn({{a ? " Для исправления ошибки нажмите кл. \"" : "   Для исправления ошибки набора нажмите кл. \"", kWhite},
         {"Пробел", kKeyName},
         {"\", повторите набор ", kWhite}});
  SayPressEnter();
  if (WaitKeys({kbd::kSpace, kbd::kEsc}) == kbd::kEsc) ctx.DialogState = kAbandon;
  if (a) ClearLines(22, 3);
}

void Kit::FormatError() {
  if (texts_.variant == Variant::A) {
    ctx.StatusRow = 21;
    ctx.DialogState = kRetry;
    SetColors(colour::kError);
    NextStatusLine();
    Put(" Нарушен формат ввода!");
    crt::WriteLn();
    RetryPrompt();
  } else {
    if (ctx.DialogState == kGoOn) return;
    ctx.DialogState = kRetry;
    ctx.StatusRow = 18;
    crt::GotoXY(1, 19);
    SetColors(colour::kError);
    NextStatusLine();
    Put(" Нарушен формат ввода.");
    crt::WriteLn();
    RetryPrompt();
  }
}

void Kit::CheckInput() {
  if (ctx.DialogState > 0) FormatError();
}

void Kit::EditLine(int16_t& items, std::string& text) {
  text.clear();
  int L = 0, W = 0, C = -1;
  const int startX = crt::WhereX(), startY = crt::WhereY();
  const int width = crt::WindMaxX() - crt::WindMinX() + 1;
  const int height = crt::WindMaxY() - crt::WindMinY() + 1;
  // The echo wraps at the window's edge like any writing; the cell of character n
  // is found from where the line began.
  const auto cellOf = [&](int n, int& x, int& y) {
    const int at = startX - 1 + n;
    x = at % width + 1;
    y = startY + at / width;
  };
  for (;;) {
    const int key = ReadKeyCode();
    ctx.DialogState = kGoOn;
    if (key == kbd::kEsc) {
      ctx.DialogState = kAbandon;
      break;
    }
    if (IsExtended(key)) {
      if (key == Extended(kbd::kF1)) ShowHelp();
      if (ctx.DialogState == kAbandon) break;
      continue;
    }
    const bool ignored = (L == 0 && (key == kbd::kBackspace || key == kbd::kEnter || key == kbd::kSpace)) ||
                         (W == 0 && (key == kbd::kEnter || key == kbd::kSpace)) || (items > 0 && key == kbd::kEnter);
    if (!ignored) {
      if (key == kbd::kBackspace) {
        text.pop_back();
        --L;
        --W;
        if (W == -1) {  // a separator was removed: the item before it is current again
          const size_t blank = text.find(' ');
          W = L - (blank == std::string::npos ? 0 : static_cast<int>(blank) + 1);
          ++items;
        }
        // The class of the last character follows the text, so blanks never double.
        C = (text.empty() || text.back() == ' ') ? -1 : 1;
        int x, y;
        cellOf(L, x, y);
        crt::GotoXY(x, y);
        crt::WriteChar(' ');
        crt::GotoXY(x, y);
      } else if (key != kbd::kEnter && key != kbd::kTab) {
        const bool blank = key == kbd::kSpace;
        // The text holds 255 characters and may run on into the rows below, but
        // never into the window's last cell, whose writing would scroll the window.
        int nextX, nextY;
        cellOf(L + 1, nextX, nextY);
        const bool room = L < 255 && nextY <= height;
        if (room && (!blank || (C == 1 && items > 0))) {
          text += static_cast<char>(key);
          crt::WriteChar(static_cast<uint8_t>(key));
          ++L;
          ++W;
          if (blank) {
            C = -1;
            --items;
            W = 0;
          } else {
            C = 1;
          }
        }
      }
    }
    if (key == kbd::kEnter && !ignored && W > 0 && items == 0) break;
  }
}

void Kit::ReadString(std::string& s) {
  int16_t items = 0;
  std::string text;
  EditLine(items, text);
  if (ctx.DialogState == kGoOn) s = cp866::ToUtf8(text.substr(0, 79));
}

void Kit::ReadInteger(int16_t& n) {
  int16_t items = 0;
  std::string text;
  EditLine(items, text);
  if (ctx.DialogState == kGoOn) ctx.DialogState = static_cast<int16_t>(files::ValInt(text, n));
}

void Kit::ReadReal(double& x) {
  int16_t items = 0;
  std::string text;
  EditLine(items, text);
  if (ctx.DialogState == kGoOn) ctx.DialogState = static_cast<int16_t>(files::ValReal(text, x));
}

namespace {

// Splits off the item before the first blank; `offset` is its position in the line.
std::string NextItem(std::string& rest, int& offset, int& itemOffset) {
  itemOffset = offset;
  const size_t blank = rest.find(' ');
  std::string item = rest.substr(0, blank);
  if (blank == std::string::npos) {
    rest.clear();
  } else {
    rest.erase(0, blank + 1);
    offset += static_cast<int>(blank) + 1;
  }
  return item;
}

int Convert(const std::string& text, int16_t& v) { return files::ValInt(text, v); }
int Convert(const std::string& text, double& v) { return files::ValReal(text, v); }

// Converts the blank-separated items of a line: the integers in turn, then the
// rest as `last`. Returns the error position of the first item that is not a
// number (the items after it are not converted), 0 when all are.
template <class Last>
int ConvertItems(const std::string& text, std::initializer_list<int16_t*> ints, Last& last) {
  int offset = 0, at = 0;
  std::string rest = text;
  for (int16_t* v : ints)
    if (const int err = Convert(NextItem(rest, offset, at), *v)) return at + err;
  const int err = Convert(rest, last);
  return err ? offset + err : 0;
}

}  // namespace

void Kit::ReadTriple(int16_t& i, int16_t& j, double& a) {
  int16_t items = 2;
  std::string text;
  EditLine(items, text);
  if (ctx.DialogState == kGoOn) ctx.DialogState = static_cast<int16_t>(ConvertItems(text, {&i, &j}, a));
}

void Kit::ReadIntPair(int16_t& a, int16_t& b) {
  int16_t items = 1;
  std::string text;
  EditLine(items, text);
  if (ctx.DialogState == kGoOn) ctx.DialogState = static_cast<int16_t>(ConvertItems(text, {&a}, b));
}

void Kit::ReportFailure(std::string_view message) {
  const int cx = crt::WhereX(), cy = crt::WhereY();
  // The message takes rows 22 and 23, broken at a blank; a short one leaves row 23
  // for the note that the directive was not carried out.
  std::string first = " " + std::string(message), second = " Директива не выполнена; файлы данных остались прежними.";
  if (cp866::Utf8Length(first) > 79) {
    std::string head = files::Utf8Prefix(first, 79);
    const size_t blank = head.rfind(' ');
    if (blank != std::string::npos && blank > 0) head.resize(blank);
    second = " " + first.substr(head.size() + (first[head.size()] == ' ' ? 1 : 0));
    first = head;
  }
  ctx.StatusRow = 21;
  SetColors(colour::kError);
  NextStatusLine();
  Put(first);
  NextStatusLine();
  Put(files::Utf8Prefix(second, 79));
  SetColors(colour::kPrompt);
  NextStatusLine();
  Put(" Для продолжения работы нажмите кл. \"");
  SetFg(colour::kKeyName);
  Put("Enter");
  SetFg(colour::kWhite);
  Put("\".");
  SetCursorMode(2);
  WaitKeys({kbd::kEnter, kbd::kEsc, kbd::kSpace});
  ClearLines(22, 3);
  crt::GotoXY(cx, cy);
  ctx.DialogState = kAbandon;
}

}  // namespace kit
