// The window procedure every control shares: the control's object is made at WM_NCCREATE, kept in
// the first slot of the class's window extra bytes (GWL_USERDATA is the program's) and freed at
// WM_NCDESTROY; every message between goes to its `handle`.
#pragma once

#include <type_traits>

#include "platform/windows/WindowApi.h"

namespace platform {

// `Control` is made from its window and has `LRESULT handle(UINT, WPARAM, LPARAM)`; `beforeFree`,
// when given, runs at WM_NCDESTROY first (a list deleting its rows with their notifications).
template <typename Control, auto beforeFree = nullptr>
LRESULT controlWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetWindowLongW(window, 0, reinterpret_cast<LONG_PTR>(new Control(window)));
        return DefWindowProcW(window, message, wParam, lParam);
    }
    auto* control = reinterpret_cast<Control*>(GetWindowLongW(window, 0));
    if (!control) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        if constexpr (!std::is_null_pointer_v<decltype(beforeFree)>) (control->*beforeFree)();
        SetWindowLongW(window, 0, 0);
        delete control;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return control->handle(message, wParam, lParam);
}

}  // namespace platform
