// Directive 2: control and correction of a task file element by element into the
// temporary file prom, which replaces the file when the walk ends with confirmation.
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/element_reader.h"
#include "transport/transport_program.h"

namespace transport {

namespace colour = kit::colour;

namespace {
// The cast drops any fraction.
std::string Int(double value) { return files::Int(static_cast<long>(value)); }
}  // namespace

// Maps the 1-based position of an element in the file to its kind and indices: M, N, the A values,
// the B values, then CT row by row. With M=2 and N=3, positions 3-4 are A, 5-7 are B and CT starts
// at 8; position 12 gives k=5, i=(5+2)/3=2, j=5-3=2. Beyond position 2 the answer depends on the
// current M and N, so both must be read first.
TransportProgram::Element TransportProgram::ElementAt(long r) const {
  Element e;
  if (r == 1) {
    e.kind = Kind::M;
  } else if (r == 2) {
    e.kind = Kind::N;
  } else if (r <= static_cast<long>(M) + 2) {
    e.kind = Kind::A;
    e.i = static_cast<int>(r - 2);
  } else if (r <= static_cast<long>(M) + N + 2) {
    e.kind = Kind::B;
    e.i = static_cast<int>(r - M - 2);
  } else if (N > 0) {
    // The test of N above keeps the division below from dividing by zero.
    const long k = r - M - N - 2;
    e.kind = Kind::CT;
    e.i = static_cast<int>((k + N - 1) / N);
    e.j = static_cast<int>(k - static_cast<long>(e.i - 1) * N);
  }
  return e;
}

// Judges a value by the position q it would be written to, not by where it was read.
bool TransportProgram::Valid(long q, double value) const {
  switch (ElementAt(q).kind) {
    case Kind::A:
    case Kind::B:
      return value >= 1;
    case Kind::CT:
      return value >= 0;
    default:
      return true;  // M and N are not checked
  }
}

std::string TransportProgram::FileForm(Kind kind, double value) {
  return IsReal(kind) ? RealElement(value) : IntegerElement(static_cast<long>(value));
}

// The display form of an A, B or CT element on the current status line, the
// numbers in the key-name colour.
void TransportProgram::ShowForm(const Element& e, double value, bool lastWritten) {
  auto& k = kit_;
  k.SetColors(colour::kYellow, colour::kBlue);
  const auto pieces = [&k](std::initializer_list<std::string_view> parts) {
    k.Alternate(parts, colour::kYellow, colour::kKeyName);
  };
  switch (e.kind) {
    case Kind::A:
      pieces({"        M=", Int(M), ";  A[", Int(e.i), "]= ", Int(value), " - количество ресурса в i-ом источнике."});
      break;
    case Kind::B:
      // lastWritten changes only the blank after the equals sign.
      pieces({"        N=", Int(N), ";  B[", Int(e.i), lastWritten ? "]= " : "]=", Int(value),
              " - потребность в ресурсе j-ого потребителя."});
      break;
    case Kind::CT:
      pieces({"  M=", Int(M), ", N=", Int(N), "; CT[", Int(e.i), ",", Int(e.j), "]=", files::Exp17(value),
              " - параметр перевозки из <I> в <J>."});
      break;
    default:
      break;
  }
}

void TransportProgram::ShowNextOld() {
  auto& k = kit_;
  // NextStatusLine moves on before the text is put, so 6 here means row 7.
  k.ctx.StatusRow = 6;
  if (src_->AtEnd()) {
    k.SetColors(colour::kError);
    k.NextStatusLine();
    k.Put("   Из существующего файла считаны все элементы.");
    // Set only by an attempt to read past the last element, not by reading it, so the last element
    // can still be accepted while it is shown.
    sourceDone_ = true;
  } else {
    ++readCount_;
    k.SetColors(colour::kYellow, colour::kBlue);
    const Element e = ElementAt(readCount_);
    // The kind comes from the position just counted, so readCount_ has to be raised before this
    // read.
    current_ = IsReal(e.kind) ? src_->ReadReal() : src_->ReadInt();
    if (e.kind == Kind::M) {
      // Stored at once, because ElementAt needs M and N to tell the kind of every later element.
      // Neither gets a line here.
      M = static_cast<int16_t>(current_);
    } else if (e.kind == Kind::N) {
      N = static_cast<int16_t>(current_);
    } else {
      k.NextStatusLine();
      ShowForm(e, current_, false);
    }
  }
  k.SetCursorMode(2);
}

void TransportProgram::WriteNewElement(double value) {
  auto& k = kit_;
  k.ctx.StatusRow = 8;
  k.SetColors(colour::kYellow, colour::kBlue);
  // Raised first, so that ElementAt describes the element being written. Both accepted and typed
  // values pass through here, which keeps the count in step with the file during the walk.
  ++writtenCount_;
  const Element e = ElementAt(writtenCount_);
  out_->WriteLine(FileForm(e.kind, value));
  if (e.kind == Kind::A || e.kind == Kind::B || e.kind == Kind::CT) {
    k.NextStatusLine();
    ShowForm(e, value, true);
  }
  if (writtenCount_ == Total()) {
    k.ctx.StatusRow = 9;
    k.SetColors(colour::kError);
    k.NextStatusLine();
    k.Put("   Запись элементов в формируемый файл закончена.");
  }
}

void TransportProgram::ShowNewPrompt() {
  auto& k = kit_;
  if (writtenCount_ >= Total()) {
    k.ClearLines(19, 1);
    return;
  }
  k.ctx.StatusRow = 18;
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
  k.SetColors(colour::kYellow, colour::kBlue);
  k.NextStatusLine();
  // Positions 1 and 2 are M and N, which Correct takes over by itself, so no prompt is shown for
  // them.
  if (writtenCount_ >= 2) {
    const Element e = ElementAt(writtenCount_ + 1);
    if (e.kind == Kind::A || e.kind == Kind::B) {
      k.Alternate({e.kind == Kind::A ? "        A_нов[" : "        B_нов[", Int(e.i), "]="}, colour::kYellow,
                  colour::kKeyName);
    } else {
      k.Alternate({"        CT_нов[", Int(e.i), ",", Int(e.j), "]="}, colour::kYellow, colour::kKeyName);
    }
  }
  // Remembered because TypeNewElement prints a hint on another row and must bring the cursor back
  // here for the typing.
  promptX_ = crt::WhereX();
  promptY_ = crt::WhereY();
}

void TransportProgram::ShowLegend() {
  auto& k = kit_;
  k.ctx.StatusRow = 10;
  k.SetColors(colour::kPrompt);
  const auto line = [&k](std::initializer_list<std::string_view> parts) {
    k.NextStatusLine();
    k.Alternate(parts, colour::kWhite, colour::kKeyName);
  };
  line({"   Возможные операции:"});
  line({"   1). Записать r-ый элемент в формируемый файл и вызвать на контроль"});
  line({" (r+1)-ый  элемент, для чего нажать кл. \"", "Пробел", "\"."});
  line({"   2). Закончить контроль и коррекцию,  для чего нажать кл. \"", "End", "\"."});
  line({"   3). Для записи в формируемый файл нового значения  q-ого  элемента "});
  line({" нажать кл. \"", "Ins", "\", набрать значение элемента и нажать кл. \"", "Enter", "\"."});
}

// A refused Space or Ins: the reason and the key on rows 22 and 23, a wait for
// Enter on row 24; DialogState is 1 then (-2 after Esc).
void TransportProgram::RefuseOperation(std::string_view reason, std::string_view before, std::string_view key,
                                       std::string_view after) {
  auto& k = kit_;
  auto& c = k.ctx;
  c.DialogState = kit::kRetry;
  k.SetColors(colour::kError);
  c.StatusRow = 21;
  k.NextStatusLine();
  k.PutLn(reason);
  k.NextStatusLine();
  k.SayLn({{before, colour::kYellow}, {key, kBlinkWhite}, {after, colour::kYellow}});
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Alternate({"   Нажмите кл. \"", "Enter", "\"."}, colour::kWhite, kBlinkMagenta);
  WaitEnter();
  k.SetCursorMode(1);
  k.ClearLines(22, 3);
}

// Writes the shown element to the new file and shows the next one. During the walk the shown
// element is one ahead of the written ones: with 5 written, current_ holds element 6. A value that
// is not valid for its place is refused and stays shown, so only Ins can get past it.
void TransportProgram::AcceptShown() {
  auto& k = kit_;
  auto& c = k.ctx;
  c.DialogState = kit::kGoOn;
  const double value = current_;
  const bool broken = !sourceDone_ && !Valid(writtenCount_ + 1, value);
  if (sourceDone_ || broken) {
    RefuseOperation(broken ? "   Запись r-го элемента в формируемый файл недопустима."
                           : "   Последний элемент существующего файла уже записан в формируемый файл.",
                    "   Исполнение операции через кл. \"", "Пробел", "\" невозможно.");
  } else {
    WriteNewElement(value);
  }
  // After a refused value nothing moves on: reading the next element would lose this one and break
  // the step between the two counts. At the end of the source, ShowNextOld just repeats its
  // message.
  if (!broken) {
    ShowNextOld();
    ShowNewPrompt();
  }
}

// Returns true only when a value has been written; the caller then reads the next old element, so
// the typed value takes the place of the shown one. After Esc or a refused value both counts stay
// as they were.
bool TransportProgram::TypeNewElement() {
  auto& k = kit_;
  auto& c = k.ctx;
  const long q = writtenCount_ + 1;
  const Kind kind = ElementAt(q).kind;
  double value = 0;
  do {
    ShowNewPrompt();
    const int x = promptX_, y = promptY_;
    c.StatusRow = 22;
    k.SetColors(colour::kYellow, colour::kBlue);
    k.NextStatusLine();
    k.SetCursorMode(1);
    k.Alternate({"   Наберите новое значение и нажмите кл. \"", "Enter", "\"."}, colour::kYellow, colour::kKeyName);
    crt::WriteLn();
    // The hint has moved the cursor; this puts it back behind the prompt.
    crt::GotoXY(x, y);
    k.SetFg(colour::kKeyName);
    if (IsReal(kind)) {
      k.ReadReal(value);
    } else {
      int16_t n = 0;
      k.ReadInteger(n);
      value = n;
    }
    // Esc, here or at the correction prompt, cancels the operation only, not the walk.
    if (c.DialogState != kit::kAbandon) k.CheckInput();
    if (c.DialogState == kit::kAbandon) c.DialogState = kit::kFileEscape;
  } while (c.DialogState == kit::kRetry);
  k.ClearLines(23, 1);
  k.SetCursorMode(2);
  // Whatever ended the loop other than kGoOn, Esc included, drops the typed value.
  if (c.DialogState != kit::kGoOn) return false;
  if (Valid(q, value)) {
    WriteNewElement(value);
    ShowNewPrompt();
    return true;
  }
  RefuseOperation("   Запись нового элемента в формируемый файл недопустима.", " Указанная операция через кл. \"",
                  "Ins", "\" исполняться не будет.");
  return false;
}

void TransportProgram::FinishCorrection() {
  auto& k = kit_;
  // Correct learns the outcome from DialogState, and its loop goes on unless that is kGoOn or
  // kAbandon.
  if (!k.ConfirmCorrectionEnd()) return;
  // The current element is written as it stands, then the rest of the existing
  // file line by line, without any check.
  if (writtenCount_ < Total() && !sourceDone_ && readCount_ > writtenCount_) {
    // The reader is already past the shown element, so RestLines would miss it. With 5 written and
    // 6 read, element 6 comes from current_ and the copied lines start at 7.
    ++writtenCount_;
    out_->WriteLine(FileForm(ElementAt(writtenCount_).kind, current_));
  }
  // These lines pass through as read, without FileForm, and are not added to writtenCount_.
  for (const auto& line : src_->RestLines()) out_->WriteLine(line);
  while (kbd::KeyPressed()) kbd::ReadKey();
}

// Walks the task file with two counts, readCount_ for the existing file and writtenCount_ for the
// new one. Space copies the shown element, Ins replaces it, End copies the rest after a
// confirmation, and Esc gives up. Everything goes to prom, so the existing file is not touched
// before Commit.
void TransportProgram::Correct() {
  auto& k = kit_;
  auto& c = k.ctx;
  k.DirectiveHeading(" Исполняется директива 2 - контроль и коррекция исходных данных");
  std::string base, name;
  if (!AskTaskFile("      Укажите базовое имя  <*>  для вызова, контроля и коррекции исходных,",
                   " записанных в файл \"<*>.ISX\", ", base, name))
    return;

  ElementReader src(name);
  files::TempFile prom("prom");
  // Lets the helper methods reach the two local files through members.
  src_ = &src;
  out_ = &prom.Out();
  // The walk's files live in this call only, whichever way it ends.
  struct Forget {
    TransportProgram& p;
    // forget is declared after src and prom, so it is destroyed before them, and the pointers are
    // cleared while the files still exist, on an exception too.
    ~Forget() { p.src_ = nullptr, p.out_ = nullptr; }
  } forget{*this};
  readCount_ = writtenCount_ = 0;
  sourceDone_ = false;
  current_ = 0;
  // ElementAt works from these, so values left by an earlier task must not remain; ShowNextOld
  // fills them from the file.
  M = N = 0;

  c.StatusRow = 5;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Alternate({"   Показан текущий элемент существующего  файла \"", name, "\":"}, colour::kWhite, colour::kKeyName);
  c.StatusRow = 7;
  k.NextStatusLine();
  k.PutLn("   В формируемый файл \"<*>.ISX\" последним записан элемент:");

  // Shows M; the two calls below then write M and N unchecked and leave the first A element shown.
  // The user's part of the walk thus starts with both sizes known.
  ShowNextOld();
  AcceptShown();
  AcceptShown();
  c.StatusRow = 8;
  k.SetColors(colour::kYellow, colour::kBlue);
  k.NextStatusLine();
  k.Say({{"   В формируемый файл записаны значения ", colour::kYellow},
         {"M=", colour::kWhite},
         {Int(M), colour::kKeyName},
         {" и ", colour::kYellow},
         {"N=", colour::kWhite},
         {Int(N), colour::kKeyName},
         {".", colour::kYellow}});
  ShowLegend();

  bool finished = false;
  while (!finished && c.DialogState != kit::kAbandon) {
    // The prompt is shown again before every key, F1 and keys that do nothing
    // included.
    ShowNewPrompt();
    k.SetCursorMode(2);
    const int key = kit::ReadKeyCode();
    if (key == kbd::kSpace) {
      // Once all elements are written, Space and Ins do nothing.
      if (writtenCount_ < Total()) AcceptShown();
    } else if (key == kit::Extended(kbd::kEnd)) {
      FinishCorrection();
      finished = c.DialogState == kit::kGoOn;
    } else if (key == kit::Extended(kbd::kIns)) {
      // Reading on only after a successful write keeps the shown element one ahead of the written
      // ones.
      if (writtenCount_ < Total() && TypeNewElement()) ShowNextOld();
    } else if (key == kit::Extended(kbd::kF1)) {
      HelpKeepingState();
    } else if (key == kbd::kEsc) {
      c.DialogState = kit::kAbandon;
    }
  }

  k.SetCursorMode(1);
  // Esc and a refused end do not set finished, so only a confirmed end replaces the file.
  if (finished) {
    prom.Commit(name, true);
  } else {
    prom.Discard();  // the existing file stays as it was
  }
}

}  // namespace transport
