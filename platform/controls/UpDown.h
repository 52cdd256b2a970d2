// The up-down control ("msctls_updown32"): a position in a range that its arrows step, shown in a
// buddy window. With a list box as buddy it is the phone's spin box: its position is the list
// box's selection, and Left and Right in the list box step it.
#pragma once

#include "platform/windows/WindowApi.h"

namespace platform {

LRESULT CALLBACK upDownProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
