// The launcher's options: one record per resident process, owned by the application object,
// filled from the current user's key "\software\pomo" while the editor window initialises and
// written back only when the options dialog is confirmed. Pairs are indexed by MenuKey; in the
// registry the Left element carries the value name with "2" appended.
#pragma once

#include "menu/MenuKey.h"
#include "menu/OwnedString.h"
#include "menu/PopupBuilder.h"
#include "platform/windows.h"

class KeySettings {
public:
    // The construction defaults; hotkeyWindow receives the capture keys' messages.
    explicit KeySettings(HWND hotkeyWindow);
    virtual ~KeySettings();
    KeySettings(const KeySettings&) = delete;
    KeySettings& operator=(const KeySettings&) = delete;

    // 1 when the key existed and was read; 0 on the first run, when the key is created empty, the
    // Start menu shortcut is made and the construction defaults stay.
    DWORD loadSettings();
    // Writes every stored field; 0 (nothing written) when the key can be neither created nor opened.
    DWORD saveSettings();
    // How the popups of menu `key` are laid out with these options.
    PopupLayout popupLayout(int key) const;

    DWORD Enabled[MenuKeyCount] = {0, 0};  // the menu has an extra hotkey
    DWORD MultiRowsEnabled = 0;            // popups are cut into pages of RowsNum entries
    LONG Key[MenuKeyCount] = {0, 0};       // the extra hotkey's virtual-key code, 0 for none
    LONG Delay = 500;                      // press length in milliseconds that opens a menu
    LONG RowsNum = 10;                     // entries per page, 2 to 20
    DWORD AutoRegister = 1;                // bind the soft keys chosen by UsingLeftKey
    DWORD OwnerDrawEnabled[MenuKeyCount];  // the popup is drawn in its skin
    LONG UsingLeftKey = 0;                 // 0 right soft key, 1 left, 2 both
    OwnedString SkinName[MenuKeyCount];    // full path of the skin file; empty for the default look
    HWND hotkeyWindow;                     // not stored
};

// The default of OwnerDrawEnabled: the platform's major version is 5 or higher.
DWORD ownerDrawByDefault();
