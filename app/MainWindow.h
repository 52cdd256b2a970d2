// The editor window (dialog 102): the one window the resident process always has, shown or not.
// It is the target of the forwarded start requests, the hot keys and the popups' owner-draw and
// digit-key messages; its only control is the tree view that holds both menus.
#pragma once

#include "platform/windows.h"

class AppCore;

// The dialog procedure of the editor window, installed as the tree view's window procedure as
// well: a message for the tree view takes the tree branch, every other the window's own.
INT_PTR CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Hides the editor, lets go of what hangs from it and destroys it; its destruction posts the quit
// message that ends the resident process.
void closeEditor(AppCore& app);

// The tree view fills the client area less a 2-pixel margin on every side (not scaled).
void layoutTree(AppCore& app);
