// Directive 2: control and correction of a task file element by element into the
// temporary file prom, which replaces the file when the walk ends with confirmation.
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/transport_program.h"

namespace transport {

namespace {
std::string Num(long n) { return files::Int(n); }
constexpr int kKeyY = 'Y', kKeyy = 'y', kKeyN = 'N', kKeyn = 'n';
}  // namespace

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
    const long k = r - M - N - 2;
    e.kind = Kind::CT;
    e.i = static_cast<int>((k + N - 1) / N);
    e.j = static_cast<int>(k - static_cast<long>(e.i - 1) * N);
  }
  return e;
}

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

// The display form of an A, B or CT element on the current status line.
void TransportProgram::ShowForm(const Element& e, double value, bool lastWritten) {
  auto& k = kit_;
  k.SetColors(14, 1);
  auto number = [&](const std::string& text) {
    k.SetFg(13);
    k.Put(text);
    k.SetFg(14);
  };
  switch (e.kind) {
    case Kind::A:
      k.Put("        M=");
      number(Num(M));
      k.Put(";  A[");
      number(Num(e.i));
      k.Put("]= ");
      number(Num(static_cast<long>(value)));
      k.Put(" - количество ресурса в i-ом источнике.");
      break;
    case Kind::B:
      k.Put("        N=");
      number(Num(N));
      k.Put(";  B[");
      number(Num(e.i));
      k.Put(lastWritten ? "]= " : "]=");
      number(Num(static_cast<long>(value)));
      k.Put(" - потребность в ресурсе j-ого потребителя.");
      break;
    case Kind::CT:
      k.Put("  M=");
      number(Num(M));
      k.Put(", N=");
      number(Num(N));
      k.Put("; CT[");
      number(Num(e.i));
      k.Put(",");
      number(Num(e.j));
      k.Put("]=");
      number(files::Exp17(value));
      k.Put(" - параметр перевозки из <I> в <J>.");
      break;
    default:
      break;
  }
}

