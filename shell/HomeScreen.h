// The home screen: the full-screen window of class "DesktopExplorerWindow" under every other
// window. Closing it ends the shell's message loop.
#pragma once

#include "platform/base/Types.h"

namespace shell {

class HomeScreen {
public:
    static constexpr const char16_t* className = u"DesktopExplorerWindow";
    static constexpr const char16_t* title = u"Desktop";

    // Registers the class, creates the window and shows it; null when that fails.
    static HWND create(HINSTANCE instance);
};

}  // namespace shell
