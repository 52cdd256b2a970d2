#include "app/PopupPresenter.h"

#include "app/Actions.h"
#include "app/AppCore.h"
#include "app/DisplayScale.h"
#include "app/KeyCapture.h"
#include "app/PopupHostWindow.h"
#include "app/ScriptRun.h"
#include "menu/MenuItem.h"
#include "menu/MenuTree.h"
#include "menu/PopupBuilder.h"

namespace {

constexpr UINT PoundKey = 0x78;  // VK_TPOUND
constexpr BYTE BackKey = 0x1B;   // VK_TBACK

// The home screen's window, looked up the first time it is needed and kept. A handle that no
// longer names the home screen (the phone was started afresh since) is looked up again.
HWND desktopWindowHandle = nullptr;
constexpr const WCHAR* DesktopClass = u"DesktopExplorerWindow";

bool namesDesktop(HWND window) {
    if (!window || !IsWindow(window)) return false;
    WCHAR name[32] = {};
    GetClassNameW(window, name, 32);
    return _wcsicmp(name, DesktopClass) == 0;
}

HWND desktopWindow() {
    if (!namesDesktop(desktopWindowHandle)) desktopWindowHandle = FindWindowW(DesktopClass, nullptr);
    return desktopWindowHandle;
}

}  // namespace

bool isBatchFile(const WCHAR* text) {
    if (!text) return false;
    size_t length = 0;
    while (text[length]) ++length;
    if (length <= 4) return false;
    static const WCHAR extension[] = u".btr";
    for (size_t i = 0; i < 4; ++i)
        if (towlower(text[length - 4 + i]) != extension[i]) return false;
    return true;
}

void dispatchItem(AppCore& app, const MenuItem& item) {
    const WCHAR* target = item.target.c_str();
    if (target[0] == u'|') {
        int code = int(target[1]);  // the terminator right after the bar is no tool
        if (code >= 1 && code <= 7) runTool(code);
        return;
    }
    if (isBatchFile(target)) {
        // Its first steps run now; after a wait the rest follows on the editor window's timer.
        startScript(app, target);
        return;
    }
    launchTarget(target, item.arguments.c_str());
}

void presentMenu(AppCore& app, MenuKey key, HWND owner) {
    bool right = key == Right;
    UINT flags = right ? RightPopupFlags : LeftPopupFlags;
    int x = right ? GetSystemMetrics(SM_CXSCREEN) : 0;
    int y = GetSystemMetrics(SM_CYSCREEN) - scaled(20);

    if (!app.menuTree) return;
    MenuItem* root = app.menuTree->itemOf(right ? app.menuTree->rightRoot() : app.menuTree->leftRoot());
    if (!root || !root->popup || root->kind != Folder) return;  // a menu without entries shows nothing

    // The soft keys and the shell's other keys behave as usual inside the popup.
    releaseKeys();
    RegisterHotKey(app.mainWindow, PoundHotKeyId, MOD_KEYUP, PoundKey);  // may fail; the popup shows anyway
    int command = int(TrackPopupMenuEx(root->popup, flags, x, y, owner, nullptr));
    if (command > 0) {
        if (MenuItem* picked = itemForCommand(UINT(command))) dispatchItem(app, *picked);
    }
    // Only now: whatever the entry did ran with the capture keys released.
    UnregisterHotKey(app.mainWindow, PoundHotKeyId);
    grabKeys();
}

void showPopup(AppCore& app, bool useHost, MenuKey key) {
    // A waiting script would press its next keys into the popup: it ends here.
    endScript();
    if (!useHost && GetForegroundWindow() == desktopWindow()) useHost = true;
    // Each showing measures its menus afresh.
    app.skins[key == Right ? Right : Left].menuSizes.clear();
    if (useHost && app.popupHost) {
        app.popupHost->show(SW_SHOW);
        app.popupHost->show(SW_RESTORE);
        presentMenu(app, key, app.popupHost->window);
        Sleep(HostPause);
        app.popupHost->show(SW_MINIMIZE);
        app.popupHost->show(SW_HIDE);
    } else {
        presentMenu(app, key, app.mainWindow);
    }
}

void handlePoundKey(UINT flags) {
    if (!(flags & MOD_KEYUP)) return;  // the press does nothing; the release closes a level
    keybd_event(BackKey, 0, KEYEVENTF_SILENT, 0);
    keybd_event(BackKey, 0, KEYEVENTF_SILENT | KEYEVENTF_KEYUP, 0);
}

void resetPresenterValues() {
    desktopWindowHandle = nullptr;
}
