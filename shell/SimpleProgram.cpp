#include "shell/SimpleProgram.h"

#include "platform/windows.h"

namespace shell {

namespace {

LRESULT CALLBACK simpleWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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

int runSimpleProgram(HINSTANCE instance, const SimpleProgram& program) {
    if (HWND running = FindWindowW(program.className, nullptr)) {
        if (program.show) {
            ShowWindow(running, SW_SHOW);
            SetForegroundWindow(running);
        }
        return 0;
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = simpleWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = program.className;
    if (!RegisterClassW(&windowClass)) return 1;

    HWND window = CreateWindowExW(0, program.className, program.title, WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                                  GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, instance, nullptr);
    if (!window) return 1;
    if (program.show) {
        ShowWindow(window, SW_SHOW);
        SetForegroundWindow(window);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

}  // namespace shell
