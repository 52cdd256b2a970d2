// A phone with the launcher's capture-key settings in its registry before the program starts,
// and the helpers the key tests share (the settings themselves: testing_support::LauncherPhone).
#pragma once

#include "app/AppCore.h"
#include "settings/KeySettings.h"
#include "tests/support/LauncherPhone.h"

namespace keys_test {

constexpr UINT LeftSoftKey = 0x70;
constexpr UINT RightSoftKey = 0x71;
constexpr UINT VolumeUp = 0x75;
constexpr UINT VolumeDown = 0x76;
constexpr UINT Star = 0x77;
constexpr UINT RecordKey = 0x79;
constexpr UINT BackKey = 0x1B;

// The running program's settings record; none outside the resident process.
inline KeySettings* keySettings() {
    AppCore* app = runningApp();
    return app ? app->keySettings.get() : nullptr;
}

class KeyPhone : public testing_support::LauncherPhone {
protected:
    HWND tray() { return findWindow(u"Tray", u"Tray"); }
    HWND home() { return findWindow(u"DesktopExplorerWindow"); }
};

}  // namespace keys_test
