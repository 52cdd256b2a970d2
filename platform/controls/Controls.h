// The controls the platform provides, as classes the window system registers at boot.
#pragma once

#include <vector>

#include "platform/base/Types.h"
#include "platform/windows/WindowApi.h"

namespace platform {

struct ControlClass {
    const char16_t* name;
    WNDPROC procedure;
    UINT style;
    int windowExtra;
    HBRUSH background = nullptr;  // a system colour index plus one, or null for none
};

// Every control class; each control adds itself in Controls.cpp.
const std::vector<ControlClass>& controlClasses();

// The screen point of a control's selection (the middle of the window when it has none).
POINT selectionPoint(HWND window);

}  // namespace platform
