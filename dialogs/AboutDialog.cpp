#include "dialogs/AboutDialog.h"

#include "dialogs/DialogUtilities.h"
#include "resources/resource.h"

AboutDialog* AboutDialog::running = nullptr;

INT_PTR AboutDialog::run(HWND ownerWindow) { return runModal(IDD_ABOUT, ownerWindow, procedure); }

INT_PTR CALLBACK AboutDialog::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        running = reinterpret_cast<AboutDialog*>(lParam);
        if (running) running->createMenuBar(window, IDR_OK_MENUBAR);
        initFullScreen(window);
        return TRUE;
    }
    AboutDialog* self = running;
    if (!self) return FALSE;
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDM_OK) return FALSE;
        self->close(window, 0);
        return TRUE;
    case WM_HOTKEY:
        return passBackKeyToFocus(wParam, lParam);
    case WM_DESTROY:
        running = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
