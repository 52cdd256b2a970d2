#include "platform/controls/TreeView.h"

#include <atomic>
#include <cstdint>

#include "platform/controls/ControlWindow.h"
#include "platform/controls/TreeViewControl.h"

namespace platform {

namespace {

// A program talks to its tree view in long runs of messages (a menu file loads, saves and builds
// its popups node by node), and reading the control back out of the window's extra bytes for each
// is a second window look-up per message. So each thread remembers the control of the last tree
// view it served. A window's procedure may also run on a thread other than the window's own (a
// move or a resize from another thread is carried out on the caller's), whose memory would
// outlive the window: every tree view's end is counted, and a thread's entry made before the
// last end is looked up afresh. (A handle names another window only after the first has ended.)
struct LastTreeView {
    HWND window = nullptr;
    TreeViewControl* control = nullptr;
    uint64_t ends = 0;  // the tree views ended when the entry was made
};
thread_local LastTreeView lastServed;
std::atomic<uint64_t> treeViewsEnded{0};

}  // namespace

// Every node is deleted, with its notification, before the control goes.
LRESULT CALLBACK treeViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    LastTreeView& last = lastServed;
    if (message == WM_NCCREATE || message == WM_NCDESTROY) {
        if (last.window == window) last = LastTreeView{};
        if (message == WM_NCDESTROY) treeViewsEnded.fetch_add(1);  // before the control is freed
        return controlWindowProcedure<TreeViewControl, &TreeViewControl::deleteAll>(window, message, wParam, lParam);
    }
    uint64_t ends = treeViewsEnded.load();
    if (window && window == last.window && last.ends == ends) return last.control->handle(message, wParam, lParam);
    auto* control = reinterpret_cast<TreeViewControl*>(GetWindowLongW(window, 0));
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    last = LastTreeView{window, control, ends};
    return control->handle(message, wParam, lParam);
}

}  // namespace platform
