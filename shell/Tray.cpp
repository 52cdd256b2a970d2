#include "shell/Tray.h"

#include <algorithm>
#include <optional>
#include <set>

#include "platform/shell/SystemShell.h"
#include "platform/windows.h"
#include "shell/HomeScreen.h"
#include "shell/WindowState.h"

namespace shell {

namespace {

struct TrayKey {
    int id;
    UINT virtualKey;
};
constexpr TrayKey trayKeys[] = {
    {Tray::LeftSoftKey, VK_TSOFT1}, {Tray::RightSoftKey, VK_TSOFT2}, {Tray::VolumeUp, VK_TVOLUMEUP},
    {Tray::VolumeDown, VK_TVOLUMEDOWN}, {Tray::Record, VK_TRECORD}, {Tray::Home, VK_THOME},
};

// What the Tray keeps between keys: the volume and the keys now held, so that a held key's
// repeated press counts once where it should.
struct TrayState {
    int volume = Tray::initialVolume;
    std::set<UINT> held;
};

TrayState* trayState(HWND window) { return windowState<TrayState>(window); }

// The soft-key menu bar of the foreground program takes a soft key's press; false when the
// window has no menu bar.
bool pressMenuBar(HWND foreground, int button) { return platform::pressMenuBarButton(foreground, button); }

void logEvent(const char* name, std::optional<int> number = std::nullopt) { platform::logShellEvent(name, number); }

void softKey(UINT virtualKey, bool release, LPARAM keyData) {
    HWND foreground = GetForegroundWindow();
    HWND home = FindWindowW(HomeScreen::className, nullptr);
    if (foreground && foreground == home) {
        // The home screen acts on its soft keys' key messages.
        PostMessageW(home, release ? WM_KEYUP : WM_KEYDOWN, virtualKey, keyData);
        return;
    }
    if (!release || !IsWindow(foreground)) return;
    if (pressMenuBar(foreground, virtualKey == VK_TSOFT1 ? 0 : 1)) return;
    // Without a menu bar the program sees the soft key as an ordinary key.
    PostMessageW(foreground, WM_KEYDOWN, virtualKey, 1);
    PostMessageW(foreground, WM_KEYUP, virtualKey, LPARAM(0xC0000001u));
}

void hotKey(HWND window, UINT modifiers, UINT virtualKey) {
    TrayState* state = trayState(window);
    if (!state) return;
    bool release = (modifiers & MOD_KEYUP) != 0;
    bool repeat = !release && state->held.count(virtualKey) > 0;
    if (release) state->held.erase(virtualKey);
    else state->held.insert(virtualKey);
    LPARAM keyData = 1 | (LPARAM(virtualKey) << 16);
    if (repeat) keyData |= LPARAM(0x40000000u);
    if (release) keyData |= LPARAM(0xC0000000u);

    switch (virtualKey) {
        case VK_TSOFT1:
        case VK_TSOFT2:
            softKey(virtualKey, release, keyData);
            break;
        case VK_TVOLUMEUP:
        case VK_TVOLUMEDOWN:
            // Every press changes the volume, a held key's repeats too.
            if (!release) {
                int step = virtualKey == VK_TVOLUMEUP ? 1 : -1;
                state->volume = std::clamp(state->volume + step, 0, Tray::maximumVolume);
                logEvent("volume", state->volume);
            }
            break;
        case VK_TRECORD:
            if (!release && !repeat) logEvent("record");
            break;
        case VK_THOME:
            if (!release && !repeat) {
                if (HWND home = FindWindowW(HomeScreen::className, nullptr)) {
                    ShowWindow(home, SW_SHOW);
                    SetForegroundWindow(home);
                }
            }
            break;
        default:
            break;
    }
}

LRESULT CALLBACK trayProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            makeWindowState<TrayState>(window);
            return 0;
        case WM_HOTKEY:
            hotKey(window, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_DESTROY:
            freeWindowState<TrayState>(window);
            return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

HWND Tray::create(HINSTANCE instance) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = trayProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = className;
    if (!RegisterClassW(&windowClass)) return nullptr;
    HWND window = CreateWindowExW(0, className, title, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, instance, nullptr);
    if (!window) return nullptr;
    // The Tray is the system's own key window: its keys step aside for a program that takes
    // all keys.
    platform::setShellKeyWindow(window);
    for (const TrayKey& key : trayKeys) RegisterHotKey(window, key.id, MOD_KEYUP, key.virtualKey);
    return window;
}

}  // namespace shell
