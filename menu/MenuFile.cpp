// The menu files: reading, writing and the default menus (operations of MenuTree).
#include "menu/MenuFile.h"

#include <vector>

#include "menu/FileExists.h"
#include "menu/MenuImages.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"
#include "menu/ProgramFolder.h"
#include "resources/resource.h"

namespace {

constexpr int TextTableSize = 512;  // string-table texts
const BYTE EndMarker[4] = {0, 0, 0, 0};

// Reads exactly `size` bytes; false at a failed read or the end of the file.
bool readExactly(HANDLE file, void* buffer, DWORD size) {
    BYTE* at = static_cast<BYTE*>(buffer);
    while (size > 0) {
        DWORD got = 0;
        if (!ReadFile(file, at, size, &got, nullptr) || got == 0 || got > size) return false;
        at += got;
        size -= got;
    }
    return true;
}

std::u16string loadString(UINT id) {
    WCHAR text[TextTableSize] = {};
    int length = LoadStringW(GetModuleHandleW(nullptr), id, text, TextTableSize);
    return std::u16string(text, length > 0 ? size_t(length) : 0);
}

HANDLE openForReading(const WCHAR* path) {
    return CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

}  // namespace

const WCHAR* menuFileName(int key) {
    switch (key) {
        case Right: return u"default.menu";
        case Left: return u"left.menu";
        default: return nullptr;
    }
}

std::u16string menuFilePath(int key) {
    const WCHAR* name = menuFileName(key);
    return name ? programFolder() + name : std::u16string();
}

std::u16string replacementPath(const WCHAR* path) {
    return std::u16string(path ? path : u"") + u".new";
}

bool MenuTree::loadMenus(int firstKey) {
    SendMessageW(treeView, WM_SETREDRAW, FALSE, 0);
    int order[2] = {Right, Left};
    if (firstKey != Right) std::swap(order[0], order[1]);
    for (int key : order) roots[key] = loadMenuFile(menuFilePath(key).c_str(), key);
    for (int key : order)
        if (roots[key]) SendMessageW(treeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(roots[key]));
    SendMessageW(treeView, WM_SETREDRAW, TRUE, 0);
    LRESULT selected = SendMessageW(treeView, TVM_GETNEXTITEM, TVGN_CARET, 0);
    SendMessageW(treeView, TVM_SELECTITEM, TVGN_CARET, selected);
    rebuildPopup(*this, Right);
    rebuildPopup(*this, Left);
    return roots[Right] || roots[Left];
}

HTREEITEM MenuTree::loadMenuFile(const WCHAR* path, int key) {
    HANDLE file = openForReading(path);
    if (file == INVALID_HANDLE_VALUE && GetFileAttributesW(path) == INVALID_FILE_ATTRIBUTES) {
        // A save that was cut off after the old file went leaves the complete new one beside
        // it: it is the menu.
        std::u16string replacement = replacementPath(path);
        if (fileExists(replacement.c_str()) && MoveFileW(replacement.c_str(), path)) file = openForReading(path);
    }
    if (file == INVALID_HANDLE_VALUE) {
        HTREEITEM root = createDefaultMenu(true, key);
        writeMenuFile(path, root);
        return root;
    }
    HTREEITEM root = readLevel(file, TVI_ROOT);
    CloseHandle(file);
    return root;
}

// Folders are read with a stack of the levels still open rather than by recursion, so no depth
// of folders can exhaust the stack. A length word that cannot be a record (1 to 7, or more than
// the record buffer takes), a failed read or the end of the file stops the whole load; what was
// inserted up to then stays.
HTREEITEM MenuTree::readLevel(HANDLE file, HTREEITEM parent) {
    if (!parent) parent = TVI_ROOT;
    const bool topLevel = parent == TVI_ROOT;
    HTREEITEM result = nullptr;
    std::vector<HTREEITEM> open;  // the levels to return to when the current one ends
    HTREEITEM current = parent;
    BYTE record[RecordBufferSize];
    for (;;) {
        BYTE word[4];
        if (!readExactly(file, word, 4)) break;
        uint32_t length = uint32_t(word[0]) | uint32_t(word[1]) << 8 | uint32_t(word[2]) << 16 | uint32_t(word[3]) << 24;
        if (length == 0) {
            if (open.empty()) break;
            current = open.back();
            open.pop_back();
            continue;
        }
        if (length < SmallestRecord || length > LargestReadRecord) break;
        DWORD size = DWORD(length - 4);
        if (!readExactly(file, record, size)) break;

        MenuItem* item = new MenuItem(record, size);
        bool atTop = topLevel && current == TVI_ROOT;
        HTREEITEM node = insertNode(current, TVI_LAST, item->caption.c_str(), loadedNodeImage(atTop, item->kind), item);
        if (!node) {
            delete item;
            break;
        }
        if (atTop) result = node;
        if (item->kind == Folder) {
            open.push_back(current);
            current = node;
        }
    }
    return result;
}

bool MenuTree::saveMenu(int key) {
    if (key != Right && key != Left) return false;
    return writeMenuFile(menuFilePath(key).c_str(), roots[key]);
}

bool MenuTree::writeBytes(HANDLE file, const void* bytes, DWORD size) {
    DWORD written = 0;
    if (!WriteFile(file, bytes, size, &written, nullptr) || written != size) writeFailed_ = true;
    return !writeFailed_;
}

// The new file is written beside the old one and replaces it only when it is complete, so a
// failure in the middle (a full disk, a crash) leaves the menu that was there.
bool MenuTree::writeMenuFile(const WCHAR* path, HTREEITEM rootNode) {
    if (!path || !*path) return false;
    std::u16string replacement = replacementPath(path);
    HANDLE file = CreateFileW(replacement.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    writeFailed_ = false;
    writeNode(file, rootNode);
    writeBytes(file, EndMarker, sizeof EndMarker);
    bool complete = !writeFailed_;
    if (!CloseHandle(file)) complete = false;
    if (!complete) {
        DeleteFileW(replacement.c_str());
        return false;
    }
    if (GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES && !DeleteFileW(path)) {
        DeleteFileW(replacement.c_str());
        return false;
    }
    return MoveFileW(replacement.c_str(), path) != FALSE;
}

// A node's record, then for a folder its children's and an end marker; a walk over the subtree
// that never leaves it, parents before children. An entry whose record would be longer than
// RecordLimit is left out, and a folder with it its whole subtree, so that the file keeps its
// nesting.
void MenuTree::writeNode(HANDLE file, HTREEITEM node) {
    if (!node) return;
    BYTE record[RecordLimit];
    HTREEITEM at = node;
    for (;;) {
        MenuItem* item = itemOf(at);
        size_t length = item ? item->writeRecord(record, sizeof record) : 0;
        bool folder = length > 0 && item->kind == Folder;
        if (length > 0) writeBytes(file, record, DWORD(length));
        if (folder) {
            if (HTREEITEM child = next(at, TVGN_CHILD)) {
                at = child;
                continue;
            }
            writeBytes(file, EndMarker, sizeof EndMarker);
        }
        // Up to the next sibling, ending each folder left on the way.
        for (;;) {
            if (at == node) return;
            if (HTREEITEM sibling = next(at, TVGN_NEXT)) {
                at = sibling;
                break;
            }
            at = next(at, TVGN_PARENT);
            writeBytes(file, EndMarker, sizeof EndMarker);
        }
    }
}

HTREEITEM MenuTree::createDefaultMenu(bool full, int key) {
    std::u16string caption = loadString(key == Right ? IDS_TITLE : IDS_LEFT_TITLE);
    HTREEITEM rootNode = insertItem(TVI_ROOT, caption.c_str(), nullptr, nullptr, Folder, RootImage);
    if (!full || !rootNode) return rootNode;

    std::u16string editor = loadString(IDS_EDITOR_ENTRY);
    insertItem(rootNode, editor.c_str(), programPath().c_str(), nullptr, Shortcut, RootImage);
    if (key == Left) return rootNode;

    WCHAR folder[MAX_PATH] = {};
    if (SHGetSpecialFolderPath(ownerWindow, folder, CSIDL_STARTMENU, FALSE)) {
        std::u16string contacts = std::u16string(folder) + u"\\Contacts.lnk";
        if (fileExists(contacts.c_str())) {
            std::u16string name = loadString(IDS_CONTACTS);
            insertItem(rootNode, name.c_str(), contacts.c_str(), nullptr, Shortcut, -1);
        }
    }
    return rootNode;
}
