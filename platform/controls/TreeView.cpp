#include "platform/controls/TreeView.h"

#include "platform/controls/TreeViewControl.h"

namespace platform {

namespace {

TreeViewControl* controlOf(HWND window) {
    return reinterpret_cast<TreeViewControl*>(GetWindowLongW(window, GWL_USERDATA));
}

}  // namespace

// The window of the tree view: the control is made at WM_NCCREATE, kept in GWL_USERDATA and
// freed at WM_NCDESTROY, after WM_DESTROY has deleted every node.
LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(new TreeViewControl(window)));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    TreeViewControl* control = controlOf(window);
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        control->deleteAll();
        SetWindowLongW(window, GWL_USERDATA, 0);
        delete control;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return control->handle(message, wParam, lParam);
}

}  // namespace platform
