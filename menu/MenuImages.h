// The picture numbers of the tree's nodes (pictures of the icon list).
#pragma once

#include "menu/MenuItemKind.h"

constexpr int ShortcutImage = 0;  // until the icon list has looked the target up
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
