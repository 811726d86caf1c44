// Directive 1: primary input of a task, value by value, into prom.isx, which takes
// the task's name when the whole task has been typed.
#include <limits>

#include "platform/console/console.h"
#include "transport/element_reader.h"
#include "transport/transport_program.h"

namespace transport {

namespace colour = kit::colour;

namespace {

// Upper bound for the questions whose answer lands in an int16_t: the limits are passed as long,
// so without it 40000 could be accepted and not fit.
constexpr long kMaxInt16 = std::numeric_limits<int16_t>::max();

// A status line blanked in black between the blue ones.
void BlackRow(kit::Kit& k) {
  // The background is blue again on return, so a caller goes on writing without setting it; the
  // text colour is not touched.
  k.SetBg(colour::kBlack);
  k.NextStatusLine();
  k.SetBg(colour::kBlue);
}

}  // namespace

// Rows 7 to 10: the number of sources or consumers, above 0.
bool TransportProgram::AskCount(files::TextWriter& out, int16_t& value, std::string_view whose,
                                std::string_view letter) {
  // The answer goes both into the member behind value and onto its own line of the file; on false
  // nothing is written. Only int16_t bounds it here: 25 sources can be typed and stored, and
  // Oversizes refuses them against kMaxM when the task is solved.
  auto& k = kit_;
  auto& c = k.ctx;
  const std::string label = "        " + std::string(letter) + "= ";
  // StatusRow holds the row before the one to be written, since NextStatusLine moves on first: 6
  // here puts the black row at 7.
  c.StatusRow = 6;
  k.SetColors(colour::kPrompt);
  BlackRow(k);
  k.NextStatusLine();
  k.Say({{"   Укажите количество " + std::string(whose) + " (должно быть ", colour::kWhite},
         {std::string(letter) + ">0", colour::kYellow},
         {") ", colour::kWhite}});
  k.AskEnter();
  crt::WriteLn();
  BlackRow(k);
  // The question sets its own row and colours, so calling it again draws it over itself.
  const auto ask = [&] {
    k.SetCursorMode(1);
    c.StatusRow = 9;
    k.SetColors(colour::kYellow, colour::kBlue);
    k.NextStatusLine();
    k.Put(label);
  };
  if (!k.AskInteger(value, Question<long>(ask, 1, kMaxInt16))) return false;
  out.WriteLine(IntegerElement(value));
  return true;
}

// Rows 8 to 15 of the resources (or demands), the components one by one, and the
// closing prompt.
bool TransportProgram::AskVector(files::TextWriter& out, bool resources) {
  // M and N must already be answered, as they give the number of components. The components are
  // not kept in the program: they go only into the file, and the solve reads them back from there.
  auto& k = kit_;
  auto& c = k.ctx;
  const int16_t count = resources ? M : N;
  c.StatusRow = 7;
  k.SetColors(colour::kPrompt);
  k.NextStatusLine();
  k.Put(resources ? "   Вводятся в порядке возрастания номеров источников целочисленные значения "
                  : "   Вводятся в порядке возрастания номеров потребителей целочисленные значения");
  k.NextStatusLine();
  k.Put(resources ? "компонент вектора ресурсов  A[i], i=1..M." : "компонент вектора потребностей  B[j], j=1..N.");
  BlackRow(k);
  k.NextStatusLine();
  k.Put(resources ? "   Укажите значение очередной (i-ой) компоненты вектора ресурсов. "
                  : "   Укажите значение очередной (j-ой) компоненты вектора потребностей. ");
  k.NextStatusLine();
  k.Say({{"   Должно быть  ", colour::kWhite}, {resources ? "A[i] > 0 ." : "B[j] > 0 .", colour::kYellow}});
  k.SetFg(colour::kWhite);
  k.NextStatusLine();
  k.Alternate({"   Закончив набор компоненты, нажмите кл. \"", "Enter", "\":"}, colour::kWhite, colour::kKeyName);
  BlackRow(k);

  for (int i = 1; i <= count; ++i) {
    // For the third of five sources this shows "M= 5,  A[3]= ", so the user sees how many are
    // still to come.
    const auto ask = [&] {
      c.StatusRow = 14;
      k.SetColors(colour::kYellow, colour::kBlue);
      k.SetCursorMode(1);
      k.NextStatusLine();
      k.Alternate({resources ? "        M= " : "        N= ", files::Int(count), resources ? ",  A[" : ",  B[",
                   files::Int(i), "]= "},
                  colour::kYellow, colour::kWhite);
    };
    int16_t value = 0;
    // Leaves the file with part of a vector; PrimaryInput then discards it whole.
    if (!k.AskInteger(value, Question<long>(ask, 1, kMaxInt16))) return false;
    out.WriteLine(IntegerElement(value));
  }
  c.StatusRow = 16;
  k.SetColors(colour::kError);
  k.NextStatusLine();
  k.Alternate({resources ? " Ввод вектора ресурсов A[i], i=1..M, закончен.  Нажмите кл. \""
                         : " Ввод вектора потребностей B[j], j=1..N, закончен.  Нажмите кл. \"",
               "Enter", "\"."},
              colour::kYellow, kBlinkWhite);
  WaitEnter();
  k.SetCursorMode(1);
  k.ClearLines(17, 1);
  // The components are all written by now, but a dialog that is no longer at kGoOn after the
  // closing prompt still fails the step and drops the file.
  return c.DialogState == kit::kGoOn;
}

// Rows 8 to 16: the matrix CT in row order, each element at least 0, and the
// closing prompt.
bool TransportProgram::AskMatrix(files::TextWriter& out) {
  // Needs M and N answered, and writes the elements in the order in which ReadTask reads them:
  // with M=2 and N=3, CT[2,1] is the fourth line of the matrix.
  auto& k = kit_;
  auto& c = k.ctx;
  c.StatusRow = 7;
  k.SetColors(colour::kPrompt);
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
  BlackRow(k);
  for (int i = 1; i <= M; ++i) {
    for (int j = 1; j <= N; ++j) {
      // Redraws rows 14 to 16 for each element, below the explanation, which is drawn once.
      const auto ask = [&] {
        c.StatusRow = 13;
        k.SetColors(colour::kPrompt);
        k.NextStatusLine();
        k.SetCursorMode(1);
        k.Put("   Укажите значение очередного элемента CT[i,j] ");
        k.AskEnter();
        crt::WriteLn();
        k.SetBg(colour::kBlack);
        k.NextStatusLine();
        k.SetColors(colour::kYellow, colour::kBlue);
        k.NextStatusLine();
        k.Alternate({"     CT[", files::Int(i), ",", files::Int(j), "]= "}, colour::kYellow, colour::kKeyName);
      };
      double value = 0;
      // Zero is accepted, unlike in the vectors, and infinity as the upper limit sets no ceiling
      // on a cost or a time.
      if (!k.AskReal(value, Question<double>(ask, 0, std::numeric_limits<double>::infinity()))) return false;
      out.WriteLine(RealElement(value));
    }
  }
  c.StatusRow = 18;
  k.SetColors(colour::kError);
  k.NextStatusLine();
  k.Alternate({"   Исходные данные введены.  Нажмите кл. \"", "Enter", "\"."}, colour::kYellow, kBlinkWhite);
  WaitEnter();
  k.ClearLines(19, 1);
  return c.DialogState == kit::kGoOn;
}

// The members M and N change as soon as they are answered, so giving up later discards the file
// but does not bring back their earlier values.
void TransportProgram::PrimaryInput() {
  auto& k = kit_;
  auto& c = k.ctx;
  std::string name;
  if (!k.AskPrimaryInputName(name, 79)) return;

  // Opened only once a name has been given, so declining the name leaves no temporary file. The
  // writer out belongs to prom and is used only before Commit or Discard.
  files::TempFile prom(kit::kWorkingInput);
  auto& out = prom.Out();
  k.AnnounceInputFile(name);
  crt::WriteLn();

  // The order of the calls is the file format: M, N, A, B, CT, as SolveTaskFile and ReadTask
  // expect them. The first false stops the chain, so no later question is asked.
  const bool typed = AskCount(out, M, "источников", "M") && AskCount(out, N, "потребителей", "N") &&
                     AskVector(out, true) && AskVector(out, false) && AskMatrix(out);
  if (typed) {
    prom.Commit(name, c.FileExisted == 1);
  } else {
    prom.Discard();  // the target, if it existed, stays as it was
  }
}

}  // namespace transport
