// The editor's changes to the menus. Each works on the caret node, asks no questions (the
// callers confirm first) and ends with a commit of every menu it changed, so the tree, the popups
// and the files agree when it returns.
#include <string>

#include "menu/FileExists.h"
#include "menu/MenuImages.h"
#include "menu/MenuTree.h"
#include "resources/resource.h"

namespace {

constexpr int ToolCaptionCapacity = 512;

HTREEITEM relative(HWND tree, HTREEITEM node, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(node)));
}

// Whether `node` is `top` or lies inside its subtree.
bool within(HWND tree, HTREEITEM node, HTREEITEM top) {
    for (HTREEITEM at = node; at; at = relative(tree, at, TVGN_PARENT))
        if (at == top) return true;
    return false;
}

void setCutBit(HWND tree, HTREEITEM node, bool on) {
    TVITEMW item{};
    item.mask = TVIF_STATE;
    item.hItem = node;
    item.stateMask = TVIS_CUT;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return;
    item.mask = TVIF_STATE;
    item.stateMask = TVIS_CUT;
    item.state = on ? TVIS_CUT : 0;
    SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

std::u16string loadText(UINT id, int capacity) {
    std::u16string text(size_t(capacity), u'\0');
    int length = LoadStringW(GetModuleHandleW(nullptr), id, text.data(), capacity);
    text.resize(length > 0 ? size_t(length) : 0);
    return text;
}

}  // namespace

int MenuTree::selectedMenu() const { return menuOf(next(nullptr, TVGN_CARET)); }

bool MenuTree::addSeparator() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    if (!selected) return false;
    return insertItem(selected, u"[--]", nullptr, nullptr, Separator, -1) != nullptr;
}

bool MenuTree::insertTool(ToolCode code) {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    const ToolRow& row = toolRow(code);
    if (!selected || row.captionId == 0) return false;
    std::u16string caption = loadText(row.captionId, ToolCaptionCapacity);
    if (size_t bar = caption.find(u'|'); bar != std::u16string::npos) caption.resize(bar);
    const WCHAR target[] = {u'|', WCHAR(uint32_t(code)), u'\0'};
    return insertItem(selected, caption.c_str(), target, u"", Shortcut, icons.iconFor(target)) != nullptr;
}

bool MenuTree::addContacts() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    MenuItem* item = itemOf(selected);
    if (!item || item->kind != Folder) return false;
    WCHAR folder[MAX_PATH] = {};
    if (!SHGetSpecialFolderPath(ownerWindow, folder, CSIDL_STARTMENU, FALSE)) return false;
    std::u16string path = std::u16string(folder) + u"\\Contacts.lnk";
    if (!fileExists(path.c_str())) return false;
    std::u16string caption = loadText(IDS_CONTACTS, ToolCaptionCapacity);
    return insertItem(selected, caption.c_str(), path.c_str(), u"", Shortcut, icons.iconFor(path.c_str())) !=
           nullptr;
}

bool MenuTree::addShortcut() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    if (!selected || !askEntryTexts) return false;
    EntryTexts texts;
    texts.kind = Shortcut;
    if (!askEntryTexts(texts)) return false;
    return insertItem(selected, texts.caption.c_str(), texts.target.c_str(), texts.arguments.c_str(), texts.kind,
                      -1) != nullptr;
}

bool MenuTree::addFolder() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    if (!selected || !askEntryTexts) return false;
    EntryTexts texts;
    texts.kind = Folder;
    if (!askEntryTexts(texts)) return false;
    if (!insertItem(selected, texts.caption.c_str(), texts.target.c_str(), texts.arguments.c_str(), texts.kind, -1))
        return false;
    SendMessageW(treeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(selected));
    return true;
}

bool MenuTree::addSmsShortcut() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    if (!selected || !askSmsNumber) return false;
    std::u16string number;
    if (!askSmsNumber(number)) return false;
    std::u16string caption = loadText(IDS_TOOL_NEW_SMS, ToolCaptionCapacity);
    std::u16string arguments = u"-service \"SMS\" -to \"" + number + u"\"";
    return insertItem(selected, caption.c_str(), u"\\windows\\tmail.exe", arguments.c_str(), Shortcut, -1) != nullptr;
}

