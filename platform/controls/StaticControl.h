// The static control (class "Static"): a label of text, or an icon or a bitmap, that takes no
// focus. It paints on the brush its parent gives for WM_CTLCOLORSTATIC, else on the phone's
// static colours.
#pragma once

#include "platform/windows/WindowApi.h"

// Styles (the low five bits are the kind).
#define SS_LEFT 0x00000000L
#define SS_CENTER 0x00000001L
#define SS_RIGHT 0x00000002L
#define SS_ICON 0x00000003L
#define SS_LEFTNOWORDWRAP 0x0000000CL
#define SS_BITMAP 0x0000000EL
#define SS_TYPEMASK 0x0000001FL
#define SS_NOPREFIX 0x00000080L
#define SS_NOTIFY 0x00000100L
#define SS_CENTERIMAGE 0x00000200L

// Messages.
#define STM_SETICON 0x0170
#define STM_GETICON 0x0171
#define STM_SETIMAGE 0x0172
#define STM_GETIMAGE 0x0173

// STM_SETIMAGE's kinds.
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1

namespace platform {

LRESULT CALLBACK staticControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
