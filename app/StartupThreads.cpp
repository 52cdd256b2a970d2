#include "app/StartupThreads.h"

#include "app/AppCore.h"
#include "app/KeyCapture.h"
#include "app/SoftKeyBinding.h"
#include "look/KeySettings.h"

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
    // Read the mode before any pause: the application object is not ours to keep alive.
    StartMode mode = static_cast<AppCore*>(parameter)->startMode;
    // Here the menus' icons are refreshed: both for Editor and Startup, the left one after a
    // RightMenu start and the right one after a LeftMenu start (the window's initialisation did
    // the menu about to be shown).
    if (mode == Startup) Sleep(QuietStartDelay);
    // Then the capture keys are grabbed; until this point no key is captured.
    grabKeys();
    return 0;
}

DWORD WINAPI bindingInstallerThread(LPVOID parameter) {
    // The soft-key binding for the UsingLeftKey setting, when the AutoRegister setting asks for
    // it; without a settings record there is nothing to install.
    KeySettings* settings = keySettings;
    if (!settings || settings->AutoRegister == 0) return 0;
    installBinding(*static_cast<AppCore*>(parameter), settings->UsingLeftKey);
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
