/*
 * Turns window messages into changes on a node model and repaints the result. handle() is the
 * entry point: it resolves item handles to model indices, calls one worker per message, and passes
 * messages it has no case for to DefWindowProcW. The workers share the caret, the top row and the
 * model. notify() sends synchronously, so a worker can be re-entered in the middle; it therefore
 * keeps a handle across the call and compares indices afterwards. Changes end in changed(), which
 * only invalidates; paint() later clamps the scroll position, asks the parent for pictures and
 * draws from a fresh layout.
 */
#include "platform/controls/TreeViewControl.h"

#include <algorithm>
#include <cstring>

#include "platform/base/Errors.h"
#include "platform/controls/TreeViewPainter.h"
#include "platform/gdi/GdiApi.h"
#include "platform/input/InputApi.h"
#include "platform/kernel/Device.h"
#include "platform/text/WideText.h"
#include "platform/windows/WindowApi.h"

namespace platform {

namespace {

// No TVIF_TEXT here: describe() never fills in a text pointer, so a parent that wants the text of
// a node in a notification has to ask with TVM_GETITEM.
constexpr UINT kNotifyMask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;

}  // namespace

TreeViewControl::TreeViewControl(HWND window) : window_(window) {}

// Only the fallback font made by font() belongs to the control. The image lists and a font set
// with WM_SETFONT are left alone, so whoever supplied them must destroy them.
TreeViewControl::~TreeViewControl() {
    if (defaultFont_) DeleteObject(defaultFont_);
}

// ---------------------------------------------------------------------------------------------
// Messages

LRESULT TreeViewControl::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case TVM_INSERTITEMW:
            return reinterpret_cast<LRESULT>(insertItem(reinterpret_cast<const TVINSERTSTRUCTW*>(lParam)));
        case TVM_DELETEITEM:
            return deleteItem(reinterpret_cast<HTREEITEM>(lParam));
        case TVM_GETITEMW:
            return getItem(reinterpret_cast<TVITEMW*>(lParam));
        case TVM_SETITEMW:
            return setItem(reinterpret_cast<const TVITEMW*>(lParam));
        case TVM_GETNEXTITEM:
            return reinterpret_cast<LRESULT>(nextItem(UINT(wParam), reinterpret_cast<HTREEITEM>(lParam)));
        case TVM_SELECTITEM: {
            HTREEITEM handle = reinterpret_cast<HTREEITEM>(lParam);
            // The handle is resolved first, and ensureVisible() may still fail when an ancestor
            // cannot be expanded, so TRUE means that the node has a row in the view.
            if (wParam == TVGN_FIRSTVISIBLE) {
                // Shown, and as the top row when the rows below it fill the view.
                Index index = lookUp(handle);
                if (index == TreeViewModel::None || !ensureVisible(index, true)) return FALSE;
                return TRUE;
            }
            if (wParam != TVGN_CARET) return FALSE;  // no drop highlight on the phone's keypad
            // Clearing the caret goes through select() like any other move, so the parent is asked
            // and can refuse it.
            if (!handle) return select(TreeViewModel::None, TVC_UNKNOWN);
            Index index = lookUp(handle);
            // A node in the middle of its deletion can still be found by handle. It is turned away
            // here, or the caret would land on something about to be released.
            if (index == TreeViewModel::None || model_.node(index).dying) return FALSE;
            return select(index, TVC_UNKNOWN);
        }
        case TVM_EXPAND: {
            Index index = lookUp(reinterpret_cast<HTREEITEM>(lParam));
            if (index == TreeViewModel::None) return FALSE;
            return expand(index, UINT(wParam), false);
        }
        case TVM_ENSUREVISIBLE: {
            Index index = lookUp(reinterpret_cast<HTREEITEM>(lParam));
            if (index == TreeViewModel::None) return FALSE;
            return ensureVisible(index);
        }
        case TVM_HITTEST:
            return reinterpret_cast<LRESULT>(hitTest(reinterpret_cast<TVHITTESTINFO*>(lParam)));
        case TVM_GETITEMRECT:
            // The rectangle is input as well as output: itemRect() reads the item handle from its
            // first bytes before writing the result there.
            return itemRect(BOOL(wParam), reinterpret_cast<RECT*>(lParam));
        case TVM_GETCOUNT:
            return LRESULT(model_.count());
        case TVM_SORTCHILDREN:
            return sortChildren(reinterpret_cast<HTREEITEM>(lParam), wParam != 0);
        case TVM_GETVISIBLECOUNT:
            return layout().pageRows();
        case TVM_GETITEMHEIGHT:
            return layout().metrics.itemHeight;
        case TVM_GETINDENT:
            return layout().metrics.indent;
        case TVM_SETIMAGELIST: {
            HIMAGELIST list = reinterpret_cast<HIMAGELIST>(lParam);
            // Any other list kind gets no slot and changes nothing. The replaced list is returned
            // rather than destroyed, so the caller decides what becomes of it.
            HIMAGELIST* slot = wParam == TVSIL_NORMAL ? &normalImages_ : wParam == TVSIL_STATE ? &stateImages_ : nullptr;
            if (!slot) return 0;
            HIMAGELIST previous = *slot;
            *slot = list;
            changed();
            return reinterpret_cast<LRESULT>(previous);
        }
        case TVM_GETIMAGELIST:
            if (wParam == TVSIL_NORMAL) return reinterpret_cast<LRESULT>(normalImages_);
            if (wParam == TVSIL_STATE) return reinterpret_cast<LRESULT>(stateImages_);
            return 0;
        case WM_SETREDRAW:
            // Set before changed() is called. Switching off makes that call do nothing, while
            // switching on invalidates once for everything that changed in between: 500 insertions
            // with redraw off cost one repaint at the end.
            redraw_ = wParam != 0;
            DefWindowProcW(window_, message, wParam, lParam);
            changed();
            return 0;
        case WM_GETDLGCODE:
            // Inside a dialog the arrow keys would otherwise move the focus between controls and
            // never reach keyDown().
            return DLGC_WANTARROWS | DLGC_WANTCHARS;
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND: {
            RECT client{};
            GetClientRect(window_, &client);
            FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_WINDOW));
            // Nonzero tells the system that the background is done, so BeginPaint does not leave
            // the erasing to paint().
            return 1;
        }
        case WM_SETFONT:
            // Has to come first: font() reads the font back from DefWindowProcW with WM_GETFONT,
            // so the control keeps no copy of its own.
            DefWindowProcW(window_, message, wParam, lParam);
            changed();  // the rows are measured with the new font
            return 0;
        case WM_KEYDOWN:
            return keyDown(wParam);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_SIZE:
            // The painter is told whether the tree has the focus, and the size decides how many
            // rows make a page, so each of these three makes the present picture stale.
            changed();
            return DefWindowProcW(window_, message, wParam, lParam);
        case WM_DESTROY:
            // Done while the window still exists, because notify() needs it to find the parent and
            // the control id.
            deleteAll();
            return DefWindowProcW(window_, message, wParam, lParam);
        default:
            return DefWindowProcW(window_, message, wParam, lParam);
    }
}

