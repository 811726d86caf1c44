// Directive 1: primary input of a problem into <name>.isx through prom.isx.
#include <array>
#include <functional>
#include <span>
#include <string_view>

#include "lp/lp_program.h"
#include "lp/source_data.h"
#include "platform/keyboard/keyboard.h"

namespace lp {

namespace {

using namespace kit::colour;

// The question of one count: the instruction on row 8 (white, the condition in
// yellow, white), then " и нажмите кл. "Enter": " after it or on the row below,
// then a black row where the layout has one; the value is typed on row 13.
struct CountQuestion {
  // Picks both the limits the answer is checked against and the slot of the typed values it is
  // stored in.
  Kind kind;
  std::array<std::string_view, 3> instruction;
  bool enterBelow;
  bool blankBelow;
  std::string_view label;
};

constexpr CountQuestion kMm{
    .kind = Kind::Mm,
    .instruction = {"   Укажите  количество  ограничений типа \"<=\" (должно быть  ", "Mm>=0", ")"},
    .enterBelow = true,
    .blankBelow = true,
    .label = "        Mm= "};
constexpr CountQuestion kMb{
    .kind = Kind::Mb,
    .instruction = {"   Укажите  количество  ограничений типа \">=\" (должно быть  ", "Mb>=0 при Mm+Mb>0", ")"},
    .enterBelow = true,
    .blankBelow = false,
    .label = "          Mb= "};
// The answer goes into the Mm slot, since this edition has one kind of row; Mb is not asked, and
// the total M is still taken as Mm+Mb.
constexpr CountQuestion kM{.kind = Kind::Mm,  // the standalone edition's equations
                           .instruction = {"   Укажите  количество  ограничений (должно быть  ", "M>0", ") "},
                           .enterBelow = false,
                           .blankBelow = true,
                           .label = "        M= "};
constexpr CountQuestion kN{.kind = Kind::N,
                           .instruction = {"   Укажите общее число переменных (должно быть ", "N>0", ")"},
                           .enterBelow = false,
                           .blankBelow = true,
                           .label = "        N= "};
constexpr CountQuestion kNI{
    .kind = Kind::NI,
    .instruction = {"   Укажите количество целочисленных переменных (должно быть ", "0<=NI<=N", ")"},
    .enterBelow = true,
    .blankBelow = false,
    .label = "       NI= "};
// The order is that of the questions and also of the lines in the source-data file, so it must
// match SourceLines: Mm, Mb, N, NI. It also lets a condition name earlier answers, as Mm+Mb>0 and
// NI<=N do.
constexpr CountQuestion kSuiteCounts[] = {kMm, kMb, kN, kNI};
// No Mb line here, just as SourceLines leaves it out for this edition.
constexpr CountQuestion kPlanikaCounts[] = {kM, kN, kNI};

// The instruction lines start on row 8, white on blue, the pieces in white and
// yellow in turn.
void Instruction(kit::Kit& k, std::initializer_list<std::string_view> parts) {
  // One less than the row wanted: NextStatusLine steps down before anything is written, so 7 gives
  // row 8. The other StatusRow settings here work the same way.
  k.ctx.StatusRow = 7;
  k.SetColors(kPrompt);
  k.NextStatusLine();
  k.Alternate(parts, kWhite, kYellow);
}

// A whole number in lo..hi typed on row 13 after `label` (yellow on blue); false
// when abandoned.
bool AskValue(kit::Kit& k, const std::function<void()>& label, int16_t& v, Limits limits) {
  return k.AskInteger(v, {.ask =
                              [&] {
                                k.ctx.StatusRow = 12;
                                k.SetColors(kYellow, kBlue);
                                k.SetCursorMode(1);
                                k.NextStatusLine();
                                label();
                              },
                          .lo = limits.lo,
                          .hi = limits.hi});
}

// On row 19, yellow on red: lead and " Нажмите кл. "Enter"." with Enter blinking
// white; waits for Enter or Esc, then clears the row. False on Esc.
bool ConfirmStep(kit::Kit& k, std::string_view lead) {
  k.ctx.StatusRow = 18;
  k.SetColors(kError);
  k.NextStatusLine();
  k.Say({{lead, kYellow}, {" Нажмите кл. \"", kYellow}, {"Enter", kWhite + kBlink}, {"\".", kYellow}});
  k.SetCursorMode(2);
  // Enter leaves DialogState as it was, so the result is right only when the dialog was not
  // already abandoned; both callers check that first.
  if (k.WaitKeys({kbd::kEnter, kbd::kEsc}) == kbd::kEsc) k.ctx.DialogState = kit::kAbandon;
  k.ClearLines(19, 1);
  return k.ctx.DialogState != kit::kAbandon;
}

}  // namespace

// Each accepted answer is written at once to a temporary file, while the typed values serve to
// check the answers that follow. The problem's file is made only by the Commit at the end; giving
// up at any question leads to Discard.
void LPProgram::PrimaryInputLP() {
  auto& ctx = k.ctx;
  std::string fileName;
  if (!k.AskPrimaryInputName(fileName, 79)) return;

  files::TempFile tmp(kit::kWorkingInput);
  files::TextWriter& out = tmp.Out();
  ctx.StatusRow = 4;
  k.SetBg(kBlack);
  k.NextStatusLine();
  k.SetColors(kPrompt);
  k.NextStatusLine();
  k.Say({{"   Исходные данные вводятся в файл \"", kWhite}, {fileName, kYellow}, {"\".", kWhite}});
  k.SetBg(kBlack);
  k.NextStatusLine();

  // The counts, each checked against those before it.
  Slots typed;
  bool ok = true;
  // The first array is turned into a span explicitly because the two arrays differ in length (4
  // and 3) and would otherwise have no common type.
  for (const CountQuestion& q : Suite() ? std::span<const CountQuestion>(kSuiteCounts) : kPlanikaCounts) {
    Instruction(k, {q.instruction[0], q.instruction[1], q.instruction[2]});
    if (q.enterBelow) k.NextStatusLine();
    k.AskEnter();
    if (q.blankBelow) {
      k.SetBg(kBlack);
      k.NextStatusLine();
    }
    int16_t v = 0;
    // The limits are worked out anew for each question from the answers so far: with N=5 typed, NI
    // may be 0 to 5.
    ok = AskValue(
        k, [&] { k.Put(q.label); }, v, LimitsOf(q.kind, ed, typed));
    if (!ok) break;
    typed.Value(q.kind) = v;
    out.WriteLine(files::Int(v));
  }
  const int16_t n = typed.N, ni = typed.NI;
  const int m = typed.Mm + typed.Mb;
  // The program's own counts change only once all the questions on counts are answered; giving up
  // during them leaves the old values. Giving up later, in the list or the elements, does not
  // restore them.
  if (ok) {
    Mm = typed.Mm;
    Mb = typed.Mb;
    N = n;
    NI = ni;
    M = static_cast<int16_t>(m);
  }

  // The list of integer variables.
  if (ok && ni > 0) {
    Instruction(k, {"   Вводится упорядоченный по возрастанию перечень ", "SI[J]", ",", " J=1..NI", ", номеров"});
    k.NextStatusLine();
    k.Put(" целочисленных переменных.");
    k.NextStatusLine();
    k.Alternate({"   Укажите очередной номер переменной (должно быть ", "0<SI[j]<=N", ",", " SI[j-1]<SI[j]", ")"},
                kWhite, kYellow);
    k.NextStatusLine();
    k.AskEnter();
    k.SetBg(kBlack);
    k.NextStatusLine();
    // With N=5 and SI[1]=2 accepted, the next number must lie in 3..5, as typed.SI holds the last
    // one taken. Abandoning a question clears ok and ends the loop.
    for (int j = 1; j <= ni && ok; ++j) {
      const auto label = [&] {
        k.Alternate({"   N=", files::Int(n), ", NI=", files::Int(ni), ", SI[", files::Int(j - 1),
                     "]=", files::Int(typed.SI), ";  SI[", files::Int(j), "]= "},
                    kYellow, kWhite);
      };
      int16_t si = 0;
      ok = AskValue(k, label, si, LimitsOf(Kind::SI, ed, typed));
      if (ok) {
        out.WriteLine(files::Int(si));
        typed.SI = si;
      }
    }
    // The confirmation is asked only for a complete list; after an abandoned one the short circuit
    // skips it.
    ok = ok && ConfirmStep(k, "   Ввод перечня SI[1..NI] закончен. ");
  }

  // The elements <I,J,A>.
  if (ok) {
    Instruction(k, {"   Вводится  в виде  \"троек\"  ", "<I,J,A>  ", "упорядоченный  в  порядке  возрастания"});
    k.NextStatusLine();
    k.Alternate({" номеров столбцов ", "J", " перечень ", "SA[I,J], I=1..M+1, J=0..N, ", "ненулевых элементов А"},
                kWhite, kYellow);
    k.NextStatusLine();
    k.Alternate({" матрицы  ограничений,  вектора  правых  частей В  (при ", "J=0", ")  и  коэффициенты"}, kWhite,
                kYellow);
    k.NextStatusLine();
    k.Alternate({" линейной формы С (с обратныым знаком, при ", "I=M+1", ")."}, kWhite, kYellow);
    k.NextStatusLine();
    k.Alternate({"   Признак окончания ввода - ", "I\\J\\A = 0 0 0", "."}, kWhite, kYellow);
    k.SetBg(kBlack);
    k.NextStatusLine();
    k.SetBg(kBlue);
    k.NextStatusLine();
    k.Alternate({"   Укажите,  разделяя  пробелом,  очередную  ", "r", "-ую  \"тройку\"  ", "<I,J,A>", "  (должно"},
                kWhite, kYellow);
    k.NextStatusLine();
    k.Alternate({" быть ", "0<I<=M+1, 0<=J<=N, J[r-1]<J[r]", ") "}, kWhite, kYellow);
    k.AskEnter();
    k.SetBg(kBlack);
    k.NextStatusLine();
    int r = 1;
    bool done = false;
    // Ends on the end mark or on abandoning; a rejected triple only brings the same question back.
    while (!done && ctx.DialogState != kit::kAbandon) {
      ctx.StatusRow = 16;
      k.SetColors(kYellow, kBlue);
      k.SetCursorMode(1);
      k.NextStatusLine();
      k.Alternate({"   M=", files::Int(m), "  N=", files::Int(n), "  r=", files::Int(r), "  I[", files::Int(r - 1),
                   "]=", files::Int(typed.I), "  J[", files::Int(r - 1), "]=", files::Int(typed.J), "   I\\J\\A[",
                   files::Int(r), "]= "},
                  kYellow, kWhite);
      k.SetFg(kKeyName);
      int16_t I = 0, J = 0;
      double A = 0;
      k.ReadTriple(I, J, A);
      k.CheckInput();
      // Input that did not pass goes back to the loop condition, which either asks again with the
      // same r or stops when the dialog was abandoned.
      if (ctx.DialogState != kit::kGoOn) continue;
      // Tested before TripleFits, because 0 0 0 has I=0 and would break the rule 0<I. The mark is
      // not written: the source-data file is read to its end and needs none.
      if (IsEndMark(I, J, A)) {
        done = true;
      } else if (!TripleFits(I, J, A, typed)) {
        k.FormatError();
      } else {
        out.WriteLine(ElementLine(I, J, A));
        // The next triple is checked against this one and the prompt shows it as number r-1, so
        // both change only after a triple is accepted.
        typed.I = I;
        typed.J = J;
        // r is an int, so the 16-bit limit is kept by hand: the 32767th triple is still written,
        // then the exception ends the input before r can become 32768.
        if (r == 32767) throw CounterOverflow();
        ++r;
      }
    }
    ok = ctx.DialogState != kit::kAbandon && ConfirmStep(k, "   Исходные данные введены. ");
  }

  // Every abandoned step arrives here. DialogState is set again so that the caller sees the input
  // as abandoned whichever step stopped it.
  if (!ok) {
    ctx.DialogState = kit::kAbandon;
    tmp.Discard();
    return;
  }
  tmp.Commit(fileName, ctx.FileExisted == 1);
}

}  // namespace lp
