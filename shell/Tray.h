// The shell's hot-key window: class and title "Tray", never shown. Programs find it to give the
// shell's keys back to it.
#pragma once

#include "platform/base/Types.h"

namespace shell {

class Tray {
public:
    static constexpr const char16_t* className = u"Tray";
    static constexpr const char16_t* title = u"Tray";

    // Registers the class and creates the hidden window; null when that fails.
    static HWND create(HINSTANCE instance);
};

}  // namespace shell
