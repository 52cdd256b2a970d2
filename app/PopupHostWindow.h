// A one-pixel window just beyond the right edge of the screen (dialog 113, no title). It owns the
// popups shown over the home screen and can be the foreground window, yet is never seen.
// Measuring, painting and digit keys of its popups go on to the editor window.
#pragma once

#include "platform/windows.h"

class PopupHostWindow {
public:
    PopupHostWindow() = default;
    virtual ~PopupHostWindow();  // destroys the window
    PopupHostWindow(const PopupHostWindow&) = delete;
    PopupHostWindow& operator=(const PopupHostWindow&) = delete;

    // Creates the window and moves it off the screen; false when it cannot be created.
    bool create(HWND ownerWindow);
    // Shows or hides the window; SW_SHOW also makes it the foreground window.
    BOOL show(int command);

    HWND window = nullptr;
    HWND owner = nullptr;  // the editor window

private:
    static INT_PTR CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
};
