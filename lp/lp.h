// The linear-programming program: PLANIKA1 of the suite and the standalone
// edition PLANIKA (equation-only problems, capacity 70, a print directive).
#pragma once

namespace lp {

// The suite's LP program: title screen, then the directive menu until 0 or Esc.
void RunLP();

// The standalone edition's top routine (its main program).
void RunPlanika();

}  // namespace lp
