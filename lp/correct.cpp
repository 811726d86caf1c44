// Directive 2: element-by-element control and correction of a source-data file.
// The old file is read strictly forwards, the corrected one written strictly
// forwards into "prom", which replaces the old file only when the directive ends
// normally.
#include <memory>

#include "lp/lp_program.h"
#include "lp/lp_texts.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

namespace {

enum class Kind { Mm, Mb, N, NI, SI, Triple };

// The values of one element of each kind.
struct Slots {
  int16_t Mm = 0, Mb = 0, N = 0, NI = -1, SI = 0;
  int16_t I = 0, J = -1;
  double A = 0;
};

class Correction {
 public:
  Correction(LPProgram& p, std::string fileName)
      : p_(p), k_(p.k), ctx_(p.k.ctx), t_(p.k), name_(std::move(fileName)), header_(p.Suite() ? 4 : 3) {}

  void Run();

 private:
  // The kind of element number pos (1-based) in a file whose NI is ni.
  Kind KindOf(int pos, int ni) const {
    if (pos <= header_) {
      if (p_.Suite()) return static_cast<Kind>(pos - 1);
      static const Kind planika[] = {Kind::Mm, Kind::N, Kind::NI};
      return planika[pos - 1];
    }
    return pos <= header_ + ni ? Kind::SI : Kind::Triple;
  }
  Kind Shown() const { return KindOf(r_, old_.NI); }
  Kind Expected() const { return KindOf(q_ + 1, new_.NI); }
  std::string Num(long v) const { return std::to_string(v); }

  void ShowNextOld();
  void ShowLegend();
  void ShowNewPrompt();
  void WriteNewElement();
  bool ValidateNew() const;
  void AcceptShown();
  void FinishCorrection();
  void TypeNewElement();
  bool ShownFits();  // the kind check and validation of Space, with their messages

