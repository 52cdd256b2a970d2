#include "platform/menus/MenuKeys.h"

#include <atomic>

#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/menus/PopupTracker.h"

namespace platform {

namespace {

std::atomic<MenuBarKeyHandler> menuBarHandler{nullptr};

bool menuKeySink(UINT virtualKey, bool down) {
    if (PopupTracker::takeKey(virtualKey, down)) return true;
    MenuBarKeyHandler handler = menuBarHandler.load();
    return handler && handler(virtualKey, down);
}

}  // namespace

void setMenuBarKeyHandler(MenuBarKeyHandler handler) { menuBarHandler.store(handler); }

void installMenuKeySink() {
    if (Device* device = Device::current()) device->input().setKeySink(&menuKeySink);
}

}  // namespace platform
