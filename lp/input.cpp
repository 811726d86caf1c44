// Directive 1: primary input of a problem into <name>.isx through prom.isx.
#include <functional>

#include "lp/lp_program.h"
#include "lp/lp_texts.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

namespace {

// Asks for one integer on row 13 until it is accepted; false when abandoned.
bool AskValue(kit::Kit& k, const std::function<void()>& label, int16_t& v, const std::function<bool(int16_t)>& ok) {
  auto& ctx = k.ctx;
  do {
    ctx.StatusRow = 12;
    k.SetColors(14, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    label();
    k.SetFg(13);
    k.ReadInteger(v);
    k.CheckInput();
    if (ctx.DialogState == 0 && !ok(v)) k.FormatError();
  } while (ctx.DialogState == 1);
  return ctx.DialogState == 0;
}

}  // namespace

void LPProgram::PrimaryInputLP() {
  auto& ctx = k.ctx;
  Texts t(k);
  k.ShowBanner();
  k.SetColors(4, 2);
  k.NextStatusLine();
  k.Put(" Исполняется директива 1 - первичный ввод исходных данных");

  std::string base, fileName;
  do {
    ctx.StatusRow = 5;
    k.SetColors(15, 1);
    k.SetCursorMode(1);
    k.NextStatusLine();
    k.Put("   Укажите базовое имя <*> для записи исходных данных в файл \"<*>.ISX\"");
    k.NextStatusLine();
    k.AskEnter();
    k.SetFg(13);
    k.ReadString(base);
    if (ctx.DialogState == 0) {
      fileName = files::Utf8Prefix(base + ".isx", 79);
      k.FilePrompt(fileName, 1);
      if (ctx.DialogState != 0) k.ClearLines(20, 5);
    }
  } while (ctx.DialogState == 1);
  if (ctx.DialogState != 0) return;

  files::TempFile tmp("prom.isx");
  files::TextWriter& out = tmp.Out();
  ctx.StatusRow = 4;
  k.SetBg(0);
  k.NextStatusLine();
  k.SetColors(15, 1);
  k.NextStatusLine();
  k.Put("   Исходные данные вводятся в файл \"");
  k.SetFg(14);
  k.Put(fileName);
  k.SetFg(15);
  k.Put("\".");
  k.SetBg(0);
  k.NextStatusLine();

  auto instruction = [&](std::initializer_list<std::string> parts) {
    ctx.StatusRow = 7;
    k.SetColors(15, 1);
    k.NextStatusLine();
    t.Alternate(parts, 15, 14);
  };
  auto num = [&](long v) { return std::to_string(v); };
  bool ok = true;
  int16_t mm = 0, mb = 0, n = 0, ni = 0;
  if (Suite()) {
    instruction({"   Укажите  количество  ограничений типа \"<=\" (должно быть  ", "Mm>=0", ")"});
    k.NextStatusLine();
    k.AskEnter();
    k.SetBg(0);
    k.NextStatusLine();
    ok = AskValue(
        k, [&] { k.Put("        Mm= "); }, mm, [](int16_t v) { return v >= 0; });
    if (ok) {
      out.WriteLine(num(mm));
      instruction({"   Укажите  количество  ограничений типа \">=\" (должно быть  ", "Mb>=0 при Mm+Mb>0", ")"});
      k.NextStatusLine();
      k.AskEnter();
      ok = AskValue(
          k, [&] { k.Put("          Mb= "); }, mb, [&](int16_t v) { return v >= 0 && mm + v >= 1; });
    }
    if (ok) out.WriteLine(num(mb));
  } else {
    instruction({"   Укажите  количество  ограничений (должно быть  ", "M>0", ") "});
    k.AskEnter();
    k.SetBg(0);
    k.NextStatusLine();
    ok = AskValue(
        k, [&] { k.Put("        M= "); }, mm, [](int16_t v) { return v >= 1; });
    if (ok) out.WriteLine(num(mm));
  }
  const int m = mm + mb;
  if (ok) {
    instruction({"   Укажите общее число переменных (должно быть ", "N>0", ")"});
    k.AskEnter();
    k.SetBg(0);
    k.NextStatusLine();
    ok = AskValue(
        k, [&] { k.Put("        N= "); }, n, [](int16_t v) { return v >= 1; });
    if (ok) out.WriteLine(num(n));
  }
  if (ok) {
    instruction({"   Укажите количество целочисленных переменных (должно быть ", "0<=NI<=N", ")"});
    k.NextStatusLine();
    k.AskEnter();
    ok = AskValue(
        k, [&] { k.Put("       NI= "); }, ni, [&](int16_t v) { return v >= 0 && v <= n; });
    if (ok) out.WriteLine(num(ni));
  }
  if (ok) {
    Mm = mm;
    Mb = mb;
    N = n;
    NI = ni;
    M = static_cast<int16_t>(m);
  }

  // The list of integer variables.
  if (ok && ni > 0) {
    instruction({"   Вводится упорядоченный по возрастанию перечень ", "SI[J]", ",", " J=1..NI", ", номеров"});
    k.NextStatusLine();
    k.Put(" целочисленных переменных.");
    k.NextStatusLine();
    t.Alternate({"   Укажите очередной номер переменной (должно быть ", "0<SI[j]<=N", ",", " SI[j-1]<SI[j]", ")"}, 15,
                14);
    k.NextStatusLine();
    k.AskEnter();
    k.SetBg(0);
    k.NextStatusLine();
    int16_t prev = 0;
    for (int j = 1; j <= ni && ok; ++j) {
      int16_t si = 0;
      ok = AskValue(
          k,
          [&] {
            t.Alternate(
                {"   N=", num(n), ", NI=", num(ni), ", SI[", num(j - 1), "]=", num(prev), ";  SI[", num(j), "]= "}, 14,
                15);
          },
          si, [&](int16_t v) { return v > prev && v <= n; });
      if (ok) {
        out.WriteLine(num(si));
        prev = si;
      }
    }
    if (ok) {
      ctx.StatusRow = 18;
      t.PressEnter("   Ввод перечня SI[1..NI] закончен. ");
      ok = ctx.DialogState != -2;
    }
  }

  // The elements <I,J,A>.
  if (ok) {
    instruction({"   Вводится  в виде  \"троек\"  ", "<I,J,A>  ", "упорядоченный  в  порядке  возрастания"});
    k.NextStatusLine();
    t.Alternate({" номеров столбцов ", "J", " перечень ", "SA[I,J], I=1..M+1, J=0..N, ", "ненулевых элементов А"}, 15,
                14);
    k.NextStatusLine();
    t.Alternate({" матрицы  ограничений,  вектора  правых  частей В  (при ", "J=0", ")  и  коэффициенты"}, 15, 14);
    k.NextStatusLine();
    t.Alternate({" линейной формы С (с обратныым знаком, при ", "I=M+1", ")."}, 15, 14);
    k.NextStatusLine();
    t.Alternate({"   Признак окончания ввода - ", "I\\J\\A = 0 0 0", "."}, 15, 14);
    k.SetBg(0);
    k.NextStatusLine();
    k.SetBg(1);
    k.NextStatusLine();
    t.Alternate({"   Укажите,  разделяя  пробелом,  очередную  ", "r", "-ую  \"тройку\"  ", "<I,J,A>", "  (должно"}, 15,
                14);
    k.NextStatusLine();
    t.Alternate({" быть ", "0<I<=M+1, 0<=J<=N, J[r-1]<J[r]", ") "}, 15, 14);
    k.AskEnter();
    k.SetBg(0);
    k.NextStatusLine();
    int r = 1, prevI = 0, prevJ = -1;
    bool done = false;
    while (!done && ctx.DialogState != -2) {
      ctx.StatusRow = 16;
      k.SetColors(14, 1);
      k.SetCursorMode(1);
      k.NextStatusLine();
      t.Alternate({"   M=", num(m), "  N=", num(n), "  r=", num(r), "  I[", num(r - 1), "]=", num(prevI), "  J[",
                   num(r - 1), "]=", num(prevJ), "   I\\J\\A[", num(r), "]= "},
                  14, 15);
      k.SetFg(13);
      int16_t I = 0, J = 0;
      double A = 0;
      k.ReadTriple(I, J, A);
      k.CheckInput();
      if (ctx.DialogState != 0) continue;
      if (I == 0 && J == 0 && A == 0) {
        done = true;
      } else if (I < 1 || I > m + 1 || J < 0 || J > n || J < prevJ || (J == 0 && A < 0)) {
        k.FormatError();
      } else {
        out.WriteLine(ElementLine(I, J, A));
        prevI = I;
        prevJ = J;
        if (r == 32767) throw CounterOverflow();
        ++r;
      }
    }
    ok = ctx.DialogState != -2;
    if (ok) {
      ctx.StatusRow = 18;
      t.PressEnter("   Исходные данные введены. ");
      ok = ctx.DialogState != -2;
    }
  }

  if (!ok) {
    ctx.DialogState = -2;
    tmp.Discard();
    return;
  }
  tmp.Commit(fileName, ctx.FileExisted == 1);
}

}  // namespace lp
