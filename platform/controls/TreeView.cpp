#include "platform/controls/TreeView.h"

#include "platform/controls/TreeViewControl.h"

namespace platform {

namespace {

TreeViewControl* controlOf(HWND window) {
    return reinterpret_cast<TreeViewControl*>(GetWindowLongW(window, 0));
}

}  // namespace

// The window of the tree view: the control is made at WM_NCCREATE, kept in the class's window
// extra bytes (GWL_USERDATA is the program's) and freed at WM_NCDESTROY, after every node has
// been deleted with its notification.
LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(new TreeViewControl(window)));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    TreeViewControl* control = controlOf(window);
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        control->deleteAll();
        SetWindowLongW(window, 0, 0);
        delete control;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return control->handle(message, wParam, lParam);
}

}  // namespace platform
