// Reading and steering the open file chooser from a test: its rows, its fields, its selection.
#pragma once

#include <string>
#include <vector>

#include "platform/windows.h"

namespace chooser_testing {

constexpr int NameEdit = 1009, FilterList = 1010, DirectoryLabel = 1001, RowList = 1008;

inline HWND chooser() { return FindWindowW(u"Dialog", u"选择文件"); }
inline HWND rows(HWND dialog) { return GetDlgItem(dialog, RowList); }

inline std::u16string cell(HWND list, int index, int column) {
    WCHAR text[MAX_PATH] = {};
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = MAX_PATH;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&item));
    return text;
}

inline LPARAM rowType(HWND list, int index) {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    SendMessageW(list, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    return item.lParam;
}

// Every row as "name|info|type".
inline std::vector<std::u16string> listing(HWND dialog) {
    HWND list = rows(dialog);
    std::vector<std::u16string> out;
    int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        out.push_back(cell(list, i, 0) + u"|" + cell(list, i, 1) + u"|" + char16_t(u'0' + rowType(list, i)));
    return out;
}

inline int selectedRow(HWND dialog) {
    return int(SendMessageW(rows(dialog), LVM_GETNEXTITEM, WPARAM(-1), LPARAM(LVNI_SELECTED)));
}

inline void selectChooserRow(HWND dialog, int index) {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    state.state = index < 0 ? 0 : (LVIS_SELECTED | LVIS_FOCUSED);
    SendMessageW(rows(dialog), LVM_SETITEMSTATE, WPARAM(index < 0 ? selectedRow(dialog) : index),
                 reinterpret_cast<LPARAM>(&state));
}

// The row with that name, or -1.
inline int rowNamed(HWND dialog, const std::u16string& name) {
    HWND list = rows(dialog);
    int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (cell(list, i, 0) == name) return i;
    return -1;
}

inline std::u16string text(HWND dialog, int id) {
    WCHAR buffer[MAX_PATH * 2] = {};
    GetWindowTextW(GetDlgItem(dialog, id), buffer, MAX_PATH * 2);
    return buffer;
}

inline std::u16string filter(HWND dialog) {
    HWND list = GetDlgItem(dialog, FilterList);
    LRESULT at = SendMessageW(list, LB_GETCURSEL, 0, 0);
    WCHAR buffer[MAX_PATH] = {};
    if (at >= 0) SendMessageW(list, LB_GETTEXT, WPARAM(at), reinterpret_cast<LPARAM>(buffer));
    return buffer;
}

}  // namespace chooser_testing