// ---------------------------------------------------------------------------------------------
// Nodes

HTREEITEM TreeViewControl::insertItem(const TVINSERTSTRUCTW* insert) {
    // Resolves the parent, then the place among its children, and only then creates the node, so a
    // refused request leaves the model unchanged. An unknown or dying parent gives null; a missing
    // text becomes an empty one.
    if (!insert) return nullptr;
    Index parent = TreeViewModel::Top;
    if (insert->hParent && insert->hParent != TVI_ROOT) {
        parent = lookUp(insert->hParent);
        if (parent == TreeViewModel::None || model_.node(parent).dying) return nullptr;
    }
    const TVITEMW& item = insert->item;
    const WCHAR* text = (item.mask & TVIF_TEXT) && item.pszText ? item.pszText : u"";

    TreeViewModel::Place place = TreeViewModel::Place::Last;
    Index sibling = TreeViewModel::None;
    HTREEITEM after = insert->hInsertAfter;
    if (after == TVI_FIRST) {
        place = TreeViewModel::Place::First;
    } else if (after == TVI_SORT) {
        // After the last sibling whose text does not sort behind the new one.
        place = TreeViewModel::Place::First;
        // Relies on the siblings being in order already, as the walk stops at the first one that
        // sorts behind. Inserting "b" into "a", "c" passes "a", stops at "c" and places the node
        // after "a"; into "c", "a" it stops at once and the node becomes first. A text equal to
        // existing ones goes after them.
        for (Index at = model_.node(parent).firstChild; at != TreeViewModel::None; at = model_.node(at).next) {
            if (_wcsicmp(model_.node(at).text.c_str(), text) > 0) break;
            place = TreeViewModel::Place::After;
            sibling = at;
        }
    } else if (after && after != TVI_LAST && after != TVI_ROOT) {
        // A sibling of another parent, or one that is gone, puts the node last.
        Index index = lookUp(after);
        // The parent is compared because linking behind a node from another branch would mix two
        // child lists. On a mismatch the place stays Last.
        if (index != TreeViewModel::None && model_.node(index).parent == parent) {
            place = TreeViewModel::Place::After;
            sibling = index;
        }
    }

    Index index = model_.insert(parent, place, sibling);
    if (index == TreeViewModel::None) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    TreeViewModel::Node& n = model_.node(index);
    n.text.assign(text);
    // Fields whose mask bit is missing keep the values the model gave the new node.
    if (item.mask & TVIF_IMAGE) n.image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE) n.selectedImage = item.iSelectedImage;
    if (item.mask & TVIF_PARAM) n.param = item.lParam;
    // Only bits named in stateMask count, and TVIS_SELECTED is dropped even then: the selected bit
    // has to go with caret_, which an insertion does not move. An expanded bit is accepted as it
    // is, without any expansion notification.
    if (item.mask & TVIF_STATE) n.state = uint16_t(item.state & item.stateMask & ~TVIS_SELECTED);
    changed();
    return model_.handleOf(index);
}

