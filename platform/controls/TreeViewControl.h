// One tree view window: its nodes (TreeViewModel), the caret, the scroll position, the image
// lists, and what each message does to them. Notifications go to the parent window as
// WM_NOTIFY with an NMTREEVIEWW (TVN_GETDISPINFO, for a picture the parent keeps, with an
// NMTVDISPINFOW); the parent may call back into the control while it handles one, so every
// notification is followed by a fresh look-up of the nodes involved.
//
// A picture the parent keeps is asked for only to be shown, when its row is painted:
// TVM_GETITEM gives I_IMAGECALLBACK for it, as the node holds it.
//
// The control lives in the window's extra bytes (offset 0, never GWL_USERDATA, which is the
// program's) from WM_NCCREATE; WM_DESTROY deletes every node (one TVN_DELETEITEM each, so the
// owner frees what the nodes carry) and WM_NCDESTROY frees it.
#pragma once

#include <utility>
#include <vector>

#include "platform/base/Types.h"
#include "platform/controls/CommCtrl.h"
#include "platform/controls/TreeViewGeometry.h"
#include "platform/controls/TreeViewModel.h"
#include "platform/controls/TreeViewPainter.h"

namespace platform {

class TreeViewControl {
public:
    explicit TreeViewControl(HWND window);
    ~TreeViewControl();
    TreeViewControl(const TreeViewControl&) = delete;
    TreeViewControl& operator=(const TreeViewControl&) = delete;

    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);

    // Deletes every node, each with its notification.
    void deleteAll();

private:
    using Index = TreeViewModel::Index;

    HTREEITEM insertItem(const TVINSERTSTRUCTW* insert);
    BOOL deleteItem(HTREEITEM handle);
    bool deleteSubtree(Index top);
    BOOL sortChildren(HTREEITEM parent, bool recurse);
    BOOL getItem(TVITEMW* item);
    BOOL setItem(const TVITEMW* item);
    HTREEITEM nextItem(UINT code, HTREEITEM handle);
    BOOL select(Index index, UINT action);
    BOOL expand(Index index, UINT code, bool byUser);
    // Scrolls the node into view (as the top row when `atTop`), expanding its folders.
    BOOL ensureVisible(Index index, bool atTop = false);
    bool expandAncestors(Index index);
    HTREEITEM hitTest(TVHITTESTINFO* hit);
    BOOL itemRect(BOOL textOnly, RECT* rect);
    LRESULT keyDown(WPARAM key);

    // Node fields for a notification.
    void describe(Index index, UINT mask, TVITEMW& item) const;
    LRESULT notify(UINT code, UINT action, Index oldIndex, Index newIndex, UINT mask);
    Index lookUp(HTREEITEM handle) const { return model_.indexOf(handle); }

    void paint();
    // TVN_GETDISPINFO for each row about to be painted whose picture the parent keeps
    // (I_IMAGECALLBACK), in the picture it shows (the selected one for the caret). An answer
    // with TVIF_DI_SETITEM is kept in the node; every answer is returned for this painting.
    std::vector<std::pair<HTREEITEM, int>> askPictures(HDC dc, const TreeViewPainter::Look& look, const RECT& update);
    HFONT font();  // the font set with WM_SETFONT, else the phone's 9-point face

    TreeViewLayout layout();
    void clampScroll();
    void changed();

    HWND window_;
    TreeViewModel model_;
    Index caret_ = TreeViewModel::None;
    int topRow_ = 0;
    HIMAGELIST normalImages_ = nullptr;
    HIMAGELIST stateImages_ = nullptr;
    bool redraw_ = true;
    HFONT defaultFont_ = nullptr;  // made on first use, at the density's size
};

}  // namespace platform
