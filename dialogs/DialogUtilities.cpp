#include "dialogs/DialogUtilities.h"

#include "base/ResidentProgram.h"

namespace {

// The control's window rectangle in the dialog's client coordinates.
RECT clientRectOf(HWND control, HWND dialog) {
    RECT frame{};
    GetWindowRect(control, &frame);
    POINT topLeft{frame.left, frame.top};
    POINT bottomRight{frame.right, frame.bottom};
    ScreenToClient(dialog, &topLeft);
    ScreenToClient(dialog, &bottomRight);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace

void initFullScreen(HWND window) {
    SHINITDLGINFO setup{};
    setup.dwMask = SHIDIM_FLAGS;
    setup.hDlg = window;
    setup.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN;
    SHInitDialog(&setup);
}

void dockRight(HWND control, HWND dialog, int width, int margin) {
    RECT place = clientRectOf(control, dialog);
    int controlWidth = place.right - place.left;
    MoveWindow(control, width - margin - controlWidth, place.top, controlWidth, place.bottom - place.top, TRUE);
}

void stretchRight(HWND control, HWND dialog, int width, int margin) {
    RECT place = clientRectOf(control, dialog);
    MoveWindow(control, place.left, place.top, width - margin - place.left, place.bottom - place.top, TRUE);
}

int scaledPixels(int pixels) {
    ResidentProgram* program = residentProgram();
    return program ? program->scaled(pixels) : pixels;
}

int rowCount(HWND list) { return int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); }

void selectRow(HWND list, int index) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list, LVM_SETITEMSTATE, WPARAM(index), reinterpret_cast<LPARAM>(&state));
    SendMessageW(list, LVM_ENSUREVISIBLE, WPARAM(index), FALSE);
}

int selectedIndex(HWND list) {
    if (!IsWindow(list)) return -1;  // a message to no window answers 0, which is a row
    return int(SendMessageW(list, LVM_GETNEXTITEM, WPARAM(-1), LPARAM(LVNI_SELECTED)));
}

LPARAM itemParam(HWND list, int index) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    if (!SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return 0;
    return item.lParam;
}
