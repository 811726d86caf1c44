// The network program: its title screen, its menu of nine directives and the
// directives themselves, over one database that lives for one call.
#pragma once

namespace network {

// The whole program; returns when the user leaves its menu.
void NetworkProgram();

}  // namespace network
