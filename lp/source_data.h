// The source-data file's elements as the dialogue of directives 1 and 2 sees
// them: their kinds in the order of the file, the values met so far, the limits
// a new value must keep, and the element line.
#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>

#include "lp/lp_solve.h"
#include "platform/files/files.h"

namespace lp {

// A counter of elements went past the 16-bit range.
struct CounterOverflow : std::runtime_error {
  CounterOverflow() : std::runtime_error("Переполнение счетчика элементов: файл слишком велик.") {}
};

// An element line of the source-data file: I, a blank, J, a blank, A in the
// 17-character exponent form.
inline std::string ElementLine(int I, int J, double A) {
  return files::Int(I) + " " + files::Int(J) + " " + files::Exp17(A);
}

// The kinds of element: the counts, an integer variable's number, a triple <I,J,A>.
enum class Kind { Mm, Mb, N, NI, SI, Triple };

// The counts at the head of the file, in their order: Mm, Mb, N, NI in the suite's
// edition; M (kept as Mm), N, NI in the standalone one.
std::span<const Kind> HeaderKinds(Edition ed);

// The values of a file's elements met so far: the counts, the last integer
// variable's number and the last triple.
struct Slots {
  int16_t Mm = 0, Mb = 0, N = 0, NI = -1, SI = 0;
  int16_t I = 0, J = -1;
  double A = 0;
  // The slot of a count or of the last SI number.
  int16_t& Value(Kind kind);
  int16_t Value(Kind kind) const { return const_cast<Slots*>(this)->Value(kind); }
};

// The range a count or an SI number must lie in when it follows `s`.
struct Limits {
  long lo, hi;
};
Limits LimitsOf(Kind kind, Edition ed, const Slots& s);

// The triple 0 0 0 that ends the list of elements.
inline bool IsEndMark(int I, int J, double A) { return I == 0 && J == 0 && A == 0; }
// Whether I J A may follow `s` as an element: a row of the problem or the linear
// form, a column not below the last one, a right-hand side that is not negative.
bool TripleFits(int I, int J, double A, const Slots& s);

}  // namespace lp
