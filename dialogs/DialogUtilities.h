// Small helpers shared by every dialog: the full-screen set-up and resizing. The string-table
// texts and message boxes come with it, from the program's basics.
#pragma once

#include "base/Texts.h"
#include "platform/windows.h"

// The shell's dialog set-up: the dialog fills the screen above its menu bar.
void initFullScreen(HWND window);

// Moves `control` sideways so that its right edge lies `margin` pixels left of `width` (client
// coordinates of `dialog`); its top, width and height stay.
void dockRight(HWND control, HWND dialog, int width, int margin);
// Keeps the left edge, top and height of `control` and widens or narrows it so that its right
// edge lies `margin` pixels left of `width`.
void stretchRight(HWND control, HWND dialog, int width, int margin);

// `pixels` at 96 dpi in the running program's display scale (unchanged when none runs).
int scaledPixels(int pixels);

// The number of rows of a list view.
int rowCount(HWND list);
// Selects and focuses row `index` of a list view and scrolls it into view.
void selectRow(HWND list, int index);
// The index of the selected row of a list view, -1 when none is.
int selectedIndex(HWND list);
// The item data of row `index` of a list view (0 when there is no such row).
LPARAM itemParam(HWND list, int index);
