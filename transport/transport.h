// The transport program VOZILKA: plans of least cost, of least delivery time, and
// of least time at least cost for carrying one resource from M sources to N
// consumers.
#pragma once

namespace transport {

// The program's top routine: title screen, then the directive menu until the user
// leaves; the screen is left cleared light grey on black.
void RunTransport();

}  // namespace transport
