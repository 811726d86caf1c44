// TRASSET: the network program on its own.
#include "network/network.h"
#include "platform/terminal/terminal.h"

int main() {
  return term::RunProgram([] { network::NetworkProgram(); });
}
