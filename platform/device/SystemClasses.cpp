#include "platform/device/SystemClasses.h"

#include "platform/controls/Controls.h"
#include "platform/gdi/GdiApi.h"
#include "platform/windows/DialogApi.h"
#include "platform/windows/WindowManager.h"

namespace platform {

namespace {
LRESULT CALLBACK dialogClassProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefDlgProcW(window, message, wParam, lParam);
}
}  // namespace

void registerSystemClasses(WindowManager& windows) {
    WNDCLASSW dialog{};
    dialog.lpfnWndProc = dialogClassProcedure;
    dialog.cbWndExtra = DLGWINDOWEXTRA;
    dialog.lpszClassName = DIALOG_CLASS_NAME;
    dialog.hbrBackground = reinterpret_cast<HBRUSH>(uintptr_t(COLOR_WINDOW + 1));
    windows.registerClass(dialog, true);
    for (const ControlClass& control : controlClasses()) {
        WNDCLASSW description{};
        description.style = control.style;
        description.lpfnWndProc = control.procedure;
        description.cbWndExtra = control.windowExtra;
        description.lpszClassName = control.name;
        description.hbrBackground = control.background;
        windows.registerClass(description, true);
    }
}

}  // namespace platform