BOOL TreeViewControl::deleteItem(HTREEITEM handle) {
    // No handle and TVI_ROOT both mean the whole tree. A single node that is already being deleted
    // is refused, so a handler for TVN_DELETEITEM cannot start the same deletion again.
    if (!handle || handle == TVI_ROOT) {
        deleteAll();
        return TRUE;
    }
    Index index = lookUp(handle);
    if (index == TreeViewModel::None || model_.node(index).dying) return FALSE;
    return deleteSubtree(index) ? TRUE : FALSE;
}

void TreeViewControl::deleteAll() {
    // With every node going, the caret simply goes too.
    if (caret_ != TreeViewModel::None) {
        // Clearing the caret before the loop keeps deleteSubtree() from moving it from node to
        // node, with a pair of selection notifications each time.
        model_.node(caret_).state &= ~TVIS_SELECTED;
        caret_ = TreeViewModel::None;
    }
    // The first child is read anew on each round, since handlers run during a deletion and may
    // have altered the list. Each call unlinks its node, which moves the loop on.
    while (model_.node(TreeViewModel::Top).firstChild != TreeViewModel::None)
        deleteSubtree(model_.node(TreeViewModel::Top).firstChild);
    topRow_ = 0;
}

bool TreeViewControl::deleteSubtree(Index top) {
    // Kept because an index alone cannot tell whether the node was deleted, and perhaps its place
    // reused, while the parent handled a notification.
    HTREEITEM topHandle = model_.handleOf(top);
    if (caret_ != TreeViewModel::None && model_.contains(top, caret_)) {
        // The caret moves to the next sibling, else the previous one, else the parent.
        const TreeViewModel::Node& n = model_.node(top);
        // With siblings A, B, C, deleting B hands the caret to C, deleting C hands it to B, and
        // deleting an only child hands it to the parent. An only node at the top level leaves no
        // caret.
        Index next = n.next != TreeViewModel::None       ? n.next
                     : n.previous != TreeViewModel::None ? n.previous
                     : n.parent != TreeViewModel::Top    ? n.parent
                                                         : TreeViewModel::None;
        HTREEITEM nextHandle = model_.handleOf(next);
        notify(TVN_SELCHANGINGW, TVC_UNKNOWN, caret_, next, kNotifyMask);  // the move cannot be refused
        if (lookUp(topHandle) != top) return true;  // deleted meanwhile
        // The chosen successor may itself have been deleted by the handler; the caret then ends up
        // nowhere instead of on a stale index.
        if (next != TreeViewModel::None && (lookUp(nextHandle) != next || model_.node(next).dying))
            next = TreeViewModel::None;
        // Tested a second time because the handler may have moved the caret out of the subtree
        // itself, and that choice stands.
        if (caret_ != TreeViewModel::None && model_.contains(top, caret_)) {
            Index old = caret_;
            model_.node(old).state &= ~TVIS_SELECTED;
            caret_ = next;
            if (caret_ != TreeViewModel::None) model_.node(caret_).state |= TVIS_SELECTED;
            notify(TVN_SELCHANGEDW, TVC_UNKNOWN, old, caret_, kNotifyMask);
            if (lookUp(topHandle) != top) return true;
        }
    }

    // The order of these steps matters. The list is taken while the links are whole; marking all
    // nodes as dying blocks nested deletion and selection; unlinking hides them from walks through
    // the tree. Releasing waits until every notification is out, so that the parent can still read
    // any node of the subtree by its handle in each TVN_DELETEITEM.
    std::vector<Index> dying = model_.subtree(top);
    for (Index index : dying) model_.node(index).dying = true;
    model_.unlink(top);
    for (Index index : dying) notify(TVN_DELETEITEMW, TVC_UNKNOWN, index, TreeViewModel::None, TVIF_HANDLE | TVIF_PARAM);
    for (Index index : dying) {
        if (caret_ == index) caret_ = TreeViewModel::None;  // selected during its own deletion
        model_.release(index);
    }
    changed();
    return true;
}

