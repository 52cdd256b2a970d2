// The phone's plain menu look: white rows with black text in the system font, a thin line for a
// separator, gray text for a grayed entry, a check mark, an arrow for an entry that opens a
// sub-menu, and the selected row in the highlight colours.
#pragma once

#include "platform/base/Types.h"
#include "platform/menus/Menu.h"

namespace platform {

class PopupPainter {
public:
    // The row's size in the plain look (the context gives the font metrics).
    static SIZE measure(HDC dc, const MenuEntry& entry);
    static void draw(HDC dc, const MenuEntry& entry, const RECT& row, bool selected);
    // The frame around a popup without owner-drawn rows.
    static void drawFrame(HDC dc, const RECT& bounds);
    // Space the frame takes above and below the rows.
    static int frameWidth() { return 1; }
};

}  // namespace platform
