#include "menu/MenuIcons.h"

#include <string>
#include <vector>

#include "menu/IconList.h"
#include "menu/MenuTree.h"

namespace {

const WCHAR* const RefresherClass = u"PomoIconRefresher";

// The steps, as messages of the refresher's own class. Nodes are taken and pictures set a batch at
// a time: each step is a hand-over to the user-interface thread and back, which would cost more
// than the rest of a long menu's refresh if made for every entry.
constexpr UINT RootStep = WM_USER + 1;  // wParam: the key; result: the root node
constexpr UINT TakeStep = WM_USER + 2;  // wParam: count; lParam: Taken[count]; result: nonzero
constexpr UINT SetStep = WM_USER + 3;   // wParam: count; lParam: const Picture[count]; result: nonzero
constexpr size_t StepBatch = 256;        // nodes taken, and so pictures set, in one step at most

struct Taken {
    HTREEITEM node = nullptr;
    bool exists = false;               // the node was there when taken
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
            auto* batch = reinterpret_cast<Taken*>(lParam);
            for (size_t i = 0; i < size_t(wParam); ++i) {
                Taken* taken = &batch[i];
                MenuItem* item = nullptr;
                if (!readNode(view, taken->node, &item)) continue;  // deleted by an edit meanwhile
                taken->exists = true;
                for (HTREEITEM child = nextNode(view, taken->node, TVGN_CHILD); child;
                     child = nextNode(view, child, TVGN_NEXT))
                    taken->children.push_back(child);
                bool root = taken->node == tree.roots[Right] || taken->node == tree.roots[Left];
                if (item && item->kind == Shortcut && !root) {
                    taken->wanted = true;
                    taken->item = item;
                    taken->target = item->target.c_str();
                }
            }
            return 1;
        }
        case SetStep: {
            const auto* pictures = reinterpret_cast<const Picture*>(lParam);
            for (size_t i = 0; i < size_t(wParam); ++i) {
                const Picture* picture = &pictures[i];
                MenuItem* item = nullptr;
                // A node deleted or edited since it was read keeps what the edit gave it.
                if (!readNode(view, picture->node, &item) || item != picture->item) continue;
                if (picture->target != item->target.c_str()) continue;
                int image = picture->icon ? self->icons_.appendIcon(picture->icon)
                                          : (picture->fixed >= 0 ? picture->fixed : NoPictureImage);
                TVITEMW fields{};
                fields.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
                fields.hItem = picture->node;
                fields.iImage = image;
                fields.iSelectedImage = image;
                SendMessageW(view, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&fields));
            }
            return 1;
        }
        default:
            return 0;
    }
}

bool refreshIconsThrough(HWND window, int key, size_t nodeLimit) {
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
        std::vector<Taken> batch;
        while (waiting > 0 && batch.size() < StepBatch && nodeLimit > 0) {
            --nodeLimit;
            batch.emplace_back().node = walk[front];
            front = (front + 1) % IconWalkLimit;
            --waiting;
        }
        if (batch.empty()) return false;  // the limit reached: the rest waits
        if (!SendMessageW(window, TakeStep, WPARAM(batch.size()), reinterpret_cast<LPARAM>(batch.data())))
            return false;  // the refresher is gone
        std::vector<Picture> pictures;
        for (Taken& taken : batch) {
            if (!taken.exists) continue;
            for (HTREEITEM child : taken.children) {
                if (waiting == IconWalkLimit) {
                    complete = false;
                    break;
                }
                walk[(front + waiting) % IconWalkLimit] = child;
                ++waiting;
            }
            if (!taken.wanted) continue;
            Picture& picture = pictures.emplace_back();
            picture.node = taken.node;
            picture.item = taken.item;
            picture.target = std::move(taken.target);
            picture.fixed = IconList::fixedPicture(picture.target.c_str());
            if (picture.fixed < 0) picture.icon = IconList::shellIcon(picture.target.c_str());
        }
        if (!pictures.empty()) {
            SendMessageW(window, SetStep, WPARAM(pictures.size()), reinterpret_cast<LPARAM>(pictures.data()));
            for (const Picture& picture : pictures)
                if (picture.icon) DestroyIcon(picture.icon);
        }
    }
    return complete;
}
