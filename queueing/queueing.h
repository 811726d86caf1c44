// The queueing program KVEMORA: its title screen and directive menu.
#pragma once

namespace queueing {

// The program's top routine, started from the suite's menu; returns when the user
// leaves the program.
void RunQueueing();

}  // namespace queueing
