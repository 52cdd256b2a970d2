#include "app/KeyCapture.h"

#include "app/Actions.h"
#include "app/AppCore.h"
#include "app/ScriptRun.h"
#include "look/KeySettings.h"

#if __has_include("app/PopupPresenter.h")
#include "app/PopupPresenter.h"
#define POMO_HAS_POPUP_PRESENTER 1
#endif

namespace {

// The keys the shell's "Tray" window holds as hot keys, with the shell's own ids.
struct ShellKey {
    UINT virtualKey;
    int shellId;
};
constexpr ShellKey shellKeys[] = {
    {VK_TSOFT1, 0}, {VK_TSOFT2, 1}, {VK_TVOLUMEUP, 3}, {VK_TVOLUMEDOWN, 4}, {VK_TRECORD, 5},
};

// The press of a key that goes through the long-press rule, shared by both capture keys.
enum class PressState { Up, Down };
PressState pressState = PressState::Up;
DWORD pressTick = 0;  // 0: no press recorded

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
    MenuKey key = id == Right ? Right : Left;
#ifdef POMO_HAS_POPUP_PRESENTER
    showPopup(app, false, key);
#else
    (void)app;
    (void)key;
#endif
}

// A short press goes back to the phone as if the key had never been taken.
void handBack(UINT virtualKey) {
    releaseKeys();
    keybd_event(BYTE(virtualKey & 0xFF), 0, KEYEVENTF_SILENT, 0);
    keybd_event(BYTE(virtualKey & 0xFF), 0, KEYEVENTF_KEYUP, 0);
    grabKeys();
}

void longPressRule(AppCore& app, int id, UINT flags, UINT virtualKey) {
    if (!(flags & MOD_KEYUP)) {
        // The key's own repeats, or the other capture key pressed meanwhile, do not count.
        if (pressState == PressState::Up) {
            pressState = PressState::Down;
            pressTick = GetTickCount();
        }
        return;
    }
    if (pressState != PressState::Down) return;
    pressState = PressState::Up;
    if (pressTick == 0) return;
    DWORD held = heldTime(pressTick, GetTickCount());
    pressTick = 0;
    DWORD delay = keySettings ? DWORD(keySettings->Delay) : 0;
    if (held < delay) handBack(virtualKey);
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

void grabKeys() {
    grabKey(Right);
    grabKey(Left);
}

void releaseKeys() {
    releaseKey(Left);
    releaseKey(Right);
}

void grabKey(MenuKey key) {
    KeySettings* settings = keySettings;
    if (!settings || settings->Enabled[key] == 0) return;
    UINT virtualKey = UINT(settings->Key[key]);
    if (shellHotKeyId(virtualKey) >= 0) freeFromShell(virtualKey);
    settings->Enabled[key] = RegisterHotKey(settings->hotkeyWindow, key, MOD_KEYUP, virtualKey) ? 1 : 0;
}

void releaseKey(MenuKey key) {
    KeySettings* settings = keySettings;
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
    if (endScriptByKey(id, flags)) return;
    bool release = (flags & MOD_KEYUP) != 0;
    if (id == PoundHotKeyId) {
#ifdef POMO_HAS_POPUP_PRESENTER
        handlePoundKey(flags);
#endif
        return;
    }
    if (virtualKey == VK_TBACK) {
        if (release) backKey(app);
        return;
    }
    if (virtualKey >= VK_LEFT && virtualKey <= VK_DOWN && shiftModeOn()) {
        handleShiftArrow(flags, virtualKey);
        return;
    }
    if (virtualKey == VK_TVOLUMEDOWN || virtualKey == VK_TVOLUMEUP || virtualKey == VK_TRECORD) {
        if (release) openPopup(app, id);
        return;
    }
    longPressRule(app, id, flags, virtualKey);
}

void resetPressState() {
    pressState = PressState::Up;
    pressTick = 0;
}
