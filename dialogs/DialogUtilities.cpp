#include "dialogs/DialogUtilities.h"

#include "app/ResidentProcess.h"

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

int loadTextFrom(HINSTANCE instance, WCHAR* buffer, UINT id) {
    int length = LoadStringW(instance, id, buffer, TextBufferSize);
    if (length < 0) length = 0;
    for (int i = 0; i < length; ++i) {
        if (buffer[i] == u'|') buffer[i] = u'\0';
    }
    return length;
}

int loadText(WCHAR* buffer, UINT id) {
    return loadTextFrom(moduleInstance, buffer, id);
}

int showMessage(HWND owner, UINT textId, UINT captionId) {
    WCHAR text[TextBufferSize];
    WCHAR caption[TextBufferSize];
    loadText(text, textId);
    loadText(caption, captionId);
    return MessageBoxW(owner, text, caption, MB_OK | MB_ICONINFORMATION);
}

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
