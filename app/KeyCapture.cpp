#include "app/KeyCapture.h"

#include "app/Actions.h"
#include "app/AppCore.h"
#include "app/ScriptRun.h"
#include "app/PopupPresenter.h"
#include "settings/KeySettings.h"

namespace {

// The keys the shell's "Tray" window holds as hot keys, with the shell's own ids.
struct ShellKey {
    UINT virtualKey;
    int shellId;
};
constexpr ShellKey shellKeys[] = {
    {VK_TSOFT1, 0}, {VK_TSOFT2, 1}, {VK_TVOLUMEUP, 3}, {VK_TVOLUMEDOWN, 4}, {VK_TRECORD, 5},
};

// Takes a shell key away from the shell through the core library's export; without the
// library or the export the key is simply registered as it is.
void freeFromShell(UINT virtualKey) {
    HMODULE core = LoadLibraryW(u"coredll.dll");
    if (!core) return;
    using UnregisterFunc = BOOL(WINAPI*)(UINT, UINT);
    auto unregisterFunc1 = reinterpret_cast<UnregisterFunc>(GetProcAddressW(core, u"UnregisterFunc1"));
    if (unregisterFunc1) unregisterFunc1(MOD_KEYUP, virtualKey);
    FreeLibrary(core);
}

void openPopup(AppCore& app, int id) {
    showPopup(app, false, id == Right ? Right : Left);
}

// A short press goes back to the phone as if the key had never been taken.
void handBack(AppCore& app, UINT virtualKey) {
    releaseKeys(app);
    keybd_event(BYTE(virtualKey & 0xFF), 0, KEYEVENTF_SILENT, 0);
    keybd_event(BYTE(virtualKey & 0xFF), 0, KEYEVENTF_KEYUP, 0);
    grabKeys(app);
}

void longPressRule(AppCore& app, int id, UINT flags, UINT virtualKey) {
    CapturePress& press = app.capturePress;
    if (!(flags & MOD_KEYUP)) {
        // The key's own repeats, or the other capture key pressed meanwhile, do not count.
        if (!press.down) {
            press.down = true;
            press.tick = GetTickCount();
        }
        return;
    }
    if (!press.down) return;
    press.down = false;
    if (press.tick == 0) return;
    DWORD held = heldTime(press.tick, GetTickCount());
    press.tick = 0;
    DWORD delay = app.keySettings ? DWORD(app.keySettings->Delay) : 0;
    if (held < delay) handBack(app, virtualKey);
    else openPopup(app, id);
}

// Back in the editor: up to the selected node's folder, or away from a menu root.
void backKey(AppCore& app) {
    if (!app.treeView) return;
    HTREEITEM selected = TreeView_GetSelection(app.treeView);
    if (!selected) return;
    HTREEITEM parent = TreeView_GetParent(app.treeView, selected);
    if (parent) SendMessageW(app.treeView, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(parent));
    else ShowWindow(app.mainWindow, SW_HIDE);
}

}  // namespace

int shellHotKeyId(UINT virtualKey) {
    for (const ShellKey& key : shellKeys) {
        if (key.virtualKey == virtualKey) return key.shellId;
    }
    return -1;
}

DWORD heldTime(DWORD pressTick, DWORD releaseTick) {
    return DWORD(uint32_t(releaseTick) - uint32_t(pressTick));
}

void grabKeys(AppCore& app) {
    grabKey(app, Right);
    grabKey(app, Left);
}

void releaseKeys(AppCore& app) {
    releaseKey(app, Left);
    releaseKey(app, Right);
}

void grabKey(AppCore& app, MenuKey key) {
    KeySettings* settings = app.keySettings.get();
    if (!settings || settings->Enabled[key] == 0) return;
    UINT virtualKey = UINT(settings->Key[key]);
    if (shellHotKeyId(virtualKey) >= 0) freeFromShell(virtualKey);
    settings->Enabled[key] = RegisterHotKey(settings->hotkeyWindow, key, MOD_KEYUP, virtualKey) ? 1 : 0;
}

void releaseKey(AppCore& app, MenuKey key) {
    KeySettings* settings = app.keySettings.get();
    if (!settings) return;
    UnregisterHotKey(settings->hotkeyWindow, key);
    UINT virtualKey = UINT(settings->Key[key]);
    int shellId = shellHotKeyId(virtualKey);
    if (shellId < 0) return;
    // Given back whether or not this program held it; if the shell still has it, this fails.
    HWND tray = FindWindowW(u"Tray", u"Tray");
    if (tray) RegisterHotKey(tray, shellId, MOD_KEYUP, virtualKey);
}

void handleHotKey(AppCore& app, int id, UINT flags, UINT virtualKey) {
    if (endScriptByKey(app, id, flags)) return;
    bool release = (flags & MOD_KEYUP) != 0;
    if (id == PoundHotKeyId) {
        handlePoundKey(flags);
        return;
    }
    if (virtualKey == VK_TBACK) {
        if (release) backKey(app);
        return;
    }
    if (virtualKey >= VK_LEFT && virtualKey <= VK_DOWN && shiftModeOn(app)) {
        handleShiftArrow(flags, virtualKey);
        return;
    }
    if (virtualKey == VK_TVOLUMEDOWN || virtualKey == VK_TVOLUMEUP || virtualKey == VK_TRECORD) {
        if (release) openPopup(app, id);
        return;
    }
    longPressRule(app, id, flags, virtualKey);
}
