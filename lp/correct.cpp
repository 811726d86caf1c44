// Directive 2: element-by-element control and correction of a source-data file.
// The old file is read strictly forwards, the corrected one written strictly
// forwards into "prom", which replaces the old file only when the directive ends
// normally.
#include <memory>
#include <string_view>

#include "lp/lp_program.h"
#include "lp/source_data.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

namespace {

using namespace kit::colour;
using files::Int;

// The texts of a count: in the line of the shown element, as the label of the new
// one, in the report of the element written, and what it means.
struct CountTexts {
  // The spaces and signs are part of the screen layout, since the value is printed directly after
  // the text.
  std::string_view shown, asked, written, meaning;
};

// By Kind (Mm, Mb, N, NI).
constexpr CountTexts kSuiteCounts[] = {
    {"  Mm=", "   Mm_нов= ", "   Mm=", " - количество ограничений типа \"<=\"."},
    {"  Mb=", "   Mb_нов= ", "   Mb=", " - количество ограничений типа \">=\"."},
    {"  N=", "   N_нов= ", "   N=", " - общее количество переменных."},
    {"  NI=", "   NI_нов= ", "   NI=", " - количество целочисленных переменных."},
};
// The empty second entry stands for Mb, which this edition does not use. It keeps N at index 2 and
// NI at index 3, because Texts indexes the table by the numeric value of Kind.
constexpr CountTexts kPlanikaCounts[] = {
    {"  M=", "   M_нов= ", "   M= ", " - количество ограничений."},
    {},
    {"  N=", "   N_нов= ", "   N= ", " - общее количество переменных."},
    {"  NI=", "   NI_нов= ", "   NI= ", " - количество целочисленных переменных."},
};

// The program's copy of a count read from the old file.
int16_t& ProgramCount(LPProgram& p, Kind kind) {
  // The default branch also catches SI and Triple, so a caller must pass header counts only. An SI
  // value stored through this reference would overwrite NI.
  switch (kind) {
    case Kind::Mm:
      return p.Mm;
    case Kind::Mb:
      return p.Mb;
    case Kind::N:
      return p.N;
    default:
      return p.NI;
  }
}

// Two positions move independently: r_ in the old file and q_ in the new one. Space advances both,
// Ins only q_, Del only r_. Each file's element kinds follow from its own position and its own NI,
// so the two may drift apart, and ShownFits checks that they meet again before an element is
// copied.
class Correction {
 public:
  Correction(LPProgram& p, std::string fileName)
      : p_(p),
        k_(p.k),
        ctx_(p.k.ctx),
        name_(std::move(fileName)),
        header_(HeaderKinds(p.ed)),
        counts_(p.Suite() ? kSuiteCounts : kPlanikaCounts) {}

  void Run();

 private:
  // The kind of element number pos (1-based) in a file whose NI is ni.
  Kind KindOf(int pos, int ni) const {
    // With a header of four counts and ni = 2, positions 1 to 4 are counts, 5 and 6 are SI, and
    // everything from 7 on is a triple. With ni = 0 the triples start at 5.
    const int head = static_cast<int>(header_.size());
    if (pos <= head) return header_[pos - 1];
    return pos <= head + ni ? Kind::SI : Kind::Triple;
  }
  int HeadSize() const { return static_cast<int>(header_.size()); }
  // The old file's NI decides here, the new file's NI in Expected. Mixing them would misplace the
  // border between SI and triples as soon as NI is corrected.
  Kind Shown() const { return KindOf(r_, old_.NI); }
  Kind Expected() const { return KindOf(q_ + 1, new_.NI); }
  const CountTexts& Texts(Kind kind) const { return counts_[static_cast<int>(kind)]; }

  void ShowNextOld();
  void ShowLegend();
  void ShowNewPrompt();
  void WriteNewElement();
  bool ValidateNew() const;
  void AcceptShown();
  void FinishCorrection();
  void TypeNewElement();
  bool ShownFits();  // the kind check and validation of Space, with their messages
  void AwaitEnter();

