/*
 * Scales 96-dpi sizes to the current device, assuming 96 dpi and a 240 by 320 screen when there is
 * none.
 */
#include "platform/shell/ScreenLayout.h"

#include "platform/kernel/Device.h"

namespace platform {

namespace {
int scaled(int pixels) {
    Device* device = Device::current();
    int dpi = device ? device->config().dpi : 96;
    // Division rounds down: 26 at 131 dpi is 3406 / 96, giving 35.
    return pixels * dpi / 96;
}
}  // namespace

int titleBarHeight() { return scaled(26); }

int menuBarHeight() { return scaled(26); }

RECT fullScreenArea() {
    Device* device = Device::current();
    int width = device ? device->config().screenWidth : 240;
    int height = device ? device->config().screenHeight : 320;
    return RECT{0, titleBarHeight(), width, height};
}

}  // namespace platform
