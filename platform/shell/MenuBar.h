// The soft-key menu bar: a thin window of class "menu_worker" at the bottom of the screen,
// owned by its program's window, with a button for each soft key. A plain button sends its
// command to the owner; a drop-down button opens its popup of the bar's menu above itself.
//
// The bar keeps its whole state in its window's extra bytes (plain values: the owner, the
// loaded menu, the Back override, the buttons and their labels' resource text), so nothing
// outlives the window.
#pragma once

#include "platform/base/Types.h"

namespace platform {

// The menu-bar resource's numbers (the phone's tool-bar button description).
constexpr WORD kImageNone = 0xFFFE;  // I_IMAGENONE
constexpr BYTE kButtonEnabled = 0x04;  // TBSTATE_ENABLED
constexpr BYTE kButtonStyleButton = 0x00;    // TBSTYLE_BUTTON
constexpr BYTE kButtonStyleDropDown = 0x08;  // TBSTYLE_DROPDOWN
constexpr BYTE kButtonStyleAutoSize = 0x10;  // TBSTYLE_AUTOSIZE
constexpr WORD kNoMenu = 0xFFFF;  // NOMENU

constexpr const char16_t* kMenuBarClass = u"menu_worker";
// The WM_HOTKEY id with which an overridden Back key reaches the bar's owner.
constexpr int kBackHotKeyId = 0x1B;

// The shell's soft keys: presses button 0 (left) or 1 (right) of the menu bar of that window
// (a top-level window, or the top-level window of a child). False when it has no menu bar; a
// bar without that button takes the key and does nothing. The press is carried out on the bar's
// own thread; while a popup of the bar is open, a soft key closes it.
bool pressMenuBarButton(HWND foregroundWindow, int button);

// Whether the menu bar of that window takes the Back key (SHCMBM_OVERRIDEKEY with
// SHMBOF_NODEFAULT): then the shell leaves Back alone. Such a Back reaches the owner as
// WM_HOTKEY through the device's key sink, press and release, when SHMBOF_NOTIFY is set.
bool menuBarWantsBack(HWND foregroundWindow);

}  // namespace platform
