#include "app/PopupHostWindow.h"

#include "base/DialogTemplate.h"
#include "base/ResidentProgram.h"
#include "dialogs/DialogUtilities.h"
#include "resources/resource.h"

PopupHostWindow::~PopupHostWindow() {
    if (window) DestroyWindow(window);  // a window already closed is simply no longer valid
}

bool PopupHostWindow::create(HWND ownerWindow) {
    owner = ownerWindow;
    HINSTANCE module = programModule();
    LPCDLGTEMPLATE hostTemplate = findDialogTemplate(module, IDD_POPUP_HOST);
    if (!hostTemplate) return false;
    window = CreateDialogIndirectParamW(module, hostTemplate, nullptr, procedure,
                                        reinterpret_cast<LPARAM>(this));
    if (!window) return false;
    // Full-screen from its initialisation, so its right edge is the screen's: one pixel square
    // beyond it the window exists without being visible.
    RECT frame{};
    GetWindowRect(window, &frame);
    MoveWindow(window, frame.right + 8, 20, 1, 1, FALSE);
    return true;
}

BOOL PopupHostWindow::show(int command) {
    ShowWindow(window, command);
    if (command == SW_SHOW) SetForegroundWindow(window);
    return TRUE;
}

INT_PTR CALLBACK PopupHostWindow::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object, received with WM_INITDIALOG and kept in the window; none before.
    auto* instance = reinterpret_cast<PopupHostWindow*>(GetWindowLongW(hwnd, DWL_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongW(hwnd, DWL_USER, lParam);
        initFullScreen(hwnd);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return TRUE;
    case WM_KEYDOWN:
        return TRUE;  // keys typed at the host are swallowed
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
        if (!instance) return FALSE;
        return SendMessageW(instance->owner, message, wParam, lParam);
    case WM_MENUCHAR: {
        if (!instance) return FALSE;
        LRESULT result = SendMessageW(instance->owner, message, wParam, lParam);
        SetWindowLongW(hwnd, DWL_MSGRESULT, result);
        return result;
    }
    default:
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}
