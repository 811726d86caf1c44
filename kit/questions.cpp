// The questions every directive asks, coloured text, the directive heading and
// the key reader.
#include <string>
#include <type_traits>

#include "kit/kit.h"
#include "platform/keyboard/keyboard.h"

namespace kit {

// An extended key arrives as two reads, 0 and then its scan code, so the second read must follow
// at once or the scan code would later pass for a plain key. Scan code 0x3B comes back as 0x13B,
// which no single byte can equal.
int ReadKeyCode() {
  const int key = kbd::ReadKey();
  return key == 0 ? Extended(kbd::ReadKey()) : key;
}

// The last span's foreground stays in force afterwards; the background is left as it was.
void Kit::Say(std::initializer_list<Span> spans) {
  for (const Span& s : spans) {
    SetFg(s.fg);
    Put(s.text);
  }
}

void Kit::SayLn(std::initializer_list<Span> spans) {
  Say(spans);
  crt::WriteLn();
}

void Kit::Alternate(std::initializer_list<std::string_view> parts, int c1, int c2) {
  bool first = true;
  for (std::string_view p : parts) {
    SetFg(first ? c1 : c2);
    Put(p);
    first = !first;
  }
}

// No row is chosen here: the heading goes to the line after StatusRow as it stands once ShowBanner
// returns.
void Kit::DirectiveHeading(std::string_view text) {
  ShowBanner();
  SetColors(colour::kHeading);
  NextStatusLine();
  PutLn(text);
}

bool Kit::AskBaseName(const BaseNameQuestion& q, std::string& fileName) {
  std::string base;
  do {
    ctx.StatusRow = q.row;
    SetColors(colour::kPrompt);
    SetCursorMode(1);
    for (std::string_view line : q.lines) {
      NextStatusLine();
      Put(line);
    }
    AskEnter();
    SetFg(colour::kKeyName);
    ReadString(base);
    // Esc ends the question here, before fileName or the caller's base name is touched.
    if (ctx.DialogState != kGoOn) break;
    if (q.base) *q.base = base;
    fileName = base + std::string(q.extension);
    // The limit counts the extension too: with 10, "abcdefgh.isx" becomes "abcdefgh.i". The cut
    // comes first so that the check and FilePrompt both see the final name, while q.base has the
    // name uncut.
    if (q.maxLength > 0) fileName = files::Utf8Prefix(fileName, q.maxLength);
    // A refusal ends the question whatever DialogState holds; the rows are not cleared here.
    if (q.accept && !q.accept(fileName)) return false;
    FilePrompt(fileName, q.mode);
    if (ctx.DialogState != kGoOn) ClearLines(q.clearRow, q.clearCount);
  } while (ctx.DialogState == kRetry);
  return ctx.DialogState == kGoOn;
}

std::function<bool(const std::string&)> Kit::RefuseWorkingFile(std::string_view working) {
  // The closure keeps its own copy of the name, since the view may not outlive the call, but it
  // holds `this`, so the Kit must outlive it.
  return [this, working = std::string(working)](const std::string& typed) {
    if (!files::NamesFile(typed, working)) return true;
    ReportFailure("Имя \"" + working.substr(0, working.find('.')) + "\" занято временным файлом программы.");
    return false;
  };
}

bool Kit::AskPrimaryInputName(std::string& fileName, size_t maxLength) {
  DirectiveHeading(" Исполняется директива 1 - первичный ввод исходных данных");
  return AskBaseName({.lines = {"   Укажите базовое имя <*> для записи исходных данных в файл \"<*>.ISX\"", ""},
                      .maxLength = maxLength,
                      .accept = RefuseWorkingFile(kWorkingInput)},
                     fileName);
}

void Kit::AnnounceInputFile(std::string_view name) {
  using namespace colour;
  // NextStatusLine steps down before it paints, so 4 means row 5, and the colours have to be set
  // before each call.
  ctx.StatusRow = 4;
  SetColors(kClear);
  NextStatusLine();
  SetColors(kPrompt);
  NextStatusLine();
  Say({{"   Исходные данные вводятся в файл \"", kWhite}, {name, kYellow}, {"\".", kWhite}});
}

bool Kit::ConfirmCorrectionEnd() {
  using namespace colour;
  ctx.StatusRow = 21;
  SetColors(kWhite, kRed);
  NextStatusLine();
  Put("   Подтвердите окончание контроля и коррекции с переписью без контроля");
  NextStatusLine();
  Put(" остатка существующего файла во вновь формируемый файл исходных данных,");
  NextStatusLine();
  Alternate({" нажав кл. ", "\"Y\"", ". В противном случае нажмите кл. ", "\"N\"."}, kWhite, kYellow);
  SetCursorMode(2);
  const int key = WaitKeys({'Y', 'y', 'N', 'n', kbd::kEsc});
  // WaitKeys returns one of the listed keys, so the last branch can only be Y. kRetry here means
  // the answer N; nothing is asked again.
  ctx.DialogState = key == kbd::kEsc ? kAbandon : (key == 'N' || key == 'n') ? kRetry : kGoOn;
  SetCursorMode(1);
  ClearLines(22, 3);
  return ctx.DialogState == kGoOn;
}

namespace {

// One asking of a number question: the reading, the format check, the limits.
template <class T, class Read>
bool AskNumber(Kit& k, T& value, const Kit::NumberQuestion<std::conditional_t<std::is_integral_v<T>, long, double>>& q,
               Read read) {
  auto& ctx = k.ctx;
  do {
    if (q.ask) q.ask();
    k.SetFg(q.inputFg);
    read(value);
    if (q.afterFg >= 0) k.SetFg(q.afterFg);
    // The format check goes before the limits because a malformed number leaves DialogState
    // positive and may leave the old value in place.
    k.CheckInput();
    bool refused = false;
    // The limits are tested first, so `check` sees only values within lo..hi.
    if (ctx.DialogState == kGoOn && (value < q.lo || value > q.hi || (q.check && !q.check(value)))) {
      refused = true;
      if (q.outside) {
        // The callback has to set DialogState itself: if it stays kGoOn, the loop ends and the
        // refused value is accepted.
        q.outside();
      } else {
        ctx.DialogState = kRetry;
        k.FormatError();
      }
    }
    if (ctx.DialogState != kGoOn && q.clearCount > 0 && (q.clearAfterOutside || !refused))
      k.ClearLines(q.clearRow, q.clearCount);
  } while (ctx.DialogState == kRetry);
  return ctx.DialogState == kGoOn;
}

}  // namespace

bool Kit::AskInteger(int16_t& value, const NumberQuestion<long>& q) {
  return AskNumber(*this, value, q, [this](int16_t& v) { ReadInteger(v); });
}

bool Kit::AskReal(double& value, const NumberQuestion<double>& q) {
  return AskNumber(*this, value, q, [this](double& v) { ReadReal(v); });
}

}  // namespace kit