  LPProgram& p_;
  kit::Kit& k_;
  kit::DialogContext& ctx_;
  std::string name_;
  // A view only: the array behind it must outlive this object.
  const std::span<const Kind> header_;
  const CountTexts* counts_;
  files::TextReader in_;
  // Created in Run after the old file has been opened, so a failed opening leaves no temporary
  // file behind.
  std::unique_ptr<files::TempFile> prom_;
  // The numbers of the last element read and the last one written; 0 means none yet.
  int r_ = 0, q_ = 0;
  // The last values read, the values written so far, and the candidate for the next write. Checks
  // compare cand_ with new_, never with old_.
  Slots old_, new_, cand_;
  // atEnd_: the old file has no more elements; finished_: the end mark has been written; stop_: an
  // end mark was typed, so Run must finish without copying the rest.
  bool atEnd_ = false, finished_ = false, stop_ = false;
  int promptX_ = 1, promptY_ = 20;
};

void Correction::ShowNextOld() {
  ctx_.StatusRow = 6;
  atEnd_ = false;
  // Empty lines hold no element (an editor may leave one at the end of the file).
  while (!in_.Eof() && in_.Eoln()) in_.SkipLine();
  // At the end r_ and old_ keep the last element. Callers must therefore test atEnd_ before using
  // old_, or that element would be written twice.
  if (in_.Eof()) {
    k_.SetColors(kError);
    k_.NextStatusLine();
    k_.Put("   Из существующего файла считаны все элементы.");
    atEnd_ = true;
    k_.SetCursorMode(2);
    return;
  }
  // The counter stays within the 16-bit range; element 32768 raises the overflow instead.
  if (r_ == 32767) throw CounterOverflow();
  // Must precede Shown, which takes the kind from r_.
  ++r_;
  const Kind kind = Shown();
  if (kind == Kind::Triple) {
    old_.I = in_.ReadInt();
    old_.J = in_.ReadInt();
    old_.A = in_.ReadReal();
    in_.SkipLine();
  } else {
    old_.Value(kind) = in_.ReadIntLn();
    // The program's counts follow the old file as it is read, not the corrected values. SI is left
    // out because ProgramCount would return NI for it.
    if (kind != Kind::SI) ProgramCount(p_, kind) = old_.Value(kind);
  }
  // Without this an Mb left from earlier work would be added to M. With Mm=5 the sum is then 5.
  if (!p_.Suite()) p_.Mb = 0;
  p_.M = static_cast<int16_t>(p_.Mm + p_.Mb);
  k_.SetColors(kYellow, kBlue);
  k_.NextStatusLine();
  // The counts read so far, as far as the shown element's kind reaches.
  k_.Alternate({"   r=", Int(r_)}, kYellow, kLightMagenta);
  if (kind == Kind::Triple) {
    k_.Alternate({Texts(Kind::Mm).shown, Int(old_.Mm)}, kYellow, kLightMagenta);
    if (p_.Suite()) k_.Alternate({"  Mb=", Int(old_.Mb)}, kYellow, kLightMagenta);
    // The number shown counts triples only: with a header of four and NI=2, element r=9 is number
    // 3.
    k_.Alternate({", N=", Int(old_.N), "; I\\J\\A[", Int(r_ - old_.NI - HeadSize()),
                  "]= ", ElementLine(old_.I, old_.J, old_.A), " - ненулевой элемент."},
                 kYellow, kLightMagenta);
  } else {
    for (Kind count : header_) {
      // Relies on Kind values rising in header order. When N is shown, the counts before it and N
      // itself are printed, and NI, not read yet, is not.
      if (count > kind) break;
      k_.Alternate({Texts(count).shown, Int(old_.Value(count))}, kYellow, kLightMagenta);
    }
    if (kind == Kind::SI)
      k_.Alternate({"  SI[", Int(r_ - HeadSize()), "]=", Int(old_.SI), " - номер целочисленной переменной."}, kYellow,
                   kLightMagenta);
    else
      k_.Say({{Texts(kind).meaning, kYellow}});
  }
  k_.SetCursorMode(2);
}

void Correction::ShowLegend() {
  ctx_.StatusRow = 9;
  k_.SetBg(kBlack);
  k_.NextStatusLine();
  k_.SetColors(kPrompt);
  k_.NextStatusLine();
  k_.Put("   Возможные операции:");
  k_.NextStatusLine();
  k_.Alternate({"   1). Записать ", "r", "-ый элемент в формируемый файл и вызвать на контроль"}, kWhite, kYellow);
  k_.NextStatusLine();
  k_.Say({{" (", kWhite},
          {"r+1", kYellow},
          {")-ый элемент, для чего нажать кл. \"", kWhite},
          {"Пробел", kKeyName},
          {"\".", kWhite}});
  k_.NextStatusLine();
  k_.Put("   2). Закончить контроль и коррекцию,  для чего нажать кл. \"");
  k_.Alternate({"End", "\"."}, kKeyName, kWhite);
  k_.NextStatusLine();
  k_.Put("   3). Для записи в формируемый файл элемента, отличного от показанного, ");
  k_.NextStatusLine();
  k_.Alternate({" нажать кл. \"", "Ins", "\", набрать значение элемента и нажать кл. \"", "Enter", "\"."}, kWhite,
               kKeyName);
  k_.NextStatusLine();
  k_.Alternate({"   4). Стереть  ", "r", "-ый  элемент  и вызвать  на контроль  (", "r+1", ")-ый  элемент,"}, kWhite,
               kYellow);
  k_.NextStatusLine();
  k_.Alternate({" для чего нажать кл. \"", "Del", "\"."}, kWhite, kKeyName);
}

void Correction::ShowNewPrompt() {
  ctx_.StatusRow = 18;
  k_.SetBg(kBlack);
  k_.NextStatusLine();
  // Nothing may follow the end mark, so the prompt row is cleared and the saved prompt position is
  // left alone.
  if (finished_) {
    k_.ClearLines(20, 1);
    return;
  }
  k_.SetColors(kYellow, kBlue);
  k_.NextStatusLine();
  const Kind kind = Expected();
  if (kind == Kind::SI)
    k_.Alternate({"   SI_нов[", Int(q_ + 1 - HeadSize()), "]= "}, kYellow, kLightMagenta);
  else if (kind == Kind::Triple)
    k_.Alternate({"   I\\J\\A_нов[", Int(q_ + 1 - new_.NI - HeadSize()), "]= "}, kYellow, kLightMagenta);
  else
    k_.Put(Texts(kind).asked);
  // The input field starts right after the label. TypeNewElement prints a hint further down and
  // then needs this position to bring the cursor back.
  promptX_ = crt::WhereX();
  promptY_ = crt::WhereY();
}

// Checks cand_ as element q_+1. The end mark is tested first and accepted without TripleFits.
bool Correction::ValidateNew() const {
  const Kind kind = Expected();
  if (kind == Kind::Triple) return IsEndMark(cand_.I, cand_.J, cand_.A) || TripleFits(cand_.I, cand_.J, cand_.A, new_);
  // The limits come from the counts already written to the new file, so a corrected count at once
  // governs the elements after it.
  const Limits limits = LimitsOf(kind, p_.ed, new_);
  const int16_t v = cand_.Value(kind);
  return v >= limits.lo && v <= limits.hi;
}

// Expects cand_ to have passed ValidateNew for the expected kind; nothing is checked again here.
void Correction::WriteNewElement() {
  ctx_.StatusRow = 8;
  if (q_ == 32767) throw CounterOverflow();
  // Raised before the kind is taken, so KindOf gives here just what Expected gave during
  // validation.
  ++q_;
  const Kind kind = KindOf(q_, new_.NI);
  files::TextWriter& out = prom_->Out();
  k_.SetColors(kYellow, kBlue);
  k_.NextStatusLine();
  k_.Alternate({"   q=", Int(q_)}, kYellow, kLightMagenta);
  if (kind == Kind::Triple) {
    new_.I = cand_.I;
    new_.J = cand_.J;
    new_.A = cand_.A;
    const std::string line = ElementLine(new_.I, new_.J, new_.A);
    out.WriteLine(line);
    k_.Alternate({" I\\J\\A[", Int(q_ - new_.NI - HeadSize()), "]= ", line, " - ненулевой элемент."}, kYellow,
                 kLightMagenta);
  } else {
    // Storing the count in new_ also steers what comes next. If element 4 of a four-count header
    // is NI=2, the next two elements are expected as SI; if it is NI=0, a triple is expected at
    // once.
    const int16_t v = new_.Value(kind) = cand_.Value(kind);
    out.WriteLine(Int(v));
    if (kind == Kind::SI)
      k_.Alternate({"   NI=", Int(new_.NI), "   SI[", Int(q_ - HeadSize()), "] = ", Int(v),
                    " - номер целочисленной переменной."},
                   kYellow, kLightMagenta);
    else
      k_.Alternate({Texts(kind).written, Int(v), Texts(kind).meaning}, kYellow, kLightMagenta);
  }
  k_.ClearLines(20, 1);
  // The mark has already been written as an ordinary line. From here on finished_ blocks Space and
  // Ins, while Del and End still work.
  if (kind == Kind::Triple && IsEndMark(new_.I, new_.J, new_.A)) {
    finished_ = true;
    ctx_.StatusRow = 19;
    k_.SetColors(kError);
    k_.NextStatusLine();
    k_.Put("   Запись элементов в формируемый файл закончена.");
  }
}

// Waits for Enter; an Esc on the way is remembered but does not end the wait.
void Correction::AwaitEnter() {
  while (k_.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) ctx_.DialogState = kit::kAbandon;
}

bool Correction::ShownFits() {
  // The whole set is copied, counts included. That does no harm, since the write takes from cand_
  // only the fields of the expected kind.
  cand_ = old_;
  // Example: a header of four, old NI=1, new NI=2. After one SI is copied, the old element 6 is a
  // triple while the new file still expects an SI at 6, so the user has to insert one with Ins.
  if (Shown() != Expected()) {
    // kRetry keeps Run in its loop with both files where they were. An Esc during the wait below
    // turns it into kAbandon.
    ctx_.DialogState = kit::kRetry;
    ctx_.StatusRow = 21;
    k_.SetColors(kError);
    k_.NextStatusLine();
    k_.Put("   Смысловое значение показанного элемента не соответствует смыслу элемента,");
    k_.NextStatusLine();
    k_.Put(" который может быть записан в формируемый файл.");
    k_.SetColors(kPrompt);
    k_.NextStatusLine();
    k_.Say({{"   Исполнение операции (через кл. \"", kWhite},
            {"Пробел", kKeyName},
            {"\") невозможно.  Нажмите кл. \"", kWhite},
            {"Enter", kKeyName + kBlink},
            {"\".", kWhite}});
    AwaitEnter();
    k_.ClearLines(22, 3);
    return false;
  }
  if (!ValidateNew()) {
    k_.FormatError();
    return false;
  }
  return true;
}

// A refused element leaves r_ and q_ unchanged, so the user can still insert before it or delete
// it.
void Correction::AcceptShown() {
  ctx_.DialogState = kit::kGoOn;
  if (!ShownFits()) return;
  WriteNewElement();
  ShowNextOld();
  ShowNewPrompt();
}

void Correction::FinishCorrection() {
  if (!k_.ConfirmCorrectionEnd()) return;
  // At the end of the old file old_ holds an element already dealt with, and after the end mark no
  // element may be added; in both cases there is nothing to write.
  if (!finished_ && !atEnd_) {
    // The shown element is written as the next one, under the checks of Space.
    if (!ShownFits()) {
      // Run takes kGoOn as a confirmed end, so a failed check must leave some other state. An
      // abandon set during the wait is kept.
      if (ctx_.DialogState == kit::kGoOn) ctx_.DialogState = kit::kRetry;
      return;
    }
    WriteNewElement();
  }
  // Reading an element consumes its whole line, so the copy starts with the line after the shown
  // element. These lines pass as text, without parsing or checks, and each is cut to 255
  // characters.
  files::TextWriter& out = prom_->Out();
  while (!in_.Eof()) out.WriteLine(in_.ReadLine().substr(0, 255));
  while (kbd::KeyPressed()) kbd::ReadKey();
}

// Inserts before the shown element: r_ does not move, and the old element stays on screen for a
// further decision. Replacing an element therefore takes Ins followed by Del.
void Correction::TypeNewElement() {
  // Can be fixed before the loop because q_ and new_ change only when a value is accepted.
  const Kind kind = Expected();
  do {
    ShowNewPrompt();
    ctx_.StatusRow = 22;
    k_.SetColors(kYellow, kBlue);
    k_.SetCursorMode(1);
    k_.NextStatusLine();
    k_.Say({{"   Наберите новое значение и нажмите кл. \"", kYellow}, {"Enter", kKeyName}, {"\".", kYellow}});
    crt::GotoXY(promptX_, promptY_);
    k_.SetBg(kBlue);
    k_.SetFg(kKeyName);
    // A local keeps a rejected or cancelled number out of cand_; it is stored only once the input
    // check has passed.
    int16_t v = 0;
    if (kind == Kind::Triple) {
      k_.ReadTriple(cand_.I, cand_.J, cand_.A);
    } else {
      k_.ReadInteger(v);
    }
    k_.CheckInput();
    if (ctx_.DialogState == kit::kAbandon) ctx_.DialogState = kit::kFileEscape;  // Esc cancels this insertion only
    k_.ClearLines(23, 1);
    k_.SetCursorMode(2);
    // In a do-while loop, continue goes to the condition below: kRetry asks again, while
    // kFileEscape or any other state leaves the loop with nothing written.
    if (ctx_.DialogState != kit::kGoOn) continue;
    if (kind != Kind::Triple) cand_.Value(kind) = v;
    if (!ValidateNew()) {
      k_.FormatError();
      continue;
    }
    if (!(kind == Kind::Triple && IsEndMark(cand_.I, cand_.J, cand_.A))) {
      WriteNewElement();
      ShowNewPrompt();
    } else {
      // 0 0 0 ends the new file here: the rest of the old file is dropped.
      ctx_.StatusRow = 21;
      k_.SetColors(kError);
      k_.NextStatusLine();
      k_.Say({{"   Запись в формируемый файл закончена. Нажмите кл. \"", kYellow},
              {"Enter", kWhite + kBlink},
              {"\".", kYellow}});
      // Makes Run commit the file directly, bypassing FinishCorrection and its copying of the old
      // lines.
      stop_ = true;
      AwaitEnter();
      k_.ClearLines(19, 6);
    }
  } while (ctx_.DialogState == kit::kRetry);
}

// Reads the first old element before the loop, so each key acts on an element already shown. The
// loop ends in one of two ways: confirmed, with the state at kGoOn, or abandoned. Other states,
// such as a retry or a cancelled insertion, only bring the next key.
void Correction::Run() {
  in_.Open(name_, files::kLpSourceMax);
  prom_ = std::make_unique<files::TempFile>("prom");
  ctx_.StatusRow = 5;
  k_.SetColors(kPrompt);
  k_.NextStatusLine();
  k_.Alternate({"   Показан текущий (", "r", "-ый) элемент существующего  файла \""}, kWhite, kYellow);
  k_.Say({{name_, kKeyName}, {"\":", kWhite}});
  ctx_.StatusRow = 7;
  k_.NextStatusLine();
  k_.Alternate({"   В формируемый файл \"<*>.ISX\" последним (", "q", "-ым) записан элемент:"}, kWhite, kYellow);
  ShowNextOld();
  ctx_.StatusRow = 8;
  k_.SetColors(kYellow, kBlue);
  k_.NextStatusLine();
  k_.Alternate({"   q=", "0", "   Формируемый файл пуст."}, kYellow, kLightMagenta);
  ShowLegend();
  bool confirmed = false;
  do {
    ShowNewPrompt();
    k_.SetCursorMode(2);
    switch (kit::ReadKeyCode()) {
      case kbd::kSpace:
        if (!finished_ && !atEnd_) AcceptShown();
        break;
      case kit::Extended(kbd::kEnd):
        FinishCorrection();
        // A declined or failed end leaves another state, and the correction goes on.
        confirmed = ctx_.DialogState == kit::kGoOn;
        break;
      case kit::Extended(kbd::kIns):
        // Allowed at the end of the old file too, so that missing elements can still be added
        // there.
        if (!finished_) TypeNewElement();
        break;
      case kit::Extended(kbd::kDel):
        // Deleting is just reading on: the shown element was never written, so skipping it leaves
        // it out of the new file.
        if (!atEnd_) ShowNextOld();
        break;
      case kit::Extended(kbd::kF1):
        k_.ShowHelp();
        break;
      case kbd::kEsc:
        ctx_.DialogState = kit::kAbandon;
        break;
      default:
        break;
    }
    // A typed end mark counts as confirmation whatever state the dialogue left, except when Esc
    // was pressed while waiting for Enter; then the abandon wins.
    if (stop_ && ctx_.DialogState != kit::kAbandon) {
      ctx_.DialogState = kit::kGoOn;
      confirmed = true;
    }
  } while (!confirmed && ctx_.DialogState != kit::kAbandon);
  k_.SetCursorMode(1);
  // On an abandon the temporary file is dropped and the old file keeps its contents.
  if (ctx_.DialogState != kit::kGoOn) {
    prom_->Discard();
    return;
  }
  // The only place where the old file is replaced, reached after the whole new text has been
  // written.
  prom_->Commit(name_, true);
}

}  // namespace

// A cancelled name question returns before any file is opened. Correction keeps a reference to
// this program object and updates its counts while it reads.
void LPProgram::CorrectLP() {
  k.DirectiveHeading(" Исполняется директива 2 - контроль и коррекция исходных данных");
  std::string fileName;
  if (!k.AskBaseName({.lines = {"      Укажите базовое имя  <*>  для вызова, контроля и коррекции исходных,",
                                " записанных в файл \"<*>.ISX\", "},
                      .mode = 2,
                      .clearRow = 22,
                      .clearCount = 3,
                      .maxLength = 79},
                     fileName))
    return;
  Correction c(*this, fileName);
  c.Run();
}

}  // namespace lp