bool MenuTree::editSelected() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    MenuItem* item = itemOf(selected);
    if (!item || !askEntryTexts) return false;
    bool isRoot = selected == roots[Right] || selected == roots[Left];
    EntryTexts texts{item->caption.c_str(), item->target.c_str(), item->arguments.c_str(), item->kind, isRoot};
    if (!askEntryTexts(texts)) return false;
    item->setCaption(texts.caption.c_str());
    item->setTarget(texts.target.c_str());
    item->setArguments(texts.arguments.c_str());
    int image = isRoot ? RootImage
                : item->kind == Separator ? SeparatorImage
                : item->kind == Folder    ? FolderImage
                                          : icons.iconFor(item->target.c_str());
    TVITEMW node{};
    node.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    node.hItem = selected;
    node.pszText = const_cast<WCHAR*>(item->caption.c_str());
    node.iImage = image;
    node.iSelectedImage = image;
    SendMessageW(treeView, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&node));
    commit(menuOf(selected));
    return true;
}

bool MenuTree::deleteSelected() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    if (!selected || selected == roots[Right] || selected == roots[Left]) return false;
    int key = menuOf(selected);
    if (cutNode && within(treeView, cutNode, selected)) cutNode = nullptr;
    SendMessageW(treeView, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(selected));
    commit(key);
    return true;
}

bool MenuTree::deleteAll(int key) {
    if (key != Right && key != Left) return false;
    if (cutNode && menuOf(cutNode) == key) cutNode = nullptr;
    deleteMenu(key);
    roots[key] = nullptr;  // the old root is gone; a failed re-creation leaves no stale handle
    HTREEITEM fresh = createDefaultMenu(false, key);
    if (!fresh) return true;
    roots[key] = fresh;
    SendMessageW(treeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(fresh));
    commit(key);
    return true;
}

bool MenuTree::cut() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    if (!selected || selected == roots[Right] || selected == roots[Left]) return false;
    if (cutNode) setCutBit(treeView, cutNode, false);
    setCutBit(treeView, selected, true);
    cutNode = selected;
    return true;
}

bool MenuTree::canPaste(HTREEITEM target) const {
    return cutNode && target && !within(treeView, target, cutNode);
}

bool MenuTree::paste() {
    HTREEITEM target = next(nullptr, TVGN_CARET);
    if (!target || !canPaste(target)) return false;
    int targetKey = menuOf(target);
    int sourceKey = menuOf(cutNode);
    HTREEITEM moving = cutNode;
    cutNode = nullptr;
    MenuItem* item = itemOf(target);
    HTREEITEM moved = nullptr;
    if (item && item->kind == Folder) {
        moved = moveSubtree(moving, target, TVI_LAST);
    } else {
        HTREEITEM parent = next(target, TVGN_PARENT);
        moved = moveSubtree(moving, parent ? parent : TVI_ROOT, target);
    }
    if (!moved) {
        setCutBit(treeView, moving, false);  // nothing moved: the entry just loses its mark
        return false;
    }
    commit(targetKey);
    if (sourceKey != targetKey) commit(sourceKey);
    return true;
}

bool MenuTree::moveUp() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    if (!selected || selected == roots[Right] || selected == roots[Left]) return false;
    HTREEITEM previous = next(selected, TVGN_PREVIOUS);
    return previous && swapSiblings(previous, selected, true);
}

bool MenuTree::moveDown() {
    HTREEITEM selected = next(nullptr, TVGN_CARET);
    if (!selected || selected == roots[Right] || selected == roots[Left]) return false;
    HTREEITEM following = next(selected, TVGN_NEXT);
    return following && swapSiblings(selected, following, false);
}

bool MenuTree::swapSiblings(HTREEITEM upper, HTREEITEM lower, bool selectLower) {
    if (!upper || !lower) return false;
    SendMessageW(treeView, WM_SETREDRAW, FALSE, 0);
    HTREEITEM parent = next(upper, TVGN_PARENT);
    if (!parent) parent = TVI_ROOT;
    // Moving the node without children keeps the other one's subtree as it is (and expanded).
    HTREEITEM moving = next(upper, TVGN_CHILD) ? lower : upper;
    if (cutNode && within(treeView, cutNode, moving)) cutNode = nullptr;
    HTREEITEM moved = nullptr;
    if (moving == upper) {
        moved = moveSubtree(upper, parent, lower);
        if (moved) upper = moved;
    } else {
        HTREEITEM before = next(upper, TVGN_PREVIOUS);
        moved = moveSubtree(lower, parent, before ? before : TVI_FIRST);
        if (moved) lower = moved;
    }
    if (moved) {
        commit(menuOf(lower));
        SendMessageW(treeView, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(selectLower ? lower : upper));
    }
    SendMessageW(treeView, WM_SETREDRAW, TRUE, 0);
    return moved != nullptr;
}
