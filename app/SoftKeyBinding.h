// Binds the phone's soft keys to this program through the shell's own registry values: the home
// screen's right soft key opens the shortcut "pomo.lnk" beside the executable (which starts it
// with "-showmenu"), and the Start menu program behind the left soft key is replaced by the
// executable started with "-showmenul". What the shell had before is backed up once and put
// back on removal. Which keys: 0 the right one, 1 the left one, 2 both (the UsingLeftKey setting).
#pragma once

#include <string>

#include "platform/windows.h"

class AppCore;

// The shell's own command for its Start menu program, written back when no backup exists.
constexpr const WCHAR* ShellStartMenuCommand = u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart";

// The right part for 0 and 2, then the left part for 1 and 2; other values do nothing. The
// right soft key's caption is the caption of the Right menu's root.
void installBinding(AppCore& app, LONG which);
// The same with a caption given.
void installBinding(LONG which, const WCHAR* rightCaption);
// The left part for 1 and 2, then the right part for 0 and 2.
void uninstallBinding(LONG which);

// Backs up the right soft key's caption and "Open" value once, then writes the new ones.
void bindValues(HKEY key, const WCHAR* caption, const WCHAR* shortcutPath);
// Puts the backed-up caption and "Open" value back (deleting the backups), or deletes the values.
void restoreValues(HKEY key);

// The executable's path in double quotes, a blank and "-showmenu".
std::u16string rightCommand();
// The right command with "l" appended.
std::u16string leftCommand();
// The binding shortcut: "pomo.lnk" in the executable's folder.
std::u16string bindingShortcutPath();
// The caption of the Right menu's root entry, empty when the menu has no root.
std::u16string rightRootCaption(AppCore& app);
