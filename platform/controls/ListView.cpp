#include "platform/controls/ListView.h"

#include "platform/controls/ListViewControl.h"

namespace platform {

namespace {

constexpr int kControlSlot = 0;  // the control's pointer, in the window's extra bytes

ListViewControl* controlOf(HWND window) {
    return reinterpret_cast<ListViewControl*>(GetWindowLongW(window, kControlSlot));
}

}  // namespace

// The window of the list view: the control is made at WM_NCCREATE, kept in the window's extra
// bytes and freed at WM_NCDESTROY, after WM_DESTROY has deleted every row.
LRESULT CALLBACK listViewProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongW(window, kControlSlot, reinterpret_cast<LONG_PTR>(new ListViewControl(window)));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    ListViewControl* control = controlOf(window);
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        control->deleteAllItems();
        SetWindowLongW(window, kControlSlot, 0);
        delete control;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return control->handle(message, wParam, lParam);
}

}  // namespace platform
