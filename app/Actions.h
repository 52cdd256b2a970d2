// What a chosen entry does: the program launch behind every ordinary shortcut (and the batch
// runner's run step), and the seven built-in tools. Copy, paste and the Shift mode act on the
// text field that has the focus in the foreground program, which belongs to another thread.
#pragma once

#include "platform/windows.h"

// Starts a program, document or shortcut file through the shell, in the root folder. Nothing is
// waited for and the shell's result is not passed on.
void launchTarget(const WCHAR* target, const WCHAR* arguments);

// Carries out tool `toolCode` (1 power off, 2 restart, 3 new text message, 4 backlight, 5 copy,
// 6 paste, 7 Shift mode); any other code does nothing.
void runTool(int toolCode);

// Switches the backlight "BKL1:" off (D3), or back to the state it had before this tool last
// switched it off.
void toggleBacklight();

// The focus window of the foreground window's thread, asked on that thread through the
// registered message "SpecialGetFocusMsg"; null when there is no foreground window.
HWND focusOfForeground();

// Copy: the whole text of the focused field, or with the Shift mode on what the user selected
// (then the Shift mode ends). Beeps when no field has the focus.
void copyText();
// Paste into the focused field.
void pasteText();

// The Shift mode: while it is on, the left and right arrow keys are hot keys 1001 and 1002 of the
// editor window, and each press reaches the focused field as Shift+arrow.
void toggleShift();
void shiftOn();
void shiftOff();
bool shiftModeOn();
// A hot key of an arrow key (0x25 to 0x28) while the Shift mode is on.
void handleShiftArrow(UINT flags, UINT virtualKey);

// Hot-key ids of the Shift mode's arrow keys.
constexpr int ShiftLeftHotKeyId = 1001;
constexpr int ShiftRightHotKeyId = 1002;

// The name of the message that asks a thread for its focus window.
constexpr const WCHAR* FocusQueryMessageName = u"SpecialGetFocusMsg";

// Puts the Shift mode off without touching any hot key, and forgets a stored foreground
// procedure (each resident process starts so).
void resetActionValues();
