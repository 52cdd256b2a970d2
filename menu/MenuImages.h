// The picture numbers of the tree's nodes (pictures of the icon list).
#pragma once

#include "menu/MenuItemKind.h"
#include "platform/windows.h"

// A shortcut read from a file: its target's picture is looked up when its row first shows (in
// the tree or in a popup), and kept in the node from then on. A menu of a thousand entries thus
// starts without a thousand look-ups, of which a screen shows a dozen.
constexpr int ShortcutImage = I_IMAGECALLBACK;
constexpr int FolderImage = 1;
constexpr int RootImage = 3;
constexpr int SeparatorImage = 4;

// The picture a node gets when it is read from a menu file: 3 for a root, else by kind.
inline int loadedNodeImage(bool root, MenuItemKind kind) {
    if (root) return RootImage;
    switch (kind) {
        case Folder: return FolderImage;
        case Separator: return SeparatorImage;
        default: return ShortcutImage;
    }
}
