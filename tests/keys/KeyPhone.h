// A phone with the launcher's capture-key settings in its registry before the program starts,
// and the helpers the key tests share.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/registry/Registry.h"
#include "tests/support/DeviceFixture.h"

namespace keys_test {

constexpr UINT LeftSoftKey = 0x70;
constexpr UINT RightSoftKey = 0x71;
constexpr UINT VolumeUp = 0x75;
constexpr UINT VolumeDown = 0x76;
constexpr UINT Star = 0x77;
constexpr UINT RecordKey = 0x79;
constexpr UINT BackKey = 0x1B;

class KeyPhone : public testing_support::DeviceFixture {
protected:
    // Numbers under the launcher's settings key; AutoRegister is 0 unless given, so the home
    // screen's right soft key keeps its own action (the contacts program).
    void settings(std::initializer_list<std::pair<const char16_t*, DWORD>> values) {
        bool autoRegister = false;
        for (const auto& [name, number] : values) {
            if (std::u16string(name) == u"AutoRegister") autoRegister = true;
            ASSERT_TRUE(device().registry().setValue(HKEY_CURRENT_USER, u"software\\pomo", name,
                                                     platform::RegistryValue::dword(number)));
        }
        if (!autoRegister)
            ASSERT_TRUE(device().registry().setValue(HKEY_CURRENT_USER, u"software\\pomo", u"AutoRegister",
                                                     platform::RegistryValue::dword(0)));
    }

    HWND editor() { return findWindow(u"Dialog", u"Pomodan"); }
    HWND tray() { return findWindow(u"Tray", u"Tray"); }
    HWND home() { return findWindow(u"DesktopExplorerWindow"); }
};

}  // namespace keys_test
