// The shell process, started at boot: the home screen and the Tray window, the Start menu
// program preloaded on older platforms, then the Startup folder's shortcuts.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "shell/HomeScreen.h"
#include "shell/ShellPrograms.h"
#include "shell/Tray.h"

namespace shell {

namespace {

char16_t lower(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c - u'A' + u'a') : c; }

bool lessNoCase(const std::u16string& a, const std::u16string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char16_t x, char16_t y) { return lower(x) < lower(y); });
}

// Opens every shortcut of the Startup folder, in name order so that every boot does the same.
void openStartupShortcuts() {
    WCHAR folder[MAX_PATH];
    if (!SHGetSpecialFolderPath(nullptr, folder, CSIDL_STARTUP, FALSE)) return;
    std::u16string pattern = std::u16string(folder) + u"\\*.lnk";
    std::vector<std::u16string> names;
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(names.begin(), names.end(), lessNoCase);
    for (const std::u16string& name : names) {
        std::u16string path = std::u16string(folder) + u"\\" + name;
        SHELLEXECUTEINFO execute{};
        execute.cbSize = sizeof execute;
        execute.fMask = SEE_MASK_FLAG_NO_UI;
        execute.lpVerb = u"Open";
        execute.lpFile = path.c_str();
        execute.nShow = SW_SHOW;
        ShellExecuteEx(&execute);
    }
}

void preloadStartMenu() {
    OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    if (!GetVersionExW(&version) || version.dwMajorVersion >= 5) return;
    PROCESS_INFORMATION started{};
    if (CreateProcessW(startMenuPath, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &started)) {
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
    }
}

}  // namespace

int WINAPI ShellMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    HWND home = HomeScreen::create(instance);
    if (!home) return 1;
    Tray::create(instance);
    preloadStartMenu();
    openStartupShortcuts();
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return int(message.wParam);
}

}  // namespace shell
