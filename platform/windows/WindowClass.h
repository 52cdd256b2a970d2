// A registered window class.
#pragma once

#include <string>

#include "platform/base/Types.h"
#include "platform/windows/WindowApi.h"

namespace platform {

struct WindowClass {
    std::u16string name;
    WNDPROC procedure = nullptr;
    UINT style = 0;
    int classExtra = 0;
    int windowExtra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HBRUSH background = nullptr;
    DWORD ownerProcess = 0;  // 0 for the platform's own classes, which every process sees
    ATOM atom = 0;
};

}  // namespace platform