// TVM_SORTCHILDREN: the children of `parent` (the top level for TVI_ROOT or none) in the order
// of their texts, without regard to case; equal texts keep their order. With `recurse` every
// level below is sorted too.
BOOL TreeViewControl::sortChildren(HTREEITEM parentHandle, bool recurse) {
    Index parent = TreeViewModel::Top;
    if (parentHandle && parentHandle != TVI_ROOT) {
        parent = lookUp(parentHandle);
        if (parent == TreeViewModel::None || model_.node(parent).dying) return FALSE;
    }
    // A list of parents still to do replaces recursion, so a deep tree does not use up the stack.
    // No notification is sent while sorting, so the indices held here stay good.
    std::vector<Index> pending{parent};
    while (!pending.empty()) {
        Index at = pending.back();
        pending.pop_back();
        std::vector<Index> children;
        for (Index child = model_.node(at).firstChild; child != TreeViewModel::None; child = model_.node(child).next)
            children.push_back(child);
        // The stable sort gives the order promised for equal texts: "b", "A", "a" becomes "A",
        // "a", "b".
        std::stable_sort(children.begin(), children.end(), [&](Index a, Index b) {
            return compareNoCase(model_.node(a).text.view(), model_.node(b).text.view()) < 0;
        });
        model_.reorderChildren(at, children);
        if (recurse)
            for (Index child : children)
                if (model_.node(child).firstChild != TreeViewModel::None) pending.push_back(child);
    }
    changed();
    return TRUE;
}

BOOL TreeViewControl::getItem(TVITEMW* item) {
    if (!item) return FALSE;
    Index index = lookUp(item->hItem);
    // Dying nodes are not refused here, so a parent handling TVN_DELETEITEM can still read what
    // the node holds.
    if (index == TreeViewModel::None) return FALSE;
    const TreeViewModel::Node& n = model_.node(index);
    if (item->mask & TVIF_TEXT) {
        if (item->pszText && item->cchTextMax > 0) {
            // cchTextMax counts the terminator: a text of 10 characters with cchTextMax 5 is cut
            // to 4 characters and a zero. With no buffer or no room the text is skipped, and the
            // call still succeeds.
            size_t count = std::min(n.text.size(), size_t(item->cchTextMax - 1));
            std::memcpy(item->pszText, n.text.data(), count * sizeof(WCHAR));
            item->pszText[count] = 0;
        }
    }
    if (item->mask & TVIF_IMAGE) item->iImage = n.image;
    if (item->mask & TVIF_SELECTEDIMAGE) item->iSelectedImage = n.selectedImage;
    if (item->mask & TVIF_PARAM) item->lParam = n.param;
    if (item->mask & TVIF_STATE) item->state = n.state & item->stateMask;
    // Worked out from the links at the time of the call, not stored, so it follows insertions and
    // deletions.
    if (item->mask & TVIF_CHILDREN) item->cChildren = n.firstChild != TreeViewModel::None ? 1 : 0;
    return TRUE;
}

BOOL TreeViewControl::setItem(const TVITEMW* item) {
    if (!item) return FALSE;
    Index index = lookUp(item->hItem);
    if (index == TreeViewModel::None) return FALSE;
    TreeViewModel::Node& n = model_.node(index);
    if (item->mask & TVIF_TEXT) n.text.assign(item->pszText);
    if (item->mask & TVIF_IMAGE) n.image = item->iImage;
    if (item->mask & TVIF_SELECTEDIMAGE) n.selectedImage = item->iSelectedImage;
    if (item->mask & TVIF_PARAM) n.param = item->lParam;
    // Bits outside stateMask survive: a state of 0x22 with stateMask 0x20 and new state 0 becomes
    // 0x02.
    if (item->mask & TVIF_STATE) n.state = uint16_t((n.state & ~item->stateMask) | (item->state & item->stateMask));
    changed();
    return TRUE;
}

HTREEITEM TreeViewControl::nextItem(UINT code, HTREEITEM handle) {
    const Index none = TreeViewModel::None;
    Index index = none;
    // No handle or TVI_ROOT leaves index at none, which TVGN_CHILD takes as the top level and the
    // sibling codes answer with nothing. A handle that cannot be found ends the call for every
    // code, even those that do not use it.
    if (handle && handle != TVI_ROOT) {
        index = lookUp(handle);
        if (index == none) return nullptr;
    }
    Index result = none;
    switch (code) {
        case TVGN_ROOT: result = model_.node(TreeViewModel::Top).firstChild; break;
        case TVGN_CARET: result = caret_; break;
        case TVGN_CHILD:
            result = model_.node(index == none ? TreeViewModel::Top : index).firstChild;
            break;
        case TVGN_NEXT:
            if (index != none) result = model_.node(index).next;
            break;
        case TVGN_PREVIOUS:
            if (index != none) result = model_.node(index).previous;
            break;
        case TVGN_PARENT:
            // Top is the model's own invisible root, so a top-level node reports no parent.
            if (index != none && model_.node(index).parent != TreeViewModel::Top) result = model_.node(index).parent;
            break;
        case TVGN_FIRSTVISIBLE:
            // Deletions and collapses can leave topRow_ past the end until something clamps it;
            // without this the row asked for might not exist.
            clampScroll();
            result = model_.atRow(topRow_);
            break;
        case TVGN_NEXTVISIBLE:
            // A node under a collapsed ancestor has no row, hence no neighbour on the screen.
            if (index != none && model_.shown(index)) result = model_.nextShown(index);
            break;
        case TVGN_PREVIOUSVISIBLE:
            if (index != none && model_.shown(index)) result = model_.previousShown(index);
            break;
        case TVGN_LASTVISIBLE: result = model_.lastShown(); break;
        default: break;
    }
    return model_.handleOf(result);
}

