// The request a start of the program hands to the resident editor window, and its handler.
#pragma once

#include "app/StartMode.h"
#include "platform/windows.h"

class AppCore;

// Sent (or posted) to the editor window with the StartMode in both wParam and lParam.
constexpr UINT ShowRequest = WM_USER + 404;

// Carries out a request in the resident process: shows the editor (or the editor dialog open on
// top of it), or hides it for a popup or a quiet start. Always reports the message handled.
BOOL handleShowRequest(AppCore& app, WPARAM mode);

// The window an Editor request brings forward: the innermost open editor dialog when there is one
// other than the editor window, else the editor window.
HWND windowToBringForward(HWND editorWindow, HWND currentDialog);

// Whether the Start menu must be closed first: on platforms before major version 5 the left soft
// key opens the shell's Start menu before this program, when the left key is bound to it.
bool mustCloseStartMenu(DWORD majorVersion, bool usingLeftKey);
