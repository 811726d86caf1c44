// SORVATA2: the suite of five operations-research programs.
#include "platform/terminal/terminal.h"
#include "shell/shell.h"
// PROGRAM INCLUDES (one line per program)
#include "games/games.h"
#include "lp/lp.h"
#include "network/network.h"
#include "queueing/queueing.h"
#include "transport/transport.h"

int main() {
  shell::ProgramTable programs;
  // PROGRAM TABLE (one line per program: programs[N] = ...;)
  programs[1] = lp::RunLP;
  programs[2] = transport::RunTransport;
  programs[4] = network::NetworkProgram;
  programs[5] = queueing::RunQueueing;
  programs[3] = games::RunGame;
  return term::RunProgram([&] { shell::RunSuite(programs); });
}
