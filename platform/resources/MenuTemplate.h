// Menu templates as the resources store them, in the standard form (MENU) and the extended form
// (MENUEX), read into a tree for LoadMenuW and the soft-key menu bars.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

struct MenuItemTemplate {
    bool popup = false;     // opens `items`; a popup has no command of its own in the standard form
    WORD flags = 0;         // standard form: the item's MF_ flags (MF_GRAYED, MF_CHECKED, MF_POPUP ...), MF_END removed
    DWORD type = 0;         // extended form: MFT_ flags (MFT_SEPARATOR 0x800 ...)
    DWORD state = 0;        // extended form: MFS_ flags
    UINT id = 0;            // the command; 0 for a separator
    std::u16string text;    // empty for a separator
    std::vector<MenuItemTemplate> items;
};

struct MenuTemplate {
    bool extended = false;
    std::vector<MenuItemTemplate> items;
};

// Reads a template of either form; nothing when it is malformed, nested deeper than a menu can
// sensibly be, or shorter than it claims. Never reads past `size`.
std::optional<MenuTemplate> parseMenuTemplate(const uint8_t* data, size_t size);

}  // namespace platform
