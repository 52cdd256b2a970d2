// Where the shell's own parts lie on the screen, as the window system lays windows out around them:
// the title bar at the top and the soft-key menu bar at the bottom, each 26 pixels high at 96 dpi.
#pragma once

#include "platform/base/Types.h"

namespace platform {

int titleBarHeight();
int menuBarHeight();
// The area a full-screen program window gets: below the title bar, down to the screen's bottom.
RECT fullScreenArea();

}  // namespace platform
