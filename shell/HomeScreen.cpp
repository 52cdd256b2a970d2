#include "shell/HomeScreen.h"

#include "platform/windows.h"

namespace shell {

namespace {

LRESULT CALLBACK homeScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND HomeScreen::create(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = homeScreenProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    if (!RegisterClassW(&windowClass)) return nullptr;
    HWND window = CreateWindowExW(0, className, title, WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                  GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    return window;
}

}  // namespace shell
