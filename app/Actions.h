// What a chosen entry does besides launching its target (base/LaunchTarget.h): the seven
// built-in tools. Copy, paste and the Shift mode act on the text field that has the focus in the
// foreground program, which belongs to another thread. What the tools remember lives in the
// application object (AppCore::tools).
#pragma once

#include "base/LaunchTarget.h"
#include "platform/windows.h"

class AppCore;

// Carries out tool `toolCode` (1 power off, 2 restart, 3 new text message, 4 backlight, 5 copy,
// 6 paste, 7 Shift mode); any other code does nothing.
void runTool(AppCore& app, int toolCode);

// Switches the backlight "BKL1:" off (D3), or back to the state it had before this tool last
// switched it off.
void toggleBacklight(AppCore& app);

// The focus window of the foreground window's thread, asked on that thread through the
// registered message "SpecialGetFocusMsg"; null when there is no foreground window.
HWND focusOfForeground(AppCore& app);

// Copy: the whole text of the focused field, or with the Shift mode on what the user selected
// (then the Shift mode ends). Beeps when no field has the focus.
void copyText(AppCore& app);
// Paste into the focused field.
void pasteText(AppCore& app);

// The Shift mode: while it is on, the left and right arrow keys are hot keys 1001 and 1002 of the
// editor window, and each press reaches the focused field as Shift+arrow.
void toggleShift(AppCore& app);
void shiftOn(AppCore& app);
void shiftOff(AppCore& app);
bool shiftModeOn(const AppCore& app);
// A hot key of an arrow key (0x25 to 0x28) while the Shift mode is on.
void handleShiftArrow(UINT flags, UINT virtualKey);

// Hot-key ids of the Shift mode's arrow keys.
constexpr int ShiftLeftHotKeyId = 1001;
constexpr int ShiftRightHotKeyId = 1002;

// The name of the message that asks a thread for its focus window.
constexpr const WCHAR* FocusQueryMessageName = u"SpecialGetFocusMsg";
