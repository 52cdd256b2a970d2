// The button control (class "Button"): push buttons, check boxes, radio buttons and group
// boxes. A click (the Action key or Space released, a tap, or BM_CLICK) reports BN_CLICKED to
// the parent; the automatic kinds change their check first.
#pragma once

#include "platform/windows/WindowApi.h"

// Styles (the low four bits are the kind).
#define BS_PUSHBUTTON 0x00000000L
#define BS_DEFPUSHBUTTON 0x00000001L
#define BS_CHECKBOX 0x00000002L
#define BS_AUTOCHECKBOX 0x00000003L
#define BS_RADIOBUTTON 0x00000004L
#define BS_3STATE 0x00000005L
#define BS_AUTO3STATE 0x00000006L
#define BS_GROUPBOX 0x00000007L
#define BS_AUTORADIOBUTTON 0x00000009L
#define BS_OWNERDRAW 0x0000000BL
#define BS_TYPEMASK 0x0000000FL
#define BS_LEFTTEXT 0x00000020L
#define BS_NOTIFY 0x00004000L

// Messages.
#define BM_GETCHECK 0x00F0
#define BM_SETCHECK 0x00F1
#define BM_GETSTATE 0x00F2
#define BM_SETSTATE 0x00F3
#define BM_SETSTYLE 0x00F4
#define BM_CLICK 0x00F5

// Check and press states.
#define BST_UNCHECKED 0x0000
#define BST_CHECKED 0x0001
#define BST_INDETERMINATE 0x0002
#define BST_PUSHED 0x0004
#define BST_FOCUS 0x0008

// Notifications (WM_COMMAND's high word).
#define BN_CLICKED 0

namespace platform {

LRESULT CALLBACK buttonControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
