#include "menu/PopupBuilder.h"

#include <vector>

#include "menu/MenuImages.h"
#include "menu/MenuItem.h"
#include "menu/MenuKey.h"
#include "menu/MenuTree.h"
#include "resources/resource.h"

namespace {

int menuIndex(int key) { return key == Right ? Right : Left; }

UINT registerCommand(PopupCommands& commands, int key, MenuItem* item) {
    std::vector<MenuItem*>& table = commands.items[menuIndex(key)];
    table.push_back(item);
    return UINT((table.size() - 1) * 2 + UINT(menuIndex(key)) + 1);
}

HMENU createPopup(PopupCommands& commands) {
    ++commands.counts.menusCreated;
    return CreatePopupMenu();
}

void append(PopupCommands& commands, HMENU menu, UINT flags, UINT_PTR id, LPCWSTR item) {
    ++commands.counts.entriesAppended;
    AppendMenuW(menu, flags, id, item);  // a failed append simply leaves the entry out
}

// The row field has five bits; rows beyond what it holds carry no digit, and neither does 31.
int storedRow(int row) { return row > 31 ? 31 : row; }

HTREEITEM nextNode(HWND view, HTREEITEM node, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(view, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(node)));
}

// What the build needs of one node, asked of the tree view once.
struct NodeInfo {
    HTREEITEM node = nullptr;
    MenuItem* item = nullptr;
    int image = -1;
    HTREEITEM firstChild = nullptr;
};

NodeInfo readNode(HWND view, HTREEITEM node) {
    NodeInfo info;
    info.node = node;
    TVITEMW fields{};
    fields.mask = TVIF_PARAM | TVIF_IMAGE;
    fields.hItem = node;
    if (SendMessageW(view, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields))) {
        info.item = reinterpret_cast<MenuItem*>(fields.lParam);
        info.image = fields.iImage;
    }
    // Only folders (roots among them) hold entries, so only they are asked for children: a
    // build of a large menu is mostly leaves, and each question is a message.
    if (info.item && info.item->kind == Folder) info.firstChild = nextNode(view, node, TVGN_CHILD);
    return info;
}

PopupLayout layoutFor(const MenuTree& tree, int key) {
    return tree.popupLayout ? tree.popupLayout(menuIndex(key)) : PopupLayout{};
}

// The pages of one folder being filled.
struct FolderFrame {
    HTREEITEM node;
    bool isRoot;        // the folder is a menu root (its more entries say so)
    HMENU current;      // the page entries go into
    int row;            // the row counter of the current page
    MenuItem* tenth;    // the entry numbered 10 on the current page, if any
    HTREEITEM child;    // the next child to build
};

class Builder {
public:
    Builder(MenuTree& tree, int key, const PopupLayout& layout)
        : tree_(tree), commands_(tree.popupCommands), view_(tree.treeView), key_(key), ownerDrawn_(layout.ownerDrawn),
          paging_(layout.paging), rowsNum_(layout.rows) {
        LoadStringW(GetModuleHandleW(nullptr), IDS_MORE, moreText_, int(sizeof moreText_ / sizeof moreText_[0]));
    }

    void build(HTREEITEM node, HMENU parentMenu) {
        enter(readNode(view_, node), parentMenu, isRootNode(nextNode(view_, node, TVGN_PARENT)));
        while (!frames_.empty()) {
            size_t top = frames_.size() - 1;
            HTREEITEM child = frames_[top].child;
            if (!child) {
                frames_.pop_back();
                continue;
            }
            HTREEITEM sibling = nextNode(view_, child, TVGN_NEXT);
            frames_[top].child = sibling;
            FolderFrame& frame = frames_[top];
            if (paging_ && frame.row == rowsNum_ && sibling) {
                HMENU page = createPopup(commands_);
                appendMore(frame.current, page, frame.isRoot);
                frame.current = page;
                frame.row = 1;
                // The 0 belongs to the more entry now: the tenth entry of the closed page gives it up.
                if (frame.tenth)
                    frame.tenth->entryFlags = MenuItem::makeEntryFlags(frame.tenth->entryKey(), frame.tenth->entryTopLevel(),
                                                                       frame.tenth->entryRow() + 1);
                frame.tenth = nullptr;
            }
            NodeInfo info = readNode(view_, child);
            bool emptyFolder = info.item && info.item->kind == Folder && !info.firstChild;
            if (info.item && info.image != SeparatorImage && !emptyFolder) {
                info.item->entryFlags =
                    MenuItem::makeEntryFlags(info.item->entryKey(), info.item->entryTopLevel(), storedRow(frame.row));
                if (frame.row == 10) frame.tenth = info.item;
                ++frame.row;
            }
            enter(info, frame.current, frame.isRoot);  // may add a frame: `frame` is not used after this
        }
    }

private:
    bool isRootNode(HTREEITEM node) const { return node && (node == tree_.rightRoot() || node == tree_.leftRoot()); }

