/*
 * Answers a digit typed into a popup by walking the menu's entries in order and comparing the
 * key's number with each entry's own, which is read through its tree node.
 */
#include "app/PopupDigitKeys.h"

#include "app/AppCore.h"
#include "menu/MenuItem.h"
#include "menu/PopupBuilder.h"

namespace {

// The MenuItem of a tree node named by an entry's item data; null when the node has none.
MenuItem* itemOfNode(HWND treeView, ULONG_PTR data) {
    TVITEMW fields{};
    fields.mask = TVIF_PARAM;
    fields.hItem = reinterpret_cast<HTREEITEM>(data);
    if (!treeView || !SendMessageW(treeView, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields))) return nullptr;
    return reinterpret_cast<MenuItem*>(fields.lParam);
}

}  // namespace

LRESULT handleMenuChar(const AppCore& app, WCHAR character, UINT menuFlags, HMENU menu) {
    if (!menu || !(menuFlags & MF_POPUP)) return 0;
    // "3" gives 51 - 48 = 3, while "0" becomes 10 instead of 0.
    int number = character == u'0' ? 10 : int(character) - int(u'0');
    for (UINT position = 0;; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = MENUITEMINFO_PHONE_SIZE;  // the record's size on the phone
        info.fMask = MIIM_DATA;
        // Reading past the last position fails, which ends this otherwise unbounded loop with the
        // key ignored.
        if (!GetMenuItemInfoW(menu, position, TRUE, &info)) return 0;
        ULONG_PTR data = info.dwItemData;
        if (data >= SeparatorDataFirst && data <= SeparatorDataLast) continue;
        bool match = false;
        // Values in this low range are no tree handles, so they must be sorted out before the
        // lookup below.
        if (data <= MoreEntryDataLast) {
            match = number == 10;
        } else if (MenuItem* item = itemOfNode(app.treeView, data)) {
            match = number == item->entryRow();
        }
        if (match) return MAKELRESULT(position, MNC_EXECUTE);
    }
}