void TransportProgram::ShowNextOld() {
  auto& k = kit_;
  k.ctx.StatusRow = 6;
  if (src_->AtEnd()) {
    k.SetColors(14, 4);
    k.NextStatusLine();
    k.Put("   Из существующего файла считаны все элементы.");
    sourceDone_ = true;
  } else {
    ++readCount_;
    k.SetColors(14, 1);
    const Element e = ElementAt(readCount_);
    if (e.kind == Kind::CT || e.kind == Kind::None) {
      current_ = src_->ReadReal();
    } else {
      current_ = src_->ReadInt();
    }
    if (e.kind == Kind::M) {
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
  k.SetColors(14, 1);
  ++writtenCount_;
  const Element e = ElementAt(writtenCount_);
  if (e.kind == Kind::CT || e.kind == Kind::None) {
    out_->WriteLine(files::Exp17(value));
  } else {
    out_->WriteLine(Num(static_cast<long>(value)));
  }
  if (e.kind == Kind::A || e.kind == Kind::B || e.kind == Kind::CT) {
    k.NextStatusLine();
    ShowForm(e, value, true);
  }
  if (writtenCount_ == Total()) {
    k.ctx.StatusRow = 9;
    k.SetColors(14, 4);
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
  k.SetBg(0);
  k.NextStatusLine();
  k.SetColors(14, 1);
  k.NextStatusLine();
  if (writtenCount_ >= 2) {
    const Element e = ElementAt(writtenCount_ + 1);
    auto number = [&](long n) {
      k.SetFg(13);
      k.Put(Num(n));
      k.SetFg(14);
    };
    k.Put("        ");
    if (e.kind == Kind::A) {
      k.Put("A_нов[");
      number(e.i);
      k.Put("]=");
    } else if (e.kind == Kind::B) {
      k.Put("B_нов[");
      number(e.i);
      k.Put("]=");
    } else {
      k.Put("CT_нов[");
      number(e.i);
      k.Put(",");
      number(e.j);
      k.Put("]=");
    }
  }
  promptX_ = crt::WhereX();
  promptY_ = crt::WhereY();
}

void TransportProgram::ShowLegend() {
  auto& k = kit_;
  k.ctx.StatusRow = 10;
  k.SetColors(15, 1);
  auto key = [&](const char* name) {
    k.SetFg(13);
    k.Put(name);
    k.SetFg(15);
  };
  k.NextStatusLine();
  k.Put("   Возможные операции:");
  k.NextStatusLine();
  k.Put("   1). Записать r-ый элемент в формируемый файл и вызвать на контроль");
  k.NextStatusLine();
  k.Put(" (r+1)-ый  элемент, для чего нажать кл. \"");
  key("Пробел");
  k.Put("\".");
  k.NextStatusLine();
  k.Put("   2). Закончить контроль и коррекцию,  для чего нажать кл. \"");
  key("End");
  k.Put("\".");
  k.NextStatusLine();
  k.Put("   3). Для записи в формируемый файл нового значения  q-ого  элемента ");
  k.NextStatusLine();
  k.Put(" нажать кл. \"");
  key("Ins");
  k.Put("\", набрать значение элемента и нажать кл. \"");
  key("Enter");
  k.Put("\".");
}

void TransportProgram::AcceptShown() {
  auto& k = kit_;
  auto& c = k.ctx;
  c.DialogState = 0;
  const double value = current_;
  const bool broken = !sourceDone_ && !Valid(writtenCount_ + 1, value);
  if (sourceDone_ || broken) {
    c.DialogState = 1;
    k.SetColors(14, 4);
    c.StatusRow = 21;
    k.NextStatusLine();
    k.PutLn(broken ? "   Запись r-го элемента в формируемый файл недопустима."
                   : "   Последний элемент существующего файла уже записан в формируемый файл.");
    k.SetBg(4);
    k.NextStatusLine();
    k.Put("   Исполнение операции через кл. \"");
    k.SetFg(31);
    k.Put("Пробел");
    k.SetFg(14);
    k.PutLn("\" невозможно.");
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.Put("   Нажмите кл. \"");
    k.SetFg(29);
    k.Put("Enter");
    k.SetFg(15);
    k.Put("\".");
    WaitEnter();
    k.SetCursorMode(1);
    k.ClearLines(22, 3);
  } else {
    WriteNewElement(value);
  }
  if (!broken) {
    ShowNextOld();
    ShowNewPrompt();
  }
}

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
    k.SetColors(14, 1);
    k.NextStatusLine();
    k.SetCursorMode(1);
    k.Put("   Наберите новое значение и нажмите кл. \"");
    k.SetFg(13);
    k.Put("Enter");
    k.SetFg(14);
    k.PutLn("\".");
    crt::GotoXY(x, y);
    k.SetFg(13);
    if (kind == Kind::CT || kind == Kind::None) {
      k.ReadReal(value);
    } else {
      int16_t n = 0;
      k.ReadInteger(n);
      value = n;
    }
    if (c.DialogState == -2) {
      c.DialogState = -3;
    } else {
      k.CheckInput();
      if (c.DialogState == -2) c.DialogState = -3;  // Esc cancels the operation only
    }
  } while (c.DialogState == 1);
  k.ClearLines(23, 1);
  k.SetCursorMode(2);
  if (c.DialogState != 0) return false;
  if (Valid(q, value)) {
    WriteNewElement(value);
    ShowNewPrompt();
    return true;
  }
  c.DialogState = 1;
  k.SetColors(14, 4);
  c.StatusRow = 21;
  k.NextStatusLine();
  k.PutLn("   Запись нового элемента в формируемый файл недопустима.");
  k.NextStatusLine();
  k.Put(" Указанная операция через кл. \"");
  k.SetFg(31);
  k.Put("Ins");
  k.SetFg(14);
  k.PutLn("\" исполняться не будет.");
  k.SetColors(15, 1);
  k.NextStatusLine();
  k.Put("   Нажмите кл. \"");
  k.SetFg(29);
  k.Put("Enter");
  k.SetFg(15);
  k.Put("\".");
  WaitEnter();
  k.SetCursorMode(1);
  k.ClearLines(22, 3);
  return false;
}

void TransportProgram::FinishCorrection() {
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
  const int key = k.WaitKeys({kKeyY, kKeyy, kKeyN, kKeyn, kbd::kEsc});
  c.DialogState = key == kbd::kEsc ? -2 : (key == kKeyN || key == kKeyn) ? 1 : 0;
  k.SetCursorMode(1);
  k.ClearLines(22, 3);
  if (c.DialogState != 0) return;
  // The current element is written as it stands, then the rest of the existing
  // file line by line, without any check.
  if (writtenCount_ < Total() && !sourceDone_ && readCount_ > writtenCount_) {
    const Element e = ElementAt(writtenCount_ + 1);
    ++writtenCount_;
    out_->WriteLine(e.kind == Kind::CT || e.kind == Kind::None ? files::Exp17(current_)
                                                               : Num(static_cast<long>(current_)));
  }
  for (const auto& line : src_->RestLines()) out_->WriteLine(line);
  while (kbd::KeyPressed()) kbd::ReadKey();
}

void TransportProgram::Correct() {
  auto& k = kit_;
  auto& c = k.ctx;
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.PutLn(" Исполняется директива 2 - контроль и коррекция исходных данных");

  std::string base, name;
  AskTaskFile("      Укажите базовое имя  <*>  для вызова, контроля и коррекции исходных,",
              " записанных в файл \"<*>.ISX\", ", base, name);
  if (c.DialogState != 0) return;

  ElementReader src(name);
  files::TempFile prom("prom");
  src_ = &src;
  out_ = &prom.Out();
  readCount_ = writtenCount_ = 0;
  sourceDone_ = false;
  current_ = 0;
  M = N = 0;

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
  k.PutLn("   В формируемый файл \"<*>.ISX\" последним записан элемент:");

  ShowNextOld();
  AcceptShown();
  AcceptShown();
  c.StatusRow = 8;
  k.SetColors(14, 1);
  k.NextStatusLine();
  k.Put("   В формируемый файл записаны значения ");
  k.SetFg(15);
  k.Put("M=");
  k.SetFg(13);
  k.Put(Num(M));
  k.SetFg(14);
  k.Put(" и ");
  k.SetFg(15);
  k.Put("N=");
  k.SetFg(13);
  k.Put(Num(N));
  k.SetFg(14);
  k.Put(".");
  ShowLegend();

  bool finished = false;
  while (!finished && c.DialogState != -2) {
    ShowNewPrompt();
    k.SetCursorMode(2);
    int key = kbd::ReadKey();
    if (key == 0) key = 0x100 + kbd::ReadKey();
    if (key == kbd::kSpace) {
      if (writtenCount_ < Total()) AcceptShown();
    } else if (key == 0x100 + kbd::kEnd) {
      FinishCorrection();
      finished = c.DialogState == 0;
    } else if (key == 0x100 + kbd::kIns) {
      if (writtenCount_ < Total() && TypeNewElement()) ShowNextOld();
    } else if (key == 0x100 + kbd::kF1) {
      HelpKeepingState();
    } else if (key == kbd::kEsc) {
      c.DialogState = -2;
    }
  }

  k.SetCursorMode(1);
  src_ = nullptr;
  out_ = nullptr;
  if (c.DialogState != 0) {
    prom.Discard();  // the existing file stays as it was
  } else {
    prom.Commit(name, true);
  }
}

}  // namespace transport
