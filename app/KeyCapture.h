// The capture keys: up to two keys taken system-wide as hot keys of the editor window, the Key
// setting for the Right menu (hot-key id 0) and Key2 for the Left menu (id 1). A short press is
// handed back to the phone as an ordinary key press; a press held for at least the Delay setting
// opens the key's popup when the key is released. Volume and record keys open it on every press.
//
// The editor window's WM_HOTKEY handler lives here too: it also serves the editor's Back key, the
// popup's # key and the Shift mode's arrow keys.
#pragma once

#include "menu/MenuKey.h"
#include "platform/windows.h"

class AppCore;

// Hot-key ids on the editor window besides the capture keys' own 0 and 1.
constexpr int PoundHotKeyId = 100;

// grabKey (Right), then grabKey (Left).
void grabKeys(AppCore& app);
// releaseKey (Left), then releaseKey (Right).
void releaseKeys(AppCore& app);

// Takes the key's Key setting as hot key `key` of the settings' window, freeing it from the shell
// first when it is one of the shell's keys. Enabled[key] becomes the outcome (1 taken, 0 refused);
// a key whose Enabled element is 0 is left alone, and so is every key without settings.
void grabKey(AppCore& app, MenuKey key);
// Lets go of hot key `key`; a shell key is registered for the shell's "Tray" window again.
void releaseKey(AppCore& app, MenuKey key);

// The shell's own hot-key id for a virtual key it holds, or -1 when the key is none of the shell's.
int shellHotKeyId(UINT virtualKey);

// The editor window's WM_HOTKEY: id (wParam), modifier flags (low word of lParam), virtual key
// (high word of lParam). The Back key's rule works on the application's tree view and window.
void handleHotKey(AppCore& app, int id, UINT flags, UINT virtualKey);

// How long a key was held: the unsigned 32-bit difference of two tick counts, right across the
// counter's wrap.
DWORD heldTime(DWORD pressTick, DWORD releaseTick);
