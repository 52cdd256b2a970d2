#include "menu/MenuIcons.h"

#include <string>
#include <vector>

#include "menu/IconList.h"
#include "menu/MenuTree.h"

namespace {

const WCHAR* const RefresherClass = u"PomoIconRefresher";

// The steps, as messages of the refresher's own class.
constexpr UINT RootStep = WM_USER + 1;  // wParam: the key; result: the root node
constexpr UINT TakeStep = WM_USER + 2;  // lParam: Taken*; result: nonzero when the node exists
constexpr UINT SetStep = WM_USER + 3;   // lParam: const Picture*; result: nonzero when it was set

struct Taken {
    HTREEITEM node = nullptr;
    std::vector<HTREEITEM> children;  // first to last
    bool wanted = false;               // a shortcut, not a root
    const MenuItem* item = nullptr;
    std::u16string target;
};

struct Picture {
    HTREEITEM node = nullptr;
    const MenuItem* item = nullptr;  // compared, never read, off the user-interface thread
    std::u16string target;
    int fixed = -1;         // the picture when the shell is not asked
    HICON icon = nullptr;   // else the shell's icon, or none
};

HTREEITEM nextNode(HWND tree, HTREEITEM node, UINT code) {
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(node)));
}

// The item a live node carries; false for a stale node.
bool readNode(HWND tree, HTREEITEM node, MenuItem** item) {
    TVITEMW fields{};
    fields.mask = TVIF_PARAM;
    fields.hItem = node;
    if (!SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&fields))) return false;
    *item = reinterpret_cast<MenuItem*>(fields.lParam);
    return true;
}

}  // namespace

IconRefresher::IconRefresher(MenuTree& tree, IconList& icons) : tree_(tree), icons_(icons) {
    WNDCLASSW description{};
    description.lpfnWndProc = &IconRefresher::procedure;
    description.lpszClassName = RefresherClass;
    RegisterClassW(&description);  // a second tree of the process finds the class already there
    window_ = CreateWindowExW(0, RefresherClass, u"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    if (window_) SetWindowLongW(window_, GWL_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

IconRefresher::~IconRefresher() {
    if (window_) {
        SetWindowLongW(window_, GWL_USERDATA, 0);
        DestroyWindow(window_);
    }
}

void IconRefresher::refresh(int key) const { refreshIconsThrough(window_, key); }

LRESULT CALLBACK IconRefresher::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<IconRefresher*>(GetWindowLongW(window, GWL_USERDATA));
    if (!self || message < RootStep || message > SetStep) return DefWindowProcW(window, message, wParam, lParam);
    MenuTree& tree = self->tree_;
    HWND view = tree.treeView;
    switch (message) {
        case RootStep:
            return reinterpret_cast<LRESULT>(tree.root(int(wParam)));
        case TakeStep: {
            auto* taken = reinterpret_cast<Taken*>(lParam);
            MenuItem* item = nullptr;
            if (!readNode(view, taken->node, &item)) return 0;
            for (HTREEITEM child = nextNode(view, taken->node, TVGN_CHILD); child; child = nextNode(view, child, TVGN_NEXT))
                taken->children.push_back(child);
            bool root = taken->node == tree.roots[Right] || taken->node == tree.roots[Left];
            if (item && item->kind == Shortcut && !root) {
                taken->wanted = true;
                taken->item = item;
                taken->target = item->target.c_str();
            }
            return 1;
        }
        case SetStep: {
            const auto* picture = reinterpret_cast<const Picture*>(lParam);
            MenuItem* item = nullptr;
            // A node deleted or edited since it was read keeps what the edit gave it.
            if (!readNode(view, picture->node, &item) || item != picture->item) return 0;
            if (picture->target != item->target.c_str()) return 0;
            int image = picture->icon ? self->icons_.appendIcon(picture->icon)
                                      : (picture->fixed >= 0 ? picture->fixed : NoPictureImage);
            TVITEMW fields{};
            fields.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
            fields.hItem = picture->node;
            fields.iImage = image;
            fields.iSelectedImage = image;
            return SendMessageW(view, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&fields));
        }
        default:
            return 0;
    }
}

bool refreshIconsThrough(HWND window, int key) {
    if (key != Right && key != Left) return false;
    auto root = reinterpret_cast<HTREEITEM>(SendMessageW(window, RootStep, WPARAM(key), 0));
    if (!root) return false;

    // The walk list, used as a ring: a node's slot is free again once it has been taken.
    std::vector<HTREEITEM> walk(IconWalkLimit);
    size_t front = 0, waiting = 0;
    walk[0] = root;
    waiting = 1;
    bool complete = true;
    while (waiting > 0) {
        Taken taken;
        taken.node = walk[front];
        front = (front + 1) % IconWalkLimit;
        --waiting;
        if (!SendMessageW(window, TakeStep, 0, reinterpret_cast<LPARAM>(&taken))) {
            if (!IsWindow(window)) return false;
            continue;  // deleted by an edit meanwhile
        }
        for (HTREEITEM child : taken.children) {
            if (waiting == IconWalkLimit) {
                complete = false;
                break;
            }
            walk[(front + waiting) % IconWalkLimit] = child;
            ++waiting;
        }
        if (!taken.wanted) continue;

        Picture picture;
        picture.node = taken.node;
        picture.item = taken.item;
        picture.target = std::move(taken.target);
        picture.fixed = IconList::fixedPicture(picture.target.c_str());
        if (picture.fixed < 0) picture.icon = IconList::shellIcon(picture.target.c_str());
        SendMessageW(window, SetStep, 0, reinterpret_cast<LPARAM>(&picture));
        if (picture.icon) DestroyIcon(picture.icon);
    }
    return complete;
}