    // Step into one node: its flags, then its entry, and for a folder with children a frame.
    // `topLevel`: the node's parent is a menu root (known from the frame, not asked again).
    void enter(const NodeInfo& info, HMENU parentMenu, bool topLevel) {
        MenuItem* item = info.item;
        if (!item) return;  // a node without an entry has nothing to show
        item->entryFlags = MenuItem::makeEntryFlags(key_, topLevel, item->entryRow());
        if (!info.firstChild) {
            appendLeaf(info, parentMenu, topLevel);
            return;
        }
        HMENU popup = createPopup(commands_);
        item->popup = popup;
        if (parentMenu) {
            if (ownerDrawn_)
                append(commands_, parentMenu, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(popup),
                       reinterpret_cast<LPCWSTR>(info.node));
            else
                append(commands_, parentMenu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup), item->caption.c_str());
        }
        frames_.push_back(FolderFrame{info.node, isRootNode(info.node), popup, 1, nullptr, info.firstChild});
    }

    void appendLeaf(const NodeInfo& info, HMENU parentMenu, bool topLevel) {
        MenuItem* item = info.item;
        if (!parentMenu || item->kind == Folder) return;  // an empty folder is left out
        UINT command = registerCommand(commands_, key_, item);
        if (item->kind == Separator) {
            ULONG_PTR data = SeparatorDataFirst + ULONG_PTR(menuIndex(key_)) * 2 + (topLevel ? 1 : 0);
            if (ownerDrawn_) append(commands_, parentMenu, MF_SEPARATOR | MF_OWNERDRAW, command, reinterpret_cast<LPCWSTR>(data));
            else append(commands_, parentMenu, MF_SEPARATOR, command, nullptr);
            return;
        }
        if (ownerDrawn_)
            append(commands_, parentMenu, MF_STRING | MF_OWNERDRAW, command, reinterpret_cast<LPCWSTR>(info.node));
        else
            append(commands_, parentMenu, MF_STRING, command, item->caption.c_str());
    }

    void appendMore(HMENU menu, HMENU page, bool rootPages) {
        if (ownerDrawn_) {
            ULONG_PTR data = ULONG_PTR(menuIndex(key_)) * 2 + (rootPages ? 1 : 0);
            append(commands_, menu, MF_POPUP | MF_OWNERDRAW, reinterpret_cast<UINT_PTR>(page), reinterpret_cast<LPCWSTR>(data));
        } else {
            append(commands_, menu, MF_POPUP, reinterpret_cast<UINT_PTR>(page), moreText_);
        }
    }

    MenuTree& tree_;
    PopupCommands& commands_;
    HWND view_;
    int key_;
    bool ownerDrawn_;
    bool paging_;
    LONG rowsNum_;
    WCHAR moreText_[64] = {};
    std::vector<FolderFrame> frames_;  // the folders open on the way down, innermost last
};

}  // namespace

void rebuildPopup(MenuTree& tree, int key) {
    if (key != Right && key != Left) return;
    HTREEITEM root = tree.root(key);
    if (!root) return;
    // Every popup of a build hangs below the root's, so a root without one (a menu just loaded)
    // leaves nothing to destroy: the walk over every node is spared.
    MenuItem* rootItem = tree.itemOf(root);
    if (!rootItem || rootItem->popup) destroyPopups(tree, root);
    tree.popupCommands.items[key].clear();
    buildPopup(tree, root, nullptr, key);
}

void destroyPopups(MenuTree& tree, HTREEITEM node) {
    if (!node) return;
    // Children first, by a walk with a stack of its own: no depth of folders exhausts the stack.
    struct Visit {
        HTREEITEM node;
        HTREEITEM nextChild;
    };
    std::vector<Visit> path{{node, nextNode(tree.treeView, node, TVGN_CHILD)}};
    while (!path.empty()) {
        Visit& visit = path.back();
        if (visit.nextChild) {
            HTREEITEM child = visit.nextChild;
            visit.nextChild = nextNode(tree.treeView, child, TVGN_NEXT);
            path.push_back(Visit{child, nextNode(tree.treeView, child, TVGN_CHILD)});
            continue;
        }
        if (MenuItem* item = tree.itemOf(visit.node)) item->destroyPopup();
        path.pop_back();
    }
}

void buildPopup(MenuTree& tree, HTREEITEM node, HMENU parentMenu, int key) {
    if (!node) return;
    Builder(tree, key, layoutFor(tree, key)).build(node, parentMenu);
}

MenuItem* itemForCommand(const MenuTree& tree, UINT command) {
    if (command == 0) return nullptr;
    UINT slot = command - 1;
    const std::vector<MenuItem*>& table = tree.popupCommands.items[slot & 1];
    size_t index = slot >> 1;
    return index < table.size() ? table[index] : nullptr;
}
