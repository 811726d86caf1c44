// PLANIKA: the standalone edition of the LP program.
#include "lp/lp.h"
#include "platform/terminal/terminal.h"

int main() {
  return term::RunProgram([] { lp::RunPlanika(); });
}
