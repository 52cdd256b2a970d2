// What the fuzz targets of the menu and skin readers do with what they read: the popups are built
// from the tree as the launcher builds them, and every owner-drawn entry is measured and drawn by
// the renderer onto a surface the size of its menu, as the popup tracker asks it to.
#pragma once

#include <algorithm>
#include <set>
#include <vector>

#include "app/AppCore.h"
#include "fuzz/FuzzDevice.h"
#include "look/MenuRenderer.h"
#include "menu/MenuItem.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"
#include "settings/KeySettings.h"

namespace fuzz {

// Past these a popup is drawn only in part: a fuzzed folder can hold thousands of separators.
constexpr int MaxDrawnEntries = 64;
constexpr int MaxSide = 4096;

// Measures and draws every owner-drawn entry of the menu and of every menu below it; gives how
// many it drew.
inline int drawPopups(const RenderContext& context, HMENU top) {
    int drawn = 0;
    std::vector<HMENU> pending{top};
    std::set<HMENU> seen;
    HDC screen = GetDC(nullptr);
    while (!pending.empty()) {
        HMENU menu = pending.back();
        pending.pop_back();
        if (!menu || !seen.insert(menu).second) continue;
        int count = std::min(GetMenuItemCount(menu), MaxDrawnEntries);
        struct Row {
            ULONG_PTR data;
            bool ownerDrawn;
            RECT rect;
        };
        std::vector<Row> rows;
        int width = 1, height = 0;
        for (int position = 0; position < count; ++position) {
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_DATA;
            if (!GetMenuItemInfoW(menu, UINT(position), TRUE, &info)) fail("an entry of a built popup cannot be read");
            if (info.hSubMenu) pending.push_back(info.hSubMenu);
            bool ownerDrawn = (info.fType & MF_OWNERDRAW) != 0;
            MEASUREITEMSTRUCT measure{};
            measure.CtlType = ODT_MENU;
            measure.itemData = info.dwItemData;
            if (ownerDrawn) measureEntry(context, measure);
            int rowHeight = int(std::min<UINT>(measure.itemHeight, MaxSide));
            if (ownerDrawn && rowHeight == 0) fail("an owner-drawn entry measured no height");
            width = std::max(width, int(std::min<UINT>(measure.itemWidth, MaxSide)));
            rows.push_back(Row{info.dwItemData, ownerDrawn, RECT{0, height, 0, height + rowHeight}});
            height += rowHeight;
        }
        // The surface is no wider than the screen, as the tracker makes it.
        width = std::min(width, GetSystemMetrics(SM_CXSCREEN));
        HDC canvas = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, width, std::max(1, height));
        HGDIOBJ previous = SelectObject(canvas, bitmap);
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!rows[i].ownerDrawn) continue;
            DRAWITEMSTRUCT draw{};
            draw.CtlType = ODT_MENU;
            draw.itemAction = ODA_DRAWENTIRE;
            draw.itemState = i == 0 ? ODS_SELECTED : 0;
            draw.hwndItem = reinterpret_cast<HWND>(menu);
            draw.hDC = canvas;
            draw.rcItem = rows[i].rect;
            draw.rcItem.right = width;
            draw.itemData = rows[i].data;
            drawEntry(context, draw);
            ++drawn;
        }
        SelectObject(canvas, previous);
        DeleteObject(bitmap);
        DeleteDC(canvas);
    }
    ReleaseDC(nullptr, screen);
    return drawn;
}

// Builds the right menu of `tree` (owner-drawn, cut into pages when `paging`) and draws it; gives
// how many entries were drawn.
inline int buildAndDraw(AppCore& app, MenuTree& tree, HWND settingsWindow, bool paging) {
    int drawn = 0;
    KeySettings settings(settingsWindow);
    settings.OwnerDrawEnabled[Right] = 1;
    settings.MultiRowsEnabled = paging ? 1 : 0;
    settings.RowsNum = 10;
    tree.popupLayout = [&settings](int key) { return settings.popupLayout(key); };
    app.treeView = tree.treeView;
    rebuildPopup(tree, Right);
    MenuItem* root = tree.itemOf(tree.rightRoot());
    if (root && root->popup) {
        app.skins[Right].menuSizes.clear();
        RenderContext context{app.skins, tree.treeView, tree.icons.handle(), app.displayScale, app.popupSurface, &tree};
        drawn = drawPopups(context, root->popup);
    }
    tree.popupLayout = nullptr;
    return drawn;
}

}  // namespace fuzz
