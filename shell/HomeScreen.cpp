#include "shell/HomeScreen.h"

#include <mutex>

#include "platform/windows.h"
#include "shell/HomeSoftKeys.h"

namespace shell {

namespace {

// What the last repaint showed on the soft-key bar; read by other threads through shownCaption.
struct SoftKeyBar {
    std::mutex lock;
    std::u16string left;
    std::u16string right;
};

SoftKeyBar* barOf(HWND window) { return reinterpret_cast<SoftKeyBar*>(GetWindowLongW(window, GWL_USERDATA)); }

// The captions are read afresh at every repaint and drawn on the bottom line.
void paint(HWND window) {
    std::u16string left = HomeSoftKeys::caption(VK_TSOFT1);
    std::u16string right = HomeSoftKeys::caption(VK_TSOFT2);
    if (SoftKeyBar* bar = barOf(window)) {
        std::lock_guard<std::mutex> guard(bar->lock);
        bar->left = left;
        bar->right = right;
    }
    PAINTSTRUCT painting{};
    HDC dc = BeginPaint(window, &painting);
    if (dc) {
        RECT client{};
        GetClientRect(window, &client);
        SetBkMode(dc, TRANSPARENT);
        DrawTextW(dc, left.c_str(), int(left.size()), &client, DT_LEFT | DT_BOTTOM | DT_SINGLELINE);
        DrawTextW(dc, right.c_str(), int(right.size()), &client, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE);
    }
    EndPaint(window, &painting);
}

LRESULT CALLBACK homeScreenProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(new SoftKeyBar));
            return 0;
        case WM_PAINT:
            paint(window);
            return 0;
        case WM_KEYUP:
            if (wParam == VK_TSOFT1 || wParam == VK_TSOFT2) {
                HomeSoftKeys::press(window, UINT(wParam));
                InvalidateRect(window, nullptr, FALSE);  // the binding may have changed meanwhile
                return 0;
            }
            break;
        case WM_CLOSE:
            DestroyWindow(window);
            return 0;
        case WM_DESTROY:
            delete barOf(window);
            SetWindowLongW(window, GWL_USERDATA, 0);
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

std::u16string HomeScreen::shownCaption(HWND home, UINT virtualKey) {
    SoftKeyBar* bar = IsWindow(home) ? barOf(home) : nullptr;
    if (!bar) return u"";
    std::lock_guard<std::mutex> guard(bar->lock);
    return virtualKey == VK_TSOFT1 ? bar->left : virtualKey == VK_TSOFT2 ? bar->right : std::u16string();
}

}  // namespace shell
