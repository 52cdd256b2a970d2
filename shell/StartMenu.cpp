// The Start menu program. At boot (an empty command line) it is loaded without showing;
// started with a command line, as the left soft key does, it shows its window.
//
// The window lists the shortcuts of the Start menu folder and of its Programs folder by name,
// each with its small icon; Up and Down move the highlight, Action opens the shortcut through
// the shell. The list is read afresh whenever the program is started again.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/windows.h"
#include "shell/Density.h"
#include "shell/ShellPrograms.h"
#include "shell/SimpleProgram.h"
#include "shell/WindowState.h"

namespace shell {

namespace {

constexpr const char16_t* listClass = u"MSStartList";
constexpr int listId = 100;

struct Entry {
    std::u16string name;  // the file name without ".lnk"
    std::u16string path;  // the shortcut's device path
    HICON icon = nullptr;
};

struct StartList {
    std::vector<Entry> entries;
    int selected = 0;
    int top = 0;  // the first row shown

    ~StartList() { clear(); }
    void clear() {
        for (Entry& entry : entries)
            if (entry.icon) DestroyIcon(entry.icon);
        entries.clear();
    }
};

StartList* listOf(HWND window) { return windowState<StartList>(window); }

int rowHeight() { return GetSystemMetrics(SM_CYSMICON) + atDensity(6); }

bool endsWithLnk(const std::u16string& name) {
    return name.size() > 4 && _wcsicmp(name.c_str() + name.size() - 4, u".lnk") == 0;
}

void addShortcuts(const std::u16string& folder, std::vector<Entry>& out) {
    WIN32_FIND_DATAW found{};
    std::u16string pattern = folder + u"\\*.lnk";
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        std::u16string name = found.cFileName;
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !endsWithLnk(name)) continue;
        Entry entry;
        entry.path = folder + u"\\" + name;
        entry.name = name.substr(0, name.size() - 4);
        out.push_back(std::move(entry));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

void load(HWND list) {
    StartList* state = listOf(list);
    if (!state) return;
    state->clear();
    WCHAR folder[MAX_PATH] = {};
    if (SHGetSpecialFolderPath(nullptr, folder, CSIDL_STARTMENU, FALSE)) {
        addShortcuts(folder, state->entries);
        addShortcuts(std::u16string(folder) + u"\\Programs", state->entries);
    }
    std::sort(state->entries.begin(), state->entries.end(),
              [](const Entry& a, const Entry& b) { return _wcsicmp(a.name.c_str(), b.name.c_str()) < 0; });
    for (Entry& entry : state->entries) {
        SHFILEINFO info{};
        if (SHGetFileInfo(entry.path.c_str(), 0, &info, sizeof info, SHGFI_ICON | SHGFI_SMALLICON)) entry.icon = info.hIcon;
    }
    state->selected = 0;
    state->top = 0;
    InvalidateRect(list, nullptr, TRUE);
}

int pageRows(HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    return std::max(1, int(client.bottom) / rowHeight());
}

void select(HWND list, int index) {
    StartList* state = listOf(list);
    if (!state || state->entries.empty()) return;
    index = std::clamp(index, 0, int(state->entries.size()) - 1);
    if (index == state->selected) return;
    state->selected = index;
    int page = pageRows(list);
    if (index < state->top) state->top = index;
    if (index >= state->top + page) state->top = index - page + 1;
    InvalidateRect(list, nullptr, TRUE);
}

void open(HWND list) {
    StartList* state = listOf(list);
    if (!state || state->entries.empty()) return;
    SHELLEXECUTEINFO run{};
    run.cbSize = sizeof run;
    run.hwnd = list;
    run.lpFile = state->entries[size_t(state->selected)].path.c_str();
    run.nShow = SW_SHOW;
    ShellExecuteEx(&run);
}

void fill(HDC dc, const RECT& area, int colour) { FillRect(dc, &area, GetSysColorBrush(colour)); }

void paint(HWND list) {
    PAINTSTRUCT painting{};
    HDC dc = BeginPaint(list, &painting);
    StartList* state = listOf(list);
    if (dc && state) {
        RECT client{};
        GetClientRect(list, &client);
        fill(dc, client, COLOR_WINDOW);
        // The programs' font, which the program window gave the list (see addControl).
        auto font = reinterpret_cast<HGDIOBJ>(SendMessageW(list, WM_GETFONT, 0, 0));
        HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        int height = rowHeight();
        int icon = GetSystemMetrics(SM_CXSMICON);
        for (int i = state->top, y = 0; i < int(state->entries.size()) && y < client.bottom; ++i, y += height) {
            const Entry& entry = state->entries[size_t(i)];
            RECT row{0, y, client.right, y + height};
            bool selected = i == state->selected;
            if (selected) fill(dc, row, COLOR_HIGHLIGHT);
            if (entry.icon) DrawIconEx(dc, atDensity(4), y + (height - icon) / 2, entry.icon, icon, icon, 0, nullptr, DI_NORMAL);
            SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            RECT text{atDensity(8) + icon, y, client.right - atDensity(4), y + height};
            DrawTextW(dc, entry.name.c_str(), int(entry.name.size()), &text,
                      DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
        SelectObject(dc, previous);
    }
    EndPaint(list, &painting);
}

LRESULT CALLBACK listProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CREATE:
            makeWindowState<StartList>(list);
            return 0;
        case WM_GETDLGCODE:
            return DLGC_WANTARROWS;
        case WM_PAINT:
            paint(list);
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the painting fills every row
        case WM_KEYDOWN:
            if (StartList* state = listOf(list)) {
                if (wParam == VK_UP) select(list, state->selected - 1);
                else if (wParam == VK_DOWN) select(list, state->selected + 1);
                else if (wParam == VK_TACTION) open(list);
            }
            return 0;
        case WM_DESTROY:
            freeWindowState<StartList>(list);
            return 0;
    }
    return DefWindowProcW(list, message, wParam, lParam);
}

void buildStartMenu(HWND window, const std::u16string&) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = listProc;
    windowClass.hInstance = reinterpret_cast<HINSTANCE>(GetWindowLongW(window, GWL_HINSTANCE));
    windowClass.lpszClassName = listClass;
    RegisterClassW(&windowClass);  // fails harmlessly when a former run registered it
    RECT client{};
    GetClientRect(window, &client);
    int top = GetSystemMetrics(SM_CYCAPTION);  // below the phone's title bar
    HWND list = addControl(window, listClass, u"", WS_TABSTOP, listId, 0, top, int(client.right),
                           std::max(0, int(client.bottom) - top));
    if (!list) return;
    load(list);
    focusField(window, list);
}

void again(HWND window, const std::u16string&) {
    if (HWND list = GetDlgItem(window, listId)) load(list);
}

}  // namespace

int WINAPI StartMenuMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    bool show = commandLine && commandLine[0] != u'\0';
    static const SimpleProgram shown{u"MSStart", u"Start", true, buildStartMenu, again};
    static const SimpleProgram hidden{u"MSStart", u"Start", false, buildStartMenu, again};
    return runSimpleProgram(instance, show ? shown : hidden, commandLine);
}

}  // namespace shell
