// The static text control.
#pragma once

#include "platform/windows/WindowApi.h"

namespace platform {

LRESULT CALLBACK staticControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
