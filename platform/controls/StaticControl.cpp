#include "platform/controls/StaticControl.h"

namespace platform {

// A label: it keeps its text and takes no focus; painting comes with the drawing of controls.
LRESULT CALLBACK staticControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_GETDLGCODE: return DLGC_STATIC;
        default: return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace platform
