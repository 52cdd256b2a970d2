// The phone's title bar at the top of the screen: the foreground program's title and the time.
#pragma once

#include "platform/base/Types.h"

namespace platform {

class Device;

void drawTitleBar(HDC screen, Device& device);

}  // namespace platform
