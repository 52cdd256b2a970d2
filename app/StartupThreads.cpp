#include "app/StartupThreads.h"

#include "app/AppCore.h"
#include "app/KeyCapture.h"
#include "app/SaveNotices.h"
#include "app/SoftKeyBinding.h"
#include "menu/MenuIcons.h"
#include "menu/MenuTree.h"
#include "settings/KeySettings.h"

namespace {

void startDetached(LPTHREAD_START_ROUTINE body, LPVOID parameter) {
    HANDLE thread = CreateThread(nullptr, 0, body, parameter, 0, nullptr);
    if (thread) CloseHandle(thread);
}

}  // namespace

void startStartupThreads(AppCore& app) {
    startDetached(iconLoaderThread, &app);
    startDetached(bindingInstallerThread, &app);
}

void startStartMenuCloser() {
    startDetached(startMenuCloserThread, nullptr);
}

DWORD WINAPI iconLoaderThread(LPVOID parameter) {
    // Read what is needed before any pause: the application object is not ours to keep alive,
    // and the refresher's window fails cleanly once the tree is gone.
    auto* app = static_cast<AppCore*>(parameter);
    StartMode mode = app->startMode;
    HWND refresher = app->menuTree ? app->menuTree->iconRefresher.window() : nullptr;
    HWND tree = app->treeView;
    // The quiet start at boot, with nobody waiting, gives both menus their pictures after its
    // pause, so that the first popup finds them all. The editor's start gives them to the rows
    // of its first screen, off the user-interface thread; a row further down gets its own when
    // it is scrolled to, as a popup's entries get theirs when they are drawn: the editor and a
    // popup show a screenful of a long menu.
    if (mode == Startup) {
        Sleep(QuietStartDelay);
        refreshIconsThrough(refresher, Right);
        refreshIconsThrough(refresher, Left);
    } else if (mode == Editor && tree) {
        // Every row shown whole, and the one cut off below.
        size_t screen = size_t(SendMessageW(tree, TVM_GETVISIBLECOUNT, 0, 0)) + 1;
        refreshIconsThrough(refresher, Right, screen);
        refreshIconsThrough(refresher, Left, screen);
    }
    // Then the capture keys are grabbed; until this point no key is captured. The object read at
    // the start may be gone after the pause: the running one, if any, is asked.
    if (AppCore* running = runningApp()) grabKeys(*running);
    return 0;
}

DWORD WINAPI bindingInstallerThread(LPVOID parameter) {
    // The soft-key binding for the UsingLeftKey setting, when the AutoRegister setting asks for
    // it; without a settings record there is nothing to install.
    auto* app = static_cast<AppCore*>(parameter);
    KeySettings* settings = app->keySettings.get();
    if (!settings || settings->AutoRegister == 0) return 0;
    installBinding(*app, settings->UsingLeftKey);
    flushRegistry();
    return 0;
}

DWORD WINAPI startMenuCloserThread(LPVOID) {
    constexpr int attempts = 15;
    constexpr DWORD pause = 500;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        HWND startMenu = FindWindowW(u"MSStart", nullptr);
        if (startMenu) {
            PostMessageW(startMenu, WM_CLOSE, 0, 0);
            return 0;
        }
        Sleep(pause);
    }
    return 0;
}
