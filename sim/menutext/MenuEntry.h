// One menu entry as the desk reads and writes it: the fields of its record in the menu file and
// how deep it sits (0 for a top-level entry, the menu's root). A menu is a list of entries in file
// order, parents before their children; a folder holds the entries after it that sit deeper.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim {

struct MenuEntry {
    int depth = 0;
    uint32_t kind = 0;  // a MenuItemKind, or any other number a file holds
    std::u16string caption;
    std::u16string target;
    std::u16string arguments;

    bool operator==(const MenuEntry&) const = default;
};

using MenuEntries = std::vector<MenuEntry>;

}  // namespace sim
