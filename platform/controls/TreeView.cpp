#include "platform/controls/TreeView.h"

#include "platform/controls/ControlWindow.h"
#include "platform/controls/TreeViewControl.h"

namespace platform {

namespace {

// A program talks to its tree view in long runs of messages (a menu file loads, saves and builds
// its popups node by node), and reading the control back out of the window's extra bytes for each
// is a second window look-up per message. So each thread remembers the control of the last tree
// view it served. A window's procedure only ever runs on the window's own thread, and the entry
// goes at WM_NCDESTROY, before the control is freed and the handle can name another window.
struct LastTreeView {
    HWND window = nullptr;
    TreeViewControl* control = nullptr;
};
thread_local LastTreeView lastServed;

}  // namespace

// Every node is deleted, with its notification, before the control goes.
LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LastTreeView& last = lastServed;
    if (message == WM_NCCREATE || message == WM_NCDESTROY) {
        if (last.window == window) last = LastTreeView{};
        return controlWindowProcedure<TreeViewControl, &TreeViewControl::deleteAll>(window, message, wParam, lParam);
    }
    if (window && window == last.window) return last.control->handle(message, wParam, lParam);
    auto* control = reinterpret_cast<TreeViewControl*>(GetWindowLongW(window, 0));
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    last = LastTreeView{window, control};
    return control->handle(message, wParam, lParam);
}

}  // namespace platform
