#include "platform/windows/ScreenLayout.h"

#include "platform/kernel/Device.h"

namespace platform {

int titleBarHeight() { return screenMetrics().scaled(26); }

int menuBarHeight() { return screenMetrics().scaled(26); }

RECT fullScreenArea() {
    ScreenMetrics screen = screenMetrics();
    return RECT{0, titleBarHeight(), screen.width, screen.height};
}

}  // namespace platform
