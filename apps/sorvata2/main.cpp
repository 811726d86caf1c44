// SORVATA2: the suite of five operations-research programs.
#include "games/games.h"
#include "lp/lp.h"
#include "network/network.h"
#include "platform/terminal/terminal.h"
#include "queueing/queueing.h"
#include "shell/shell.h"
#include "transport/transport.h"

int main() {
  shell::ProgramTable programs;
  programs[1] = lp::RunLP;
  programs[2] = transport::RunTransport;
  programs[3] = games::RunGame;
  programs[4] = network::NetworkProgram;
  programs[5] = queueing::RunQueueing;
  return term::RunProgram([&] { shell::RunSuite(programs); });
}
