#include "platform/controls/TreeView.h"

namespace platform {

// The window of the tree view. Its nodes, messages and notifications are the tree view's own
// module; until then it is a window of its class that handles only the default messages.
LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace platform
