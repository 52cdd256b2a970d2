// Dialog templates as the resources store them, in the standard form (DIALOG) and the extended
// form (DIALOGEX), read into one description for the dialog manager.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/Types.h"

namespace platform {

struct DialogItemTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    DWORD id = 0;
    // A named class as written ("SYSTREEVIEW32" from windres: compare without regard to case).
    // For a predefined class given by atom, the atom and its class name ("Button", "Edit",
    // "Static", "ListBox", "ScrollBar", "ComboBox"); an unknown atom leaves the name empty.
    std::u16string className;
    WORD classAtom = 0;  // 0 when named
    std::u16string title;
    WORD titleOrdinal = 0;  // 0 when text (an icon or bitmap number for a picture static)
    std::vector<uint8_t> creationData;
};

struct DialogTemplate {
    DWORD style = 0;
    DWORD exStyle = 0;
    short x = 0, y = 0, cx = 0, cy = 0;
    std::u16string menuName;
    WORD menuOrdinal = 0;
    std::u16string className;
    WORD classAtom = 0;
    std::u16string title;
    bool hasFont = false;
    WORD pointSize = 0;
    WORD weight = 0;  // 0 when the template gives none (the standard form)
    bool italic = false;
    std::u16string faceName;
    std::vector<DialogItemTemplate> items;
};

// Reads a template of either form; nothing when it is malformed or shorter than it claims.
// Never reads past `size`.
std::optional<DialogTemplate> parseDialogTemplate(const uint8_t* data, size_t size);

// The class name of a predefined control atom (0x80 to 0x85), or empty.
std::u16string predefinedClassName(WORD atom);

}  // namespace platform
