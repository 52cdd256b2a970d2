// The tree view control ("SysTreeView32").
#pragma once

#include "platform/windows/WindowApi.h"

namespace platform {

LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace platform
