// Menu-file bytes and entries, through the program's own record code (MenuItem): the reading
// follows the phone's loader step by step (where it stops, it stops), the writing gives the bytes
// the phone writes for the same tree.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "sim/menutext/MenuEntry.h"

namespace sim {

struct MenuFileContent {
    MenuEntries entries;  // what the phone's loader inserts, in order
    bool whole = false;   // the last end marker was read and nothing follows it
    size_t stoppedAt = 0; // where the loader stopped, when not whole
    std::string stop;     // why, in words, when not whole
};

MenuFileContent decodeMenuFile(std::string_view bytes);

// The file for these entries. False when one does not fit a record (its index in *unfit) or the
// depths do not nest (a depth more than one below the entry before, or below a non-folder).
bool encodeMenuFile(const MenuEntries& entries, std::string* bytes, size_t* unfit);

}  // namespace sim
