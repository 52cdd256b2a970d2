// Where a control's selection lies on the screen: the point a context menu asked for from the
// keypad opens at, the middle of the selected entry's label (the window's middle otherwise).
#include "platform/controls/CommCtrl.h"
#include "platform/controls/Controls.h"
#include "platform/controls/ListBox.h"
#include "platform/text/WideText.h"
#include "platform/windows/WindowApi.h"

namespace platform {

namespace {
bool isClass(HWND window, const char16_t* name) {
    WCHAR buffer[64] = {};
    int length = GetClassNameW(window, buffer, 64);
    return length > 0 && _wcsicmp(buffer, name) == 0;
}

bool selectedRect(HWND window, RECT& rect) {
    if (isClass(window, WC_TREEVIEW)) {
        HTREEITEM selected = TreeView_GetSelection(window);
        return selected && TreeView_GetItemRect(window, selected, &rect, TRUE);
    }
    if (isClass(window, WC_LISTVIEW)) {
        int selected = ListView_GetNextItem(window, -1, LVNI_SELECTED);
        return selected >= 0 && ListView_GetItemRect(window, selected, &rect, LVIR_LABEL);
    }
    if (isClass(window, u"ListBox")) {
        LRESULT selected = SendMessageW(window, LB_GETCURSEL, 0, 0);
        return selected >= 0 &&
               SendMessageW(window, LB_GETITEMRECT, WPARAM(selected), reinterpret_cast<LPARAM>(&rect)) != LB_ERR;
    }
    return false;
}
}  // namespace

POINT selectionPoint(HWND window) {
    RECT rect{};
    if (!selectedRect(window, rect)) GetClientRect(window, &rect);
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(window, &point);
    return point;
}

}  // namespace platform
