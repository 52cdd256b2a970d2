#include "menu/MenuTree.h"

#include <vector>

#include "menu/MenuImages.h"
#include "menu/PopupBuilder.h"

namespace {

constexpr int TextCapacity = 260;  // node texts are read back into buffers this long

}  // namespace

MenuTree::MenuTree(HWND owner, HWND tree)
    : treeView(tree), ownerWindow(owner), icons(owner), iconRefresher(*this, icons) {
    SendMessageW(treeView, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(icons.handle()));
}

MenuTree::~MenuTree() {
    deleteMenu(Left);
    deleteMenu(Right);
}

HTREEITEM MenuTree::next(HTREEITEM node, UINT code) const {
    return reinterpret_cast<HTREEITEM>(SendMessageW(treeView, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(node)));
}

MenuItem* MenuTree::itemOf(HTREEITEM node) const {
    if (!node) return nullptr;
    TVITEMW item{};
    item.mask = TVIF_PARAM;
    item.hItem = node;
    if (!SendMessageW(treeView, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    return reinterpret_cast<MenuItem*>(item.lParam);
}

int MenuTree::menuOf(HTREEITEM node) const {
    if (!node) return NoMenu;
    HTREEITEM at = node;
    while (at != roots[Left] && at != roots[Right]) {
        HTREEITEM parent = next(at, TVGN_PARENT);
        if (!parent) break;
        at = parent;
    }
    return at == roots[Right] ? Right : Left;
}

void MenuTree::deleteMenu(int key) {
    HTREEITEM top = root(key);
    if (top) SendMessageW(treeView, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(top));
}

void MenuTree::nodeDeleted(const NMTREEVIEWW& notice) {
    if (notice.itemOld.lParam) items_.erase(reinterpret_cast<const MenuItem*>(notice.itemOld.lParam));
}

HTREEITEM MenuTree::insertNode(HTREEITEM parent, HTREEITEM after, const WCHAR* text, int image,
                               std::unique_ptr<MenuItem> item) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    insert.item.pszText = const_cast<WCHAR*>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = image;
    insert.item.lParam = reinterpret_cast<LPARAM>(item.get());
    auto node = reinterpret_cast<HTREEITEM>(SendMessageW(treeView, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    if (node) {
        const MenuItem* key = item.get();
        items_[key] = std::move(item);
    }
    return node;
}

int MenuTree::lookedUpPicture(const MenuItem& item) {
    switch (item.kind) {
        case Folder: return FolderImage;
        case Separator: return SeparatorImage;
        default: return icons.iconFor(item.target.c_str());
    }
}

void MenuTree::answerPicture(NMTVDISPINFOW& request) {
    if (!(request.item.mask & (TVIF_IMAGE | TVIF_SELECTEDIMAGE))) return;
    auto known = items_.find(reinterpret_cast<const MenuItem*>(request.item.lParam));
    if (known == items_.end()) return;  // not a node of ours: nothing is said
    int picture = lookedUpPicture(*known->second);
    request.item.iImage = picture;
    request.item.iSelectedImage = picture;
    request.item.mask |= TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_DI_SETITEM;
}

int MenuTree::shownPicture(HTREEITEM node, int image) {
    if (image != ShortcutImage) return image;
    MenuItem* item = itemOf(node);
    if (!item) return NoPictureImage;
    int picture = lookedUpPicture(*item);
    TVITEMW fields{};
    fields.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    fields.hItem = node;
    fields.iImage = picture;
    fields.iSelectedImage = picture;
    SendMessageW(treeView, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&fields));
    return picture;
}

HTREEITEM MenuTree::copyNode(HTREEITEM node, HTREEITEM parent, HTREEITEM after) {
    WCHAR text[TextCapacity] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
    item.hItem = node;
    item.pszText = text;
    item.cchTextMax = TextCapacity;
    if (!SendMessageW(treeView, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item))) return nullptr;
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item = item;
    insert.item.hItem = nullptr;
    return reinterpret_cast<HTREEITEM>(SendMessageW(treeView, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

void MenuTree::clearItems(HTREEITEM top) {
    // Every node of the subtree, parents first; the walk never leaves it.
    HTREEITEM at = top;
    while (at) {
        TVITEMW item{};
        item.mask = TVIF_PARAM;
        item.hItem = at;
        item.lParam = 0;
        SendMessageW(treeView, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
        if (HTREEITEM child = next(at, TVGN_CHILD)) {
            at = child;
            continue;
        }
        while (at != top && !next(at, TVGN_NEXT)) at = next(at, TVGN_PARENT);
        at = at == top ? nullptr : next(at, TVGN_NEXT);
    }
}

// The whole subtree is copied first, children after their parent in their order, and the old
// subtree then deleted at once with its item pointers cleared, so its deletion destroys no
// MenuItem. A loop rather than a recursion, so no depth of folders can exhaust the stack.
HTREEITEM MenuTree::moveSubtree(HTREEITEM node, HTREEITEM newParent, HTREEITEM insertAfter) {
    if (!node) return nullptr;
    for (HTREEITEM at = newParent; at && at != TVI_ROOT; at = next(at, TVGN_PARENT))
        if (at == node) return nullptr;

    HTREEITEM copy = copyNode(node, newParent, insertAfter);
    if (!copy) return nullptr;
    struct Pending {
        HTREEITEM oldChild;  // the next old child to copy
        HTREEITEM copy;      // where its copy goes
    };
    std::vector<Pending> pending{{next(node, TVGN_CHILD), copy}};
    bool complete = true;
    while (!pending.empty()) {
        Pending& top = pending.back();
        HTREEITEM old = top.oldChild;
        if (!old) {
            pending.pop_back();
            continue;
        }
        top.oldChild = next(old, TVGN_NEXT);
        HTREEITEM child = copyNode(old, top.copy, TVI_LAST);
        if (!child) {
            complete = false;
            break;
        }
        pending.push_back({next(old, TVGN_CHILD), child});
    }
    if (!complete) {
        // The items stay with the old nodes: the partial copy goes without them.
        clearItems(copy);
        SendMessageW(treeView, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(copy));
        return nullptr;
    }
    clearItems(node);
    SendMessageW(treeView, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(node));
    return copy;
}

void MenuTree::commit(int key) {
    if (key == NoMenu || !root(key)) return;
    rebuildPopup(*this, key);
    saveMenu(key);
}

void MenuTree::expandOrCollapse(bool expand) {
    HTREEITEM node = next(nullptr, TVGN_CARET);
    if (node && !next(node, TVGN_CHILD) && !expand) node = next(node, TVGN_PARENT);
    if (node) SendMessageW(treeView, TVM_EXPAND, expand ? TVE_EXPAND : TVE_COLLAPSE, reinterpret_cast<LPARAM>(node));
}

HTREEITEM MenuTree::insertItem(HTREEITEM place, const WCHAR* caption, const WCHAR* target, const WCHAR* arguments,
                               MenuItemKind kind, int image) {
    auto made = std::make_unique<MenuItem>(caption, target, arguments, kind);
    MenuItem* item = made.get();

    HTREEITEM parent = TVI_ROOT;
    HTREEITEM after = TVI_LAST;
    if (place != TVI_ROOT) {
        MenuItem* placeItem = itemOf(place);
        if (place == roots[Right] || place == roots[Left] || (placeItem && placeItem->kind == Folder)) {
            parent = place;
        } else {
            HTREEITEM placeParent = next(place, TVGN_PARENT);
            parent = placeParent ? placeParent : TVI_ROOT;
            HTREEITEM previous = next(place, TVGN_PREVIOUS);
            after = previous ? previous : TVI_FIRST;
        }
    }

    const WCHAR* text = item->caption.c_str();
    switch (kind) {
        case Folder:
            if (image == -1) image = FolderImage;
            break;
        case Separator:
            text = u"[--]";
            image = SeparatorImage;
            break;
        default:
            // A shortcut shows its target's picture from the start.
            if (image == -1) image = icons.iconFor(item->target.c_str());
            break;
    }

    HTREEITEM node = insertNode(parent, after, text, image, std::move(made));
    if (!node) return nullptr;
    if (place != TVI_ROOT) {
        SendMessageW(treeView, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(place));
        commit(menuOf(place));
    }
    // The new row above the selection can push it off the bottom of the view: bring it back.
    if (HTREEITEM selected = next(nullptr, TVGN_CARET))
        SendMessageW(treeView, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(selected));
    return node;
}
