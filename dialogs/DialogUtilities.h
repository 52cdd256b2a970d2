// Small helpers shared by every dialog and much of the program: string-table texts, message
// boxes, the full-screen set-up, list views and resizing.
#pragma once

#include "platform/windows.h"

// String-table texts are read into buffers of this many characters.
constexpr int TextBufferSize = 512;

// Loads string `id` into a buffer of TextBufferSize characters (longer texts are cut) and turns
// every bar character into a terminator, so one entry can hold a list of texts. Returns the
// number of characters loaded.
int loadText(WCHAR* buffer, UINT id);
// The same, from the resources of a given module.
int loadTextFrom(HINSTANCE instance, WCHAR* buffer, UINT id);

// A message box owned by `owner` with the texts `textId` and `captionId`, the OK button and the
// information icon. Returns the box's answer.
int showMessage(HWND owner, UINT textId, UINT captionId);

// The shell's dialog set-up: the dialog fills the screen above its menu bar.
void initFullScreen(HWND window);

// Moves `control` sideways so that its right edge lies `margin` pixels left of `width` (client
// coordinates of `dialog`); its top, width and height stay.
void dockRight(HWND control, HWND dialog, int width, int margin);
// Keeps the left edge, top and height of `control` and widens or narrows it so that its right
// edge lies `margin` pixels left of `width`.
void stretchRight(HWND control, HWND dialog, int width, int margin);

// The index of the selected row of a list view, -1 when none is.
int selectedIndex(HWND list);
// The item data of row `index` of a list view (0 when there is no such row).
LPARAM itemParam(HWND list, int index);