// ---------------------------------------------------------------------------------------------
// Selection and expansion

BOOL TreeViewControl::select(Index index, UINT action) {
    // Selecting the caret again sends no notification but still scrolls it back into view.
    if (index == caret_) {
        if (index != TreeViewModel::None) ensureVisible(index);
        return TRUE;
    }
    HTREEITEM wanted = model_.handleOf(index);
    // A nonzero answer from the parent refuses the move, and nothing has been changed by then.
    if (notify(TVN_SELCHANGINGW, action, caret_, index, kNotifyMask)) return FALSE;
    if (index != TreeViewModel::None && lookUp(wanted) != index) return FALSE;  // deleted meanwhile
    if (index != TreeViewModel::None && model_.node(index).dying) return FALSE;
    // Read only after the notification, as the handler may have moved the caret itself.
    Index old = caret_;
    if (old != TreeViewModel::None) model_.node(old).state &= ~TVIS_SELECTED;
    // The caret and both selected bits are settled before ensureVisible(), which can expand
    // ancestors and so notify the parent; a handler then sees a consistent selection.
    caret_ = index;
    if (index != TreeViewModel::None) {
        model_.node(index).state |= TVIS_SELECTED;
        ensureVisible(index);
    }
    changed();
    // If a handler moved the caret during ensureVisible(), that inner move has announced itself,
    // and announcing this one would name a caret that is no longer current.
    if (caret_ == index) notify(TVN_SELCHANGEDW, action, old, index, kNotifyMask);
    return TRUE;
}

BOOL TreeViewControl::expand(Index index, UINT code, bool byUser) {
    TreeViewModel::Node* n = &model_.node(index);
    // A node without children cannot be expanded, and the parent is not even asked. A parent that
    // fills folders on TVN_ITEMEXPANDING therefore needs at least one child in place beforehand.
    if (n->dying || n->firstChild == TreeViewModel::None) return FALSE;
    bool isExpanded = (n->state & TVIS_EXPANDED) != 0;
    bool wantExpanded;
    // The low two bits hold the command and the rest are flags: TVE_COLLAPSE with
    // TVE_COLLAPSERESET is 0x8001, which gives 1, a plain collapse, and the flag is tested further
    // down.
    switch (code & 3) {
        case TVE_EXPAND: wantExpanded = true; break;
        case TVE_COLLAPSE: wantExpanded = false; break;
        case TVE_TOGGLE: wantExpanded = !isExpanded; break;
        default: return FALSE;
    }
    // The two idle cases answer differently: expanding an expanded node succeeds, collapsing a
    // collapsed one fails. Neither notifies.
    if (wantExpanded && isExpanded) return TRUE;
    if (!wantExpanded && !isExpanded) return FALSE;

    // A program's own expansion is announced only until the node has once been expanded.
    bool announce = byUser || !(n->state & TVIS_EXPANDEDONCE);
    // A toggle is resolved by now, so the parent is told the actual direction.
    UINT action = wantExpanded ? TVE_EXPAND : TVE_COLLAPSE;
    HTREEITEM handle = model_.handleOf(index);
    if (announce) {
        if (notify(TVN_ITEMEXPANDINGW, action, TreeViewModel::None, index, kNotifyMask)) return FALSE;
        if (lookUp(handle) != index) return FALSE;
        // Fetched again instead of keeping the pointer across the notification, in which the
        // handler may add or delete nodes. It may also have removed all the children, which leaves
        // nothing to expand.
        n = &model_.node(index);
        if (n->firstChild == TreeViewModel::None) return FALSE;
    }
    if (wantExpanded) {
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    } else {
        n->state &= ~TVIS_EXPANDED;
        if (code & TVE_COLLAPSERESET) {
            // Forgetting the earlier expansion makes the next one announced again, so the parent
            // gets the chance to supply the children that are deleted here.
            n->state &= ~TVIS_EXPANDEDONCE;
            while (model_.node(index).firstChild != TreeViewModel::None && lookUp(handle) == index)
                deleteSubtree(model_.node(index).firstChild);
            if (lookUp(handle) != index) return TRUE;
        }
        // A caret hidden by the collapse moves up to the collapsed node.
        if (caret_ != TreeViewModel::None && caret_ != index && model_.contains(index, caret_))
            select(index, byUser ? TVC_BYKEYBOARD : TVC_UNKNOWN);
        // Moving the caret notifies the parent, so the node is checked once more before
        // TVN_ITEMEXPANDED describes it. The collapse itself has happened, hence TRUE.
        if (lookUp(handle) != index) return TRUE;
    }
    changed();
    if (announce) notify(TVN_ITEMEXPANDEDW, action, TreeViewModel::None, index, kNotifyMask);
    return TRUE;
}

