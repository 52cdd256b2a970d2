#include "platform/menus/MenuKeys.h"

#include <atomic>

#include "platform/input/Input.h"
#include "platform/kernel/Device.h"
#include "platform/menus/PopupTracker.h"

namespace platform {

namespace {

std::atomic<MenuBarKeyHandler> menuBarHandler{nullptr};
constexpr UINT homeKey = 0x5B;  // the phone's Home key (VK_THOME)

bool menuKeySink(UINT virtualKey, bool down) {
    if (PopupTracker::takeKey(virtualKey, down)) return true;
    MenuBarKeyHandler handler = menuBarHandler.load();
    return handler && handler(virtualKey, down);
}

}  // namespace

void setMenuBarKeyHandler(MenuBarKeyHandler handler) { menuBarHandler.store(handler); }

// Home ends every menu on the phone, whoever holds the key: the popup goes, and Home still goes
// home.
void menuPressObserver(UINT virtualKey) {
    if (virtualKey == homeKey) PopupTracker::end();
}

void installMenuKeySink() {
    if (Device* device = Device::current()) {
        device->input().setKeySink(&menuKeySink);
        device->input().setPressObserver(&menuPressObserver);
    }
}

}  // namespace platform
