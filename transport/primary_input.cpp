// Directive 1: primary input of a task, value by value, into prom.isx, which takes
// the task's name when the whole task has been typed.
#include "platform/console/console.h"
#include "platform/keyboard/keyboard.h"
#include "transport/transport_program.h"

namespace transport {

namespace {
std::string Num(long n) { return files::Int(n); }
}  // namespace

bool TransportProgram::AskCount(int16_t& value, const char* label) {
  auto& k = kit_;
  auto& c = k.ctx;
  do {
    k.SetCursorMode(1);
    c.StatusRow = 9;
    k.SetColors(14, 1);
    k.NextStatusLine();
    k.Put(label);
    k.SetFg(13);
    k.ReadInteger(value);
    k.CheckInput();
    if (c.DialogState == 0 && value < 1) k.FormatError();
    if (c.DialogState != 0) k.ClearLines(22, 3);
  } while (c.DialogState == 1);
  return c.DialogState == 0;
}

// Rows 8 to 15 of the resources (or demands), the components one by one, and the
// closing prompt. True when all were typed and the prompt answered with Enter.
bool TransportProgram::AskVector(files::TextWriter& out, bool resources) {
  auto& k = kit_;
  auto& c = k.ctx;
  const int16_t count = resources ? M : N;
  c.StatusRow = 7;
  k.SetColors(15, 1);
  k.NextStatusLine();
  k.Put(resources ? "   Вводятся в порядке возрастания номеров источников целочисленные значения "
                  : "   Вводятся в порядке возрастания номеров потребителей целочисленные значения");
  k.NextStatusLine();
  k.Put(resources ? "компонент вектора ресурсов  A[i], i=1..M." : "компонент вектора потребностей  B[j], j=1..N.");
  k.SetBg(0);
  k.NextStatusLine();
  k.SetBg(1);
  k.NextStatusLine();
  k.Put(resources ? "   Укажите значение очередной (i-ой) компоненты вектора ресурсов. "
                  : "   Укажите значение очередной (j-ой) компоненты вектора потребностей. ");
  k.NextStatusLine();
  k.Put("   Должно быть  ");
  k.SetFg(14);
  k.Put(resources ? "A[i] > 0 ." : "B[j] > 0 .");
  k.SetFg(15);
  k.NextStatusLine();
  k.Put("   Закончив набор компоненты, нажмите кл. \"");
  k.SetFg(13);
  k.Put("Enter");
  k.SetFg(15);
  k.Put("\":");
  k.SetBg(0);
  k.NextStatusLine();
  k.SetBg(1);

  int i = 1;
  while (c.DialogState != -2 && i <= count) {
    c.StatusRow = 14;
    k.SetColors(14, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put(resources ? "        M= " : "        N= ");
    k.SetFg(15);
    k.Put(Num(count));
    k.SetFg(14);
    k.Put(resources ? ",  A[" : ",  B[");
    k.SetFg(15);
    k.Put(Num(i));
    k.SetFg(14);
    k.Put("]= ");
    k.SetFg(13);
    int16_t value = 0;
    k.ReadInteger(value);
    k.CheckInput();
    if (c.DialogState == 0) {
      if (value > 0) {
        out.WriteLine(Num(value));
        ++i;
      } else {
        k.FormatError();
      }
    }
    if (c.DialogState != 0) k.ClearLines(22, 3);
  }
  if (c.DialogState == -2) return false;
  c.StatusRow = 16;
  k.SetColors(14, 4);
  k.NextStatusLine();
  k.Put(resources ? " Ввод вектора ресурсов A[i], i=1..M, закончен.  Нажмите кл. \""
                  : " Ввод вектора потребностей B[j], j=1..N, закончен.  Нажмите кл. \"");
  k.SetFg(31);
  k.Put("Enter");
  k.SetFg(14);
  k.Put("\".");
  WaitEnter();
  k.SetCursorMode(1);
  k.ClearLines(17, 1);
  return c.DialogState == 0;
}

void TransportProgram::PrimaryInput() {
  auto& k = kit_;
  auto& c = k.ctx;
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.PutLn(" Исполняется директива 1 - первичный ввод исходных данных");

  std::string base, name;
  do {
    c.StatusRow = 5;
    k.SetColors(15, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.PutLn("   Укажите базовое имя <*> для записи исходных данных в файл \"<*>.ISX\"");
    k.NextStatusLine();
    k.AskEnter();
    k.SetFg(13);
    k.ReadString(base);
    if (c.DialogState == 0) {
      name = files::Utf8Prefix(base + ".isx", 79);
      if (files::SameName(name, "prom.isx")) {
        // The input is written into prom.isx itself before it takes its name.
        k.ReportFailure("Имя \"prom\" занято временным файлом программы.");
        return;
      }
      k.FilePrompt(name, 1);
      if (c.DialogState != 0) k.ClearLines(20, 5);
    }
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
  k.PutLn("\".");

  // Number of sources, rows 7 to 10.
  k.SetBg(0);
  k.NextStatusLine();
  k.SetBg(1);
  k.NextStatusLine();
  k.Put("   Укажите количество источников (должно быть ");
  k.SetFg(14);
  k.Put("M>0");
  k.SetFg(15);
  k.Put(") ");
  k.AskEnter();
  crt::WriteLn();
  k.SetBg(0);
  k.NextStatusLine();
  k.SetBg(1);
  if (AskCount(M, "        M= ")) out.WriteLine(Num(M));

  if (c.DialogState == 0) {
    c.StatusRow = 7;
    k.SetColors(15, 1);
    k.NextStatusLine();
    k.Put("   Укажите количество потребителей (должно быть ");
    k.SetFg(14);
    k.Put("N>0");
    k.SetFg(15);
    k.Put(") ");
    k.AskEnter();
    crt::WriteLn();
    k.SetBg(0);
    k.NextStatusLine();
    k.SetBg(1);
    if (AskCount(N, "        N= ")) out.WriteLine(Num(N));
  }
  if (c.DialogState == 0) AskVector(out, true);
  if (c.DialogState == 0) AskVector(out, false);

  if (c.DialogState == 0) {
    c.StatusRow = 7;
    k.SetColors(15, 1);
    static const char* const kLines[] = {
        "   Вводятся в порядке возрастания номеров источников i=1..M и номеров",
        " потребителей j=1..N элементы матрицы CT[i,j]. Каждый элемент - это либо",
        " стоимость перевозки единицы ресурса, либо время перевозки всей партии",
        " ресурса из i-го источника j-ому потребителю.",
        " Должно быть CT[i,j]>=0.",
    };
    for (const char* line : kLines) {
      k.NextStatusLine();
      k.PutLn(line);
    }
    k.SetBg(0);
    k.NextStatusLine();
    k.SetBg(1);
    int i = 1, j = 1;
    do {
      c.StatusRow = 13;
      k.SetColors(15, 1);
      k.NextStatusLine();
      k.SetCursorMode(1);
      k.Put("   Укажите значение очередного элемента CT[i,j] ");
      k.AskEnter();
      crt::WriteLn();
      k.SetBg(0);
      k.NextStatusLine();
      k.SetColors(14, 1);
      k.NextStatusLine();
      k.Put("     CT[");
      k.SetFg(13);
      k.Put(Num(i));
      k.SetFg(14);
      k.Put(",");
      k.SetFg(13);
      k.Put(Num(j));
      k.SetFg(14);
      k.Put("]= ");
      k.SetFg(13);
      double value = 0;
      k.ReadReal(value);
      k.CheckInput();
      if (c.DialogState == 0) {
        if (value < 0) {
          k.FormatError();
        } else {
          if (++j > N) j = 1, ++i;
          out.WriteLine(files::Exp17(value));
        }
      }
      if (c.DialogState != 0) k.ClearLines(22, 3);
    } while (c.DialogState != -2 && !(i > M && c.DialogState == 0));
    if (c.DialogState == 0) {
      c.StatusRow = 18;
      k.SetColors(14, 4);
      k.NextStatusLine();
      k.Put("   Исходные данные введены.  Нажмите кл. \"");
      k.SetFg(31);
      k.Put("Enter");
      k.SetFg(14);
      k.Put("\".");
      WaitEnter();
      k.ClearLines(19, 1);
    }
  }

  if (c.DialogState == -2) {
    prom.Discard();  // the target, if it existed, stays as it was
  } else {
    prom.Commit(name, c.FileExisted == 1);
  }
}

}  // namespace transport