bool TreeViewControl::expandAncestors(Index index) {
    // From the top down, so each expansion happens with its parent already shown.
    std::vector<Index> chain;
    // Collected from the nearest parent upwards and then walked in reverse.
    for (Index at = model_.node(index).parent; at != TreeViewModel::Top && at != TreeViewModel::None;
         at = model_.node(at).parent)
        chain.push_back(at);
    bool any = false;
    HTREEITEM handle = model_.handleOf(index);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        // Each expansion may run a handler that deletes the target, and then there is no reason to
        // open more of its folders.
        if (lookUp(handle) != index) break;
        if (!model_.expanded(*it)) any |= expand(*it, TVE_EXPAND, false) != FALSE;
    }
    return any;
}

BOOL TreeViewControl::ensureVisible(Index index, bool atTop) {
    HTREEITEM handle = model_.handleOf(index);
    bool expandedSome = expandAncestors(index);
    if (lookUp(handle) != index) return FALSE;
    // Rows count the shown nodes only. A negative row means the node is still hidden, for instance
    // because the parent refused to let an ancestor expand.
    int row = model_.rowOf(index);
    if (row < 0) return FALSE;
    TreeViewLayout view = layout();
    int top = topRow_;
    // Scrolls no further than needed: with topRow_ 0 and 10 rows to a page, row 14 gives 14 - 10 +
    // 1 = 5, so rows 5 to 14 are in view and the node is the last of them.
    if (atTop || row < topRow_) topRow_ = row;
    else if (row >= topRow_ + view.pageRows()) topRow_ = row - view.pageRows() + 1;
    // Limits the atTop case near the end: with 30 rows and 10 to a page, row 27 cannot be the top
    // one and the view stops at 20.
    clampScroll();
    bool scrolled = top != topRow_;
    if (scrolled) changed();
    // The ordinary call reports TRUE only for scrolling without any expansion, so FALSE does not
    // mean that the node is out of view. With atTop, reaching this point is success.
    return atTop ? TRUE : scrolled && !expandedSome;
}

// ---------------------------------------------------------------------------------------------
// Geometry

TreeViewLayout TreeViewControl::layout() {
    // A snapshot built anew on every call, so that style, size and density are current. It copies
    // topRow_, so code that needs a valid scroll position calls clampScroll() first.
    TreeViewLayout view;
    Device* device = Device::current();
    view.metrics = TreeViewMetrics::forDpi(device ? device->config().dpi : 96);
    view.style = DWORD(GetWindowLongW(window_, GWL_STYLE));
    view.hasIcons = normalImages_ != nullptr;
    view.topRow = topRow_;
    GetClientRect(window_, &view.client);
    return view;
}

// ---------------------------------------------------------------------------------------------
// Painting

HFONT TreeViewControl::font() {
    if (auto set = reinterpret_cast<HFONT>(DefWindowProcW(window_, WM_GETFONT, 0, 0))) return set;
    if (!defaultFont_) {
        Device* device = Device::current();
        int dpi = device && device->config().dpi > 0 ? device->config().dpi : 96;
        LOGFONTW face{};
        // 12 pixels at 96 dpi, 18 at 144. The negative sign asks for the height of the characters
        // rather than of the whole cell.
        face.lfHeight = -(12 * dpi / 96);
        face.lfWeight = FW_NORMAL;
        face.lfCharSet = GB2312_CHARSET;
        const char16_t name[] = u"宋体";
        // The size includes the terminator: two characters and a zero, 6 bytes.
        std::memcpy(face.lfFaceName, name, sizeof name);
        // Kept until the destructor runs. If creation fails the member stays null, the next call
        // tries again, and paint() meanwhile leaves the device context's own font in place.
        defaultFont_ = CreateFontIndirectW(&face);
    }
    return defaultFont_;
}

