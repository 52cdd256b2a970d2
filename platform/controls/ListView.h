// The list view control ("SysListView32"): rows with texts, sub-item texts, pictures, states and
// item data, columns with a header, owner drawing, the keys, and the notifications to its parent.
#pragma once

#include "platform/windows/WindowApi.h"

namespace platform {

LRESULT CALLBACK listViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The window's extra bytes the class needs: the control's pointer.
constexpr int kListViewExtra = int(sizeof(LONG_PTR));

}  // namespace platform
