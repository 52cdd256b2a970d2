// One menu entry. Its node in the tree view carries a pointer to it as item data and owns it:
// the tree view's deletion notification destroys it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "menu/MenuItemKind.h"
#include "menu/OwnedString.h"
#include "platform/windows.h"

class MenuItem {
public:
    // Missing texts give empty texts.
    MenuItem(const WCHAR* caption, const WCHAR* target, const WCHAR* arguments, MenuItemKind kind);
    // From a menu-file record without its length word: the kind, the caption, then the target
    // with the arguments behind the first percent sign. `size` bounds every read; texts missing
    // their terminator end with the record.
    MenuItem(const BYTE* record, size_t size);
    ~MenuItem();
    MenuItem(const MenuItem&) = delete;
    MenuItem& operator=(const MenuItem&) = delete;

    void setCaption(const WCHAR* text) { caption.assign(text); }
    void setTarget(const WCHAR* text) { target.assign(text); }
    void setArguments(const WCHAR* text) { arguments.assign(text); }

    // The menu flags for the kind: MF_POPUP for a folder, MF_SEPARATOR for a separator,
    // MF_STRING for anything else.
    UINT menuFlags() const;

    // Destroys a folder's popup menu (DestroyMenu, which takes its attached sub-menus with it),
    // if it has one. The kind stays. The destructor calls it first.
    void destroyPopup();

    // Writes the file record into `buffer`: its length, or 0 (nothing written) when it does not
    // fit into `capacity` bytes.
    size_t writeRecord(BYTE* buffer, size_t capacity) const;
    // The record's length: 14 bytes and two for each character of the three texts.
    size_t recordLength() const;

    // entryFlags: bits 0-1 the menu key, bit 2 top level, bits 3-7 the row on the popup page.
    int entryKey() const { return entryFlags & 3; }
    bool entryTopLevel() const { return (entryFlags & 4) != 0; }
    int entryRow() const { return entryFlags >> 3; }
    static BYTE makeEntryFlags(int key, bool topLevel, int row) {
        return BYTE((key & 3) | (topLevel ? 4 : 0) | ((row & 31) << 3));
    }

    // A menu holds one of these per entry, so the fields are ordered to leave no padding.
    OwnedString caption;
    OwnedString target;
    OwnedString arguments;
    HMENU popup = nullptr; // the folder's popup menu, owned; made by the popup builder
    const MenuItemKind kind;
    BYTE entryFlags = 0;   // written by the popup builder
};
