// The tree view control ("SysTreeView32"): nodes with texts, pictures, states and item data,
// the caret, expansion, hit testing, and the notifications to its parent window.
#pragma once

#include "platform/windows/WindowApi.h"

namespace platform {

LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
