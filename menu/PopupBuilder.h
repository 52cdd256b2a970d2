// The ready-made popup menu of each soft key's menu, built from the tree whenever the menu is
// loaded or changed, so that showing it only tracks what already exists.
//
// Each folder with children becomes a sub-menu owned by its MenuItem (`popup`); long folders are
// cut into pages chained by a "更多" entry; with owner drawing on for the menu every entry is
// owner-drawn and carries item data for the renderer: 0 to 3 a more entry (key × 2, + 1 on a
// root's pages), 2048 to 2051 a separator (2048 + key × 2 + top level), otherwise the entry's
// tree node. Each counted entry of a page gets its row (bits 3-7 of entryFlags) for the digit keys.
//
// Command identifiers: a picked entry returns a small number that leads back to its MenuItem
// through a table kept per menu and refilled by each rebuild (a 64-bit address does not fit in
// what the tracking call returns). Never 0; odd for the Right menu, even for the Left.
#pragma once

#include <cstdint>
#include <vector>

#include "menu/MenuKey.h"
#include "platform/windows.h"

class MenuItem;
class MenuTree;

// Item data ranges of owner-drawn entries.
constexpr ULONG_PTR MoreEntryDataLast = 3;
constexpr ULONG_PTR SeparatorDataFirst = 2048;
constexpr ULONG_PTR SeparatorDataLast = 2051;

// How one menu's popups are laid out; the tree asks its owner at every build, so the settings of
// the moment apply. Without an owner's answer: plain entries, no pages.
struct PopupLayout {
    bool ownerDrawn = false;  // every entry owner-drawn, with item data for the renderer
    bool paging = false;      // long folders cut into pages of `rows` entries
    LONG rows = 10;
};

// How many menus and entries the builder has made for a tree; a showing must not change them.
struct PopupBuildCounts {
    uint64_t menusCreated = 0;
    uint64_t entriesAppended = 0;
};

// The command tables of a tree's current builds, and the counts.
struct PopupCommands {
    // The items of each menu's current build, by command: command = index × 2 + key + 1.
    std::vector<MenuItem*> items[MenuKeyCount];
    PopupBuildCounts counts;
};

// Nothing when the menu has no root; otherwise destroys the menu's popups and builds them anew.
void rebuildPopup(MenuTree& tree, int key);
// The popups of the node's subtree, children first, then the node's own.
void destroyPopups(MenuTree& tree, HTREEITEM node);
// The node's entry into `parentMenu` (none for a root) and, for a node with children, its whole
// sub-menu with its pages.
void buildPopup(MenuTree& tree, HTREEITEM node, HMENU parentMenu, int key);

// The MenuItem a picked command of the tree's popups names; null for 0, a folder's or page's
// sub-menu, or a number that no current build gave out.
MenuItem* itemForCommand(const MenuTree& tree, UINT command);