  LPProgram& p_;
  kit::Kit& k_;
  kit::DialogContext& ctx_;
  Texts t_;
  std::string name_;
  const int header_;
  files::TextReader in_;
  std::unique_ptr<files::TempFile> prom_;
  int r_ = 0, q_ = 0;
  Slots old_, new_, cand_;
  bool atEnd_ = false, finished_ = false, stop_ = false;
  int promptX_ = 1, promptY_ = 20;
};

void Correction::ShowNextOld() {
  ctx_.StatusRow = 6;
  atEnd_ = false;
  // Empty lines hold no element (an editor may leave one at the end of the file).
  while (!in_.Eof() && in_.Eoln()) in_.SkipLine();
  if (in_.Eof()) {
    k_.SetColors(14, 4);
    k_.NextStatusLine();
    k_.Put("   Из существующего файла считаны все элементы.");
    atEnd_ = true;
    k_.SetCursorMode(2);
    return;
  }
  if (r_ == 32767) throw CounterOverflow();
  ++r_;
  const Kind kind = Shown();
  switch (kind) {
    case Kind::Mm:
      old_.Mm = in_.ReadIntLn();
      p_.Mm = old_.Mm;
      break;
    case Kind::Mb:
      old_.Mb = in_.ReadIntLn();
      p_.Mb = old_.Mb;
      break;
    case Kind::N:
      old_.N = in_.ReadIntLn();
      p_.N = old_.N;
      break;
    case Kind::NI:
      old_.NI = in_.ReadIntLn();
      p_.NI = old_.NI;
      break;
    case Kind::SI:
      old_.SI = in_.ReadIntLn();
      break;
    case Kind::Triple:
      old_.I = in_.ReadInt();
      old_.J = in_.ReadInt();
      old_.A = in_.ReadReal();
      in_.SkipLine();
      break;
  }
  if (!p_.Suite()) p_.Mb = 0;
  p_.M = static_cast<int16_t>(p_.Mm + p_.Mb);
  k_.SetColors(14, 1);
  k_.NextStatusLine();
  const bool s = p_.Suite();
  const std::string head = s ? "  Mm=" : "  M=";
  // The counts read so far, as far as the shown element's kind reaches.
  auto counts = [&](Kind upto) {
    t_.Alternate({"   r=", Num(r_), head, Num(old_.Mm)}, 14, 13);
    if (s && upto >= Kind::Mb) t_.Alternate({"  Mb=", Num(old_.Mb)}, 14, 13);
    if (upto >= Kind::N) t_.Alternate({"  N=", Num(old_.N)}, 14, 13);
    if (upto >= Kind::NI) t_.Alternate({"  NI=", Num(old_.NI)}, 14, 13);
  };
  k_.SetFg(14);
  switch (kind) {
    case Kind::Mm:
      counts(kind);
      k_.SetFg(14);
      k_.Put(s ? " - количество ограничений типа \"<=\"." : " - количество ограничений.");
      break;
    case Kind::Mb:
      counts(kind);
      k_.SetFg(14);
      k_.Put(" - количество ограничений типа \">=\".");
      break;
    case Kind::N:
      counts(kind);
      k_.SetFg(14);
      k_.Put(" - общее количество переменных.");
      break;
    case Kind::NI:
      counts(kind);
      k_.SetFg(14);
      k_.Put(" - количество целочисленных переменных.");
      break;
    case Kind::SI:
      counts(Kind::NI);
      t_.Alternate({"  SI[", Num(r_ - header_), "]=", Num(old_.SI), " - номер целочисленной переменной."}, 14, 13);
      break;
    case Kind::Triple:
      t_.Alternate({"   r=", Num(r_), head, Num(old_.Mm)}, 14, 13);
      if (s) t_.Alternate({"  Mb=", Num(old_.Mb)}, 14, 13);
      t_.Alternate({", N=", Num(old_.N), "; I\\J\\A[", Num(r_ - old_.NI - header_),
                    "]= ", ElementLine(old_.I, old_.J, old_.A), " - ненулевой элемент."},
                   14, 13);
      break;
  }
  k_.SetCursorMode(2);
}

void Correction::ShowLegend() {
  ctx_.StatusRow = 9;
  k_.SetBg(0);
  k_.NextStatusLine();
  k_.SetColors(15, 1);
  k_.NextStatusLine();
  k_.Put("   Возможные операции:");
  k_.NextStatusLine();
  t_.Alternate({"   1). Записать ", "r", "-ый элемент в формируемый файл и вызвать на контроль"}, 15, 14);
  k_.NextStatusLine();
  t_.Say({{" (", 15}, {"r+1", 14}, {")-ый элемент, для чего нажать кл. \"", 15}, {"Пробел", 13}, {"\".", 15}});
  k_.NextStatusLine();
  k_.Put("   2). Закончить контроль и коррекцию,  для чего нажать кл. \"");
  t_.Alternate({"End", "\"."}, 13, 15);
  k_.NextStatusLine();
  k_.Put("   3). Для записи в формируемый файл элемента, отличного от показанного, ");
  k_.NextStatusLine();
  t_.Alternate({" нажать кл. \"", "Ins", "\", набрать значение элемента и нажать кл. \"", "Enter", "\"."}, 15, 13);
  k_.NextStatusLine();
  t_.Alternate({"   4). Стереть  ", "r", "-ый  элемент  и вызвать  на контроль  (", "r+1", ")-ый  элемент,"}, 15, 14);
  k_.NextStatusLine();
  t_.Alternate({" для чего нажать кл. \"", "Del", "\"."}, 15, 13);
}

void Correction::ShowNewPrompt() {
  ctx_.StatusRow = 18;
  k_.SetBg(0);
  k_.NextStatusLine();
  if (finished_) {
    k_.ClearLines(20, 1);
    return;
  }
  k_.SetColors(14, 1);
  k_.NextStatusLine();
  const bool s = p_.Suite();
  switch (Expected()) {
    case Kind::Mm:
      k_.Put(s ? "   Mm_нов= " : "   M_нов= ");
      break;
    case Kind::Mb:
      k_.Put("   Mb_нов= ");
      break;
    case Kind::N:
      k_.Put("   N_нов= ");
      break;
    case Kind::NI:
      k_.Put("   NI_нов= ");
      break;
    case Kind::SI:
      t_.Alternate({"   SI_нов[", Num(q_ + 1 - header_), "]= "}, 14, 13);
      break;
    case Kind::Triple:
      t_.Alternate({"   I\\J\\A_нов[", Num(q_ + 1 - new_.NI - header_), "]= "}, 14, 13);
      break;
  }
  promptX_ = crt::WhereX();
  promptY_ = crt::WhereY();
}

bool Correction::ValidateNew() const {
  switch (Expected()) {
    case Kind::Mm:
      return p_.Suite() ? cand_.Mm >= 0 : cand_.Mm >= 1;
    case Kind::Mb:
      return cand_.Mb >= 0 && new_.Mm + cand_.Mb > 0;
    case Kind::N:
      return cand_.N >= 1;
    case Kind::NI:
      return cand_.NI >= 0 && cand_.NI <= new_.N;
    case Kind::SI:
      return cand_.SI >= 1 && cand_.SI <= new_.N && cand_.SI > new_.SI;
    case Kind::Triple:
      if (cand_.I == 0 && cand_.J == 0 && cand_.A == 0) return true;
      // A negative right-hand side is refused here as in primary input.
      return cand_.I >= 1 && cand_.I <= new_.Mm + new_.Mb + 1 && cand_.J >= 0 && cand_.J <= new_.N &&
             cand_.J >= new_.J && !(cand_.J == 0 && cand_.A < 0);
  }
  return false;
}

void Correction::WriteNewElement() {
  ctx_.StatusRow = 8;
  if (q_ == 32767) throw CounterOverflow();
  ++q_;
  const Kind kind = KindOf(q_, new_.NI);
  const bool s = p_.Suite();
  files::TextWriter& out = prom_->Out();
  k_.SetColors(14, 1);
  k_.NextStatusLine();
  t_.Alternate({"   q=", Num(q_)}, 14, 13);
  auto count = [&](const char* label, int16_t v, const char* what) {
    out.WriteLine(Num(v));
    t_.Alternate({label, Num(v), what}, 14, 13);
  };
  switch (kind) {
    case Kind::Mm:
      new_.Mm = cand_.Mm;
      count(s ? "   Mm=" : "   M= ", new_.Mm,
            s ? " - количество ограничений типа \"<=\"." : " - количество ограничений.");
      break;
    case Kind::Mb:
      new_.Mb = cand_.Mb;
      count("   Mb=", new_.Mb, " - количество ограничений типа \">=\".");
      break;
    case Kind::N:
      new_.N = cand_.N;
      count(s ? "   N=" : "   N= ", new_.N, " - общее количество переменных.");
      break;
    case Kind::NI:
      new_.NI = cand_.NI;
      count(s ? "   NI=" : "   NI= ", new_.NI, " - количество целочисленных переменных.");
      break;
    case Kind::SI:
      new_.SI = cand_.SI;
      out.WriteLine(Num(new_.SI));
      t_.Alternate({"   NI=", Num(new_.NI), "   SI[", Num(q_ - header_), "] = ", Num(new_.SI),
                    " - номер целочисленной переменной."},
                   14, 13);
      break;
    case Kind::Triple:
      new_.I = cand_.I;
      new_.J = cand_.J;
      new_.A = cand_.A;
      out.WriteLine(ElementLine(new_.I, new_.J, new_.A));
      t_.Alternate({" I\\J\\A[", Num(q_ - new_.NI - header_), "]= ", ElementLine(new_.I, new_.J, new_.A),
                    " - ненулевой элемент."},
                   14, 13);
      break;
  }
  k_.ClearLines(20, 1);
  if (kind == Kind::Triple && new_.I == 0 && new_.J == 0 && new_.A == 0) {
    finished_ = true;
    ctx_.StatusRow = 19;
    k_.SetColors(14, 4);
    k_.NextStatusLine();
    k_.Put("   Запись элементов в формируемый файл закончена.");
  }
}

bool Correction::ShownFits() {
  cand_ = old_;
  if (Shown() != Expected()) {
    ctx_.DialogState = 1;
    ctx_.StatusRow = 21;
    k_.SetColors(14, 4);
    k_.NextStatusLine();
    k_.Put("   Смысловое значение показанного элемента не соответствует смыслу элемента,");
    k_.NextStatusLine();
    k_.Put(" который может быть записан в формируемый файл.");
    k_.SetColors(15, 1);
    k_.NextStatusLine();
    k_.Put("   Исполнение операции (через кл. \"");
    k_.SetFg(13);
    k_.Put("Пробел");
    k_.SetFg(15);
    k_.Put("\") невозможно.  Нажмите кл. \"");
    k_.SetFg(29);
    k_.Put("Enter");
    k_.SetFg(15);
    k_.Put("\".");
    // Esc is remembered, but only Enter ends the wait.
    for (;;) {
      const int key = k_.WaitKeys({13, 27});
      if (key == 27) {
        ctx_.DialogState = -2;
        continue;
      }
      break;
    }
    k_.ClearLines(22, 3);
    return false;
  }
  if (!ValidateNew()) {
    k_.FormatError();
    return false;
  }
  return true;
}

void Correction::AcceptShown() {
  ctx_.DialogState = 0;
  if (!ShownFits()) return;
  WriteNewElement();
  ShowNextOld();
  ShowNewPrompt();
}

void Correction::FinishCorrection() {
  ctx_.StatusRow = 21;
  k_.SetColors(15, 4);
  k_.NextStatusLine();
  k_.Put("   Подтвердите окончание контроля и коррекции с переписью без контроля");
  k_.NextStatusLine();
  k_.Put(" остатка существующего файла во вновь формируемый файл исходных данных,");
  k_.NextStatusLine();
  t_.Alternate({" нажав кл. ", "\"Y\"", ". В противном случае нажмите кл. ", "\"N\"."}, 15, 14);
  k_.SetCursorMode(2);
  const int key = k_.WaitKeys({'Y', 'y', 'N', 'n', 27});
  if (key == 'Y' || key == 'y')
    ctx_.DialogState = 0;
  else if (key == 'N' || key == 'n')
    ctx_.DialogState = 1;
  else
    ctx_.DialogState = -2;
  k_.SetCursorMode(1);
  k_.ClearLines(22, 3);
  if (ctx_.DialogState != 0) return;
  if (!finished_ && !atEnd_) {
    // The shown element is written as the next one, under the checks of Space.
    if (!ShownFits()) {
      if (ctx_.DialogState == 0) ctx_.DialogState = 1;
      return;
    }
    WriteNewElement();
  }
  files::TextWriter& out = prom_->Out();
  while (!in_.Eof()) out.WriteLine(in_.ReadLine().substr(0, 255));
  while (kbd::KeyPressed()) kbd::ReadKey();
}

void Correction::TypeNewElement() {
  const Kind kind = Expected();
  do {
    ShowNewPrompt();
    ctx_.StatusRow = 22;
    k_.SetColors(14, 1);
    k_.SetCursorMode(1);
    k_.NextStatusLine();
    k_.Put("   Наберите новое значение и нажмите кл. \"");
    k_.SetFg(13);
    k_.Put("Enter");
    k_.SetFg(14);
    k_.Put("\".");
    crt::GotoXY(promptX_, promptY_);
    k_.SetBg(1);
    k_.SetFg(13);
    int16_t v = 0;
    if (kind == Kind::Triple) {
      k_.ReadTriple(cand_.I, cand_.J, cand_.A);
    } else {
      k_.ReadInteger(v);
    }
    k_.CheckInput();
    if (ctx_.DialogState == -2) ctx_.DialogState = -3;  // Esc cancels this insertion only
    k_.ClearLines(23, 1);
    k_.SetCursorMode(2);
    if (ctx_.DialogState != 0) continue;
    switch (kind) {
      case Kind::Mm:
        cand_.Mm = v;
        break;
      case Kind::Mb:
        cand_.Mb = v;
        break;
      case Kind::N:
        cand_.N = v;
        break;
      case Kind::NI:
        cand_.NI = v;
        break;
      case Kind::SI:
        cand_.SI = v;
        break;
      case Kind::Triple:
        break;
    }
    if (!ValidateNew()) {
      k_.FormatError();
      continue;
    }
    if (!(kind == Kind::Triple && cand_.I == 0 && cand_.J == 0 && cand_.A == 0)) {
      WriteNewElement();
      ShowNewPrompt();
    } else {
      // 0 0 0 ends the new file here: the rest of the old file is dropped.
      ctx_.StatusRow = 21;
      k_.SetColors(14, 4);
      k_.NextStatusLine();
      k_.Put("   Запись в формируемый файл закончена. Нажмите кл. \"");
      k_.SetFg(31);
      k_.Put("Enter");
      k_.SetFg(14);
      k_.Put("\".");
      stop_ = true;
      for (;;) {
        if (k_.WaitKeys({13, 27}) == 27) {
          ctx_.DialogState = -2;
          continue;
        }
        break;
      }
      k_.ClearLines(19, 6);
    }
  } while (ctx_.DialogState == 1);
}

void Correction::Run() {
  in_.Open(name_, files::kLpSourceMax);
  prom_ = std::make_unique<files::TempFile>("prom");
  ctx_.StatusRow = 5;
  k_.SetColors(15, 1);
  k_.NextStatusLine();
  t_.Alternate({"   Показан текущий (", "r", "-ый) элемент существующего  файла \""}, 15, 14);
  k_.SetFg(13);
  k_.Put(name_);
  k_.SetFg(15);
  k_.Put("\":");
  ctx_.StatusRow = 7;
  k_.NextStatusLine();
  t_.Alternate({"   В формируемый файл \"<*>.ISX\" последним (", "q", "-ым) записан элемент:"}, 15, 14);
  ShowNextOld();
  ctx_.StatusRow = 8;
  k_.SetColors(14, 1);
  k_.NextStatusLine();
  t_.Alternate({"   q=", "0", "   Формируемый файл пуст."}, 14, 13);
  ShowLegend();
  bool confirmed = false;
  do {
    ShowNewPrompt();
    k_.SetCursorMode(2);
    int key = kbd::ReadKey();
    if (key == 0) key = 0x100 + kbd::ReadKey();
    switch (key) {
      case kbd::kSpace:
        if (!finished_ && !atEnd_) AcceptShown();
        break;
      case 0x100 + kbd::kEnd:
        FinishCorrection();
        confirmed = ctx_.DialogState == 0;
        break;
      case 0x100 + kbd::kIns:
        if (!finished_) TypeNewElement();
        break;
      case 0x100 + kbd::kDel:
        if (!atEnd_) ShowNextOld();
        break;
      case 0x100 + kbd::kF1:
        k_.ShowHelp();
        break;
      case kbd::kEsc:
        ctx_.DialogState = -2;
        break;
      default:
        break;
    }
    if (stop_ && ctx_.DialogState != -2) {
      ctx_.DialogState = 0;
      confirmed = true;
    }
  } while (!confirmed && ctx_.DialogState != -2);
  k_.SetCursorMode(1);
  if (ctx_.DialogState != 0) {
    prom_->Discard();
    return;
  }
  prom_->Commit(name_, true);
}

}  // namespace

void LPProgram::CorrectLP() {
  auto& ctx = k.ctx;
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.Put(" Исполняется директива 2 - контроль и коррекция исходных данных");
  std::string base, fileName;
  do {
    ctx.StatusRow = 5;
    k.SetColors(15, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put("      Укажите базовое имя  <*>  для вызова, контроля и коррекции исходных,");
    k.NextStatusLine();
    k.Put(" записанных в файл \"<*>.ISX\", ");
    k.AskEnter();
    k.SetFg(13);
    k.ReadString(base);
    if (ctx.DialogState == 0) {
      fileName = files::Utf8Prefix(base + ".isx", 79);
      k.FilePrompt(fileName, 2);
      if (ctx.DialogState != 0) k.ClearLines(22, 3);
    }
  } while (ctx.DialogState == 1);
  if (ctx.DialogState != 0) return;
  Correction c(*this, fileName);
  c.Run();
}

}  // namespace lp
