// Directive 8 of the network program: the display of the communications scheme
// in graphics mode, static or with the flows animated.
#pragma once
#include "kit/kit.h"
#include "network/graphics/animation.h"
#include "network/netdb.h"

namespace netgraphics {

// The directive's dialogue (the window's origin SC, SD, its size MC, MD and the
// display mode), then ShowScheme. Esc at any question ends it without drawing.
void SchemeDirective(kit::Kit& kit, network::NetDatabase& db);

// The graphics screen: SC, SD, MC and MD in degree notation, mode 0 static or 1
// dynamic. When graphics cannot be started it shows why, waits for Enter and ends
// the whole program (kbd::ProgramExit with code 0). Otherwise it draws, animates in
// mode 1 until a key is pressed, waits for Enter and returns to the text screen.
void ShowScheme(kit::Kit& kit, network::NetDatabase& db, double SC, double SD, double MC, double MD, int mode);

// The animated lines of the last dynamic display, kept with the database's run of
// the program; created empty on first use.
AnimatedLines& SchemeAnimation(network::NetDatabase& db);

}  // namespace netgraphics
