#include "shell/Tray.h"

#include "platform/windows.h"

namespace shell {

namespace {

LRESULT CALLBACK trayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND Tray::create(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = trayProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    if (!RegisterClassW(&windowClass)) return nullptr;
    return CreateWindowExW(0, className, title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
}

}  // namespace shell
