// A dialog taller than its window (WS_VSCROLL) scrolls its controls so that the focused one is
// always in view, and shows a thin scroll bar at its right edge while it has more to show.
#pragma once

#include "platform/base/Types.h"

namespace platform {

// Called when `control` has taken the focus: scrolls its dialog when the control is out of view.
void scrollIntoView(HWND control);
// Draws the dialog's scroll bar on its background, when it scrolls.
void drawDialogScrollBar(HWND dialog, HDC dc);

}  // namespace platform