void TreeViewControl::paint() {
    PAINTSTRUCT painting{};
    HDC dc = BeginPaint(window_, &painting);
    if (dc) {
        // Clamped before the questions as well as after, so that the parent is asked about the
        // rows that would really be shown.
        clampScroll();
        TreeViewPainter::Look look;
        look.images = normalImages_;
        look.font = font();
        HGDIOBJ previous = look.font ? SelectObject(dc, look.font) : nullptr;
        std::vector<std::pair<HTREEITEM, int>> given = askPictures(dc, look, painting.rcPaint);
        // The parent may have changed the nodes or the view while it answered.
        clampScroll();
        TreeViewLayout view = layout();
        look.focused = GetFocus() == window_;
        // The painter gets a pointer to this local list, which has to outlive the paint() call
        // below.
        look.given = &given;
        TreeViewPainter(dc, model_, view, look).paint(painting.rcPaint);
        // The earlier font goes back in before EndPaint, so the device context is not handed back
        // holding a font someone may delete.
        if (previous) SelectObject(dc, previous);
    }
    EndPaint(window_, &painting);
}

std::vector<std::pair<HTREEITEM, int>> TreeViewControl::askPictures(HDC dc, const TreeViewPainter::Look& look,
                                                                     const RECT& update) {
    std::vector<std::pair<HTREEITEM, int>> given;
    if (!normalImages_) return given;  // no pictures are drawn: none is asked for
    TreeViewLayout view = layout();
    std::vector<HTREEITEM> asked;
    // Handles are gathered for all rows before the first question goes out, because an answer can
    // change the very rows this loop walks over.
    for (Index index : TreeViewPainter(dc, model_, view, look).rowsMeeting(update)) {
        const TreeViewModel::Node& n = model_.node(index);
        if (((n.state & TVIS_SELECTED) ? n.selectedImage : n.image) == I_IMAGECALLBACK)
            asked.push_back(model_.handleOf(index));
    }
    HWND parent = GetParent(window_);
    if (asked.empty() || !parent) return given;
    for (HTREEITEM handle : asked) {
        // Looked up afresh: the parent's answer to the one before may have changed the nodes.
        Index index = lookUp(handle);
        if (index == TreeViewModel::None || model_.node(index).dying) continue;
        const TreeViewModel::Node& n = model_.node(index);
        bool selected = (n.state & TVIS_SELECTED) != 0;
        // An earlier answer may have moved the caret or stored a picture, and then this node no
        // longer needs asking.
        if ((selected ? n.selectedImage : n.image) != I_IMAGECALLBACK) continue;
        NMTVDISPINFOW request{};
        request.hdr.hwndFrom = window_;
        request.hdr.idFrom = UINT_PTR(GetWindowLongW(window_, GWL_ID));
        request.hdr.code = TVN_GETDISPINFOW;
        request.item.mask = selected ? TVIF_SELECTEDIMAGE : TVIF_IMAGE;
        request.item.hItem = handle;
        request.item.state = n.state;
        request.item.stateMask = 0xFFFFFFFFu;
        request.item.lParam = n.param;
        request.item.iImage = n.image;
        request.item.iSelectedImage = n.selectedImage;
        SendMessageW(parent, WM_NOTIFY, request.hdr.idFrom, reinterpret_cast<LPARAM>(&request));
        index = lookUp(handle);
        if (index == TreeViewModel::None || model_.node(index).dying) continue;
        TreeViewModel::Node& answered = model_.node(index);
        // The mask is read back from the request, since the parent adds this flag to its answer.
        // Without it an answer of 4 is used for this painting only: the node keeps I_IMAGECALLBACK
        // and is asked again next time.
        if (request.item.mask & TVIF_DI_SETITEM) {
            // Kept from now on, without another painting: this one shows it.
            if (request.item.mask & TVIF_IMAGE) answered.image = request.item.iImage;
            if (request.item.mask & TVIF_SELECTEDIMAGE) answered.selectedImage = request.item.iSelectedImage;
        }
        given.emplace_back(handle, selected ? request.item.iSelectedImage : request.item.iImage);
    }
    return given;
}

void TreeViewControl::clampScroll() {
    // With 25 shown rows and 10 to a page the last top row is 15. With 8 shown rows it is -2, and
    // the outer max turns that into 0, so a short tree starts at the top.
    int last = model_.shownCount() - layout().pageRows();
    topRow_ = std::max(0, std::min(topRow_, last));
}

HTREEITEM TreeViewControl::hitTest(TVHITTESTINFO* hit) {
    if (!hit) return nullptr;
    // The point is turned into a row by way of topRow_, so a stale value would hit the wrong node.
    clampScroll();
    Index index = TreeViewModel::None;
    hit->flags = layout().hitTest(model_, hit->pt, &index);
    hit->hItem = model_.handleOf(index);
    return hit->hItem;
}

