// Digit keys typed into a popup: the platform hands each character to the popup's owner
// (WM_MENUCHAR), and the entry of the focused page that carries the digit is chosen.
#pragma once

#include "platform/windows.h"

class AppCore;

// The answer to WM_MENUCHAR: the position of the first entry of `menu` carrying the key's number
// in the low word and MNC_EXECUTE in the high word, or 0 (the key is ignored). "0" stands for 10,
// which the entry numbered 10 and a "更多" entry carry; a menu without the popup flag is never
// searched.
LRESULT handleMenuChar(const AppCore& app, WCHAR character, UINT menuFlags, HMENU menu);
