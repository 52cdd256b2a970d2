// What a menu entry is; stored as an unsigned 32-bit number, in memory and in the menu file.
#pragma once

#include <cstdint>

enum MenuItemKind : uint32_t {
    Shortcut = 0,   // runs its target with its arguments (a program, a shortcut, a batch file, a tool)
    Folder = 1,     // holds child entries and opens a sub-menu; both menu roots are folders
    Separator = 2,  // a dividing line, caption "[--]", no target or arguments
};
