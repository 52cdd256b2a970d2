#include "platform/menus/MenuKeys.h"

#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/menus/Menu.h"
#include "platform/menus/PopupTracker.h"

namespace platform {

namespace {

bool menuKeySink(UINT virtualKey, bool down) {
    if (PopupTracker::takeKey(virtualKey, down)) return true;
    MenuBarKeyHandler handler;
    {
        MenuRegistry& registry = menus();
        std::lock_guard<std::mutex> guard(registry.mutex);
        handler = registry.menuBarKeyHandler;
    }
    return handler && handler(virtualKey, down);
}

}  // namespace

void setMenuBarKeyHandler(MenuBarKeyHandler handler) {
    MenuRegistry& registry = menus();
    std::lock_guard<std::mutex> guard(registry.mutex);
    registry.menuBarKeyHandler = handler;
}

void installMenuKeySink() {
    if (Device* device = Device::current()) device->input().setKeySink(&menuKeySink);
}

}  // namespace platform