BOOL TreeViewControl::itemRect(BOOL textOnly, RECT* rect) {
    if (!rect) return FALSE;
    HTREEITEM handle;
    // Copied byte by byte because a RECT is not a handle and must not be read as one through a
    // cast pointer. On every failure below, the caller's rectangle stays as it was.
    std::memcpy(&handle, rect, sizeof handle);
    Index index = lookUp(handle);
    if (index == TreeViewModel::None) return FALSE;
    int row = model_.rowOf(index);
    // Only a node without a row fails here. One that is merely scrolled out of view still gets its
    // rectangle, which then lies outside the client area.
    if (row < 0) return FALSE;
    clampScroll();
    TreeViewLayout view = layout();
    *rect = textOnly ? view.labelRect(model_, index, row) : view.rowRect(row);
    return TRUE;
}

// ---------------------------------------------------------------------------------------------
// Keys: Up and Down step through the shown nodes, Home and End go to the first and last; Left
// collapses an expanded node or else goes to the parent, Right expands a collapsed one or else
// goes to its first child.

LRESULT TreeViewControl::keyDown(WPARAM key) {
    const Index none = TreeViewModel::None;
    Index target = none;
    switch (key) {
        case VK_UP:
            // With no caret yet, Up and Down both begin at the first shown node.
            target = caret_ == none ? model_.firstShown() : model_.previousShown(caret_);
            break;
        case VK_DOWN:
            target = caret_ == none ? model_.firstShown() : model_.nextShown(caret_);
            break;
        case VK_HOME: target = model_.firstShown(); break;
        case VK_END: target = model_.lastShown(); break;
        case VK_LEFT:
            if (caret_ == none) break;
            // A key that collapses or expands does only that and leaves the caret in place; the
            // next press moves it. Passing true for byUser has the parent asked every time, not
            // just at the first expansion.
            if (model_.expanded(caret_) && model_.node(caret_).firstChild != none) {
                expand(caret_, TVE_COLLAPSE, true);
                return 0;
            }
            if (model_.node(caret_).parent != TreeViewModel::Top) target = model_.node(caret_).parent;
            break;
        case VK_RETURN: {
            // The Action key: NM_RETURN to the parent, with the focus on the tree.
            HWND parent = GetParent(window_);
            if (!parent) return 0;
            NMHDR header{};
            header.hwndFrom = window_;
            header.idFrom = UINT_PTR(GetWindowLongW(window_, GWL_ID));
            header.code = NM_RETURN;
            SendMessageW(parent, WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
            return 0;
        }
        case VK_RIGHT:
            if (caret_ == none || model_.node(caret_).firstChild == none) break;
            if (!model_.expanded(caret_)) {
                expand(caret_, TVE_EXPAND, true);
                return 0;
            }
            target = model_.node(caret_).firstChild;
            break;
        default:
            return 0;
    }
    // No target means there is nowhere to go, such as Left on a collapsed top-level node, and the
    // caret stays.
    if (target != none) select(target, TVC_BYKEYBOARD);
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Notifications

void TreeViewControl::describe(Index index, UINT mask, TVITEMW& item) const {
    // Blanked first, so the side of a notification that has no node, such as itemOld when there
    // was no caret, arrives as zeros with an empty mask.
    item = TVITEMW{};
    if (index == TreeViewModel::None) return;
    const TreeViewModel::Node& n = model_.node(index);
    item.mask = mask;
    item.hItem = model_.handleOf(index);
    item.state = n.state;
    item.stateMask = 0xFFFFFFFFu;
    item.lParam = n.param;
    item.iImage = n.image;
    item.iSelectedImage = n.selectedImage;
}

LRESULT TreeViewControl::notify(UINT code, UINT action, Index oldIndex, Index newIndex, UINT mask) {
    HWND parent = GetParent(window_);
    // Without a parent the answer is 0, which the callers read as permission, so the tree goes on
    // working unannounced.
    if (!parent) return 0;
    NMTREEVIEWW message{};
    message.hdr.hwndFrom = window_;
    message.hdr.idFrom = UINT_PTR(GetWindowLongW(window_, GWL_ID));
    message.hdr.code = code;
    message.action = action;
    // Both nodes are copied before sending, so their indices must still be valid when notify() is
    // called; what the handler does afterwards cannot alter the message.
    describe(oldIndex, mask, message.itemOld);
    describe(newIndex, mask, message.itemNew);
    return SendMessageW(parent, WM_NOTIFY, message.hdr.idFrom, reinterpret_cast<LPARAM>(&message));
}

void TreeViewControl::changed() {
    // Marks the whole client area, background included, and draws nothing yet, so several changes
    // in a row merge into one WM_PAINT. Changes made with redraw off are not recorded;
    // WM_SETREDRAW makes up for them.
    if (redraw_) InvalidateRect(window_, nullptr, TRUE);
}

}  // namespace platform
