// The rules of primary input, which correction applies to every element it writes.
#include "lp/source_data.h"

namespace lp {

std::span<const Kind> HeaderKinds(Edition ed) {
  static constexpr Kind kSuite[] = {Kind::Mm, Kind::Mb, Kind::N, Kind::NI};
  static constexpr Kind kPlanika[] = {Kind::Mm, Kind::N, Kind::NI};
  if (ed == Edition::Suite) return kSuite;
  return kPlanika;
}

int16_t& Slots::Value(Kind kind) {
  switch (kind) {
    case Kind::Mm:
      return Mm;
    case Kind::Mb:
      return Mb;
    case Kind::N:
      return N;
    case Kind::NI:
      return NI;
    case Kind::SI:
    case Kind::Triple:
      break;
  }
  return SI;
}

Limits LimitsOf(Kind kind, Edition ed, const Slots& s) {
  constexpr long kMax = INT16_MAX;
  switch (kind) {
    case Kind::Mm:  // the standalone edition's M: at least one equation
      return {ed == Edition::Suite ? 0 : 1, kMax};
    case Kind::Mb:  // at least one constraint in all
      return {s.Mm > 0 ? 0 : 1, kMax};
    case Kind::N:
      return {1, kMax};
    case Kind::NI:
      return {0, s.N};
    case Kind::SI:  // strictly ascending
      return {s.SI + 1, s.N};
    case Kind::Triple:
      break;
  }
  return {0, -1};
}

bool TripleFits(int I, int J, double A, const Slots& s) {
  return I >= 1 && I <= s.Mm + s.Mb + 1 && J >= 0 && J <= s.N && J >= s.J && !(J == 0 && A < 0);
}

}  // namespace lp
