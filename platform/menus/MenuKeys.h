// The device's keys while menus need them. A tracked popup takes every key that is no hot key;
// otherwise the soft-key menu bar of the foreground window may take the Back key it overrides.
// Both go through the one key sink of the device's input, installed here.
#pragma once

#include "platform/base/Types.h"

namespace platform {

// Asked for each key when no popup is tracked; true when it took the key.
using MenuBarKeyHandler = bool (*)(UINT virtualKey, bool down);
void setMenuBarKeyHandler(MenuBarKeyHandler handler);

// Makes the menus' sink the device's key sink (harmless when it is already).
void installMenuKeySink();

}  // namespace platform
