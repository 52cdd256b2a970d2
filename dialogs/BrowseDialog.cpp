#include "dialogs/BrowseDialog.h"

#include <string>

#include "base/Texts.h"
#include "dialogs/DialogUtilities.h"
#include "dialogs/TextFields.h"
#include "menu/FileExists.h"
#include "menu/FileList.h"
#include "resources/resource.h"

namespace {

constexpr int FileNameEdit = 1009;
constexpr int FilterList = 1010;
constexpr int FilterSpin = 1011;
constexpr int DirectoryLabel = 1001;
constexpr int RowList = 1008;

constexpr int ParentPicture = 2;
constexpr int FolderPicture = 1;
// ms: a second press of the same key this soon after the one the list acted on is that press
// bouncing. It counts from the key message the list took: for the action key, whose Enter comes
// as the key is let go, from the release. Another key is another press, however soon it comes, so
// a key pressed right after letting Action go is not lost.
constexpr DWORD KeyRepeatWindow = 100;

constexpr WCHAR RootDirectory[] = u"\\";
constexpr WCHAR AllFiles[] = u"*.*";

int controlHeight(HWND control) {
    RECT frame{};
    GetWindowRect(control, &frame);
    return frame.bottom - frame.top;
}

void addRow(HWND list, int index, const WCHAR* name, int picture, int type, UINT infoId) {
    LVITEMW row{};
    row.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    row.iItem = index;
    row.pszText = const_cast<WCHAR*>(name);
    row.iImage = picture;
    row.lParam = type;
    int at = int(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&row)));
    if (at < 0) return;
    WCHAR info[TextBufferSize];
    loadText(info, infoId);
    LVITEMW second{};
    second.iSubItem = 1;
    second.pszText = info;
    SendMessageW(list, LVM_SETITEMTEXTW, WPARAM(at), reinterpret_cast<LPARAM>(&second));
}

std::u16string rowName(HWND list, int index) {
    WCHAR name[MAX_PATH] = {};
    LVITEMW row{};
    row.iSubItem = 0;
    row.pszText = name;
    row.cchTextMax = MAX_PATH;
    SendMessageW(list, LVM_GETITEMTEXTW, WPARAM(index), reinterpret_cast<LPARAM>(&row));
    return name;
}

// The parent of a folder path ending with a backslash: its last name and that backslash go; a
// first-level folder's parent is the root.
std::u16string parentOf(std::u16string directory) {
    if (!directory.empty() && directory.back() == u'\\') directory.pop_back();
    size_t slash = directory.rfind(u'\\');
    if (slash == std::u16string::npos || slash == 0) return RootDirectory;
    return directory.substr(0, slash + 1);
}

}  // namespace

BrowseDialog* BrowseDialog::running = nullptr;
DWORD BrowseDialog::lastKeyTime = 0;
bool BrowseDialog::keyHandled = false;
WPARAM BrowseDialog::lastKey = 0;

BrowseDialog::BrowseDialog(BrowseRequest& caller) : request(&caller), icons(nullptr) {}

BrowseDialog::~BrowseDialog() = default;

INT_PTR BrowseDialog::run(HWND ownerWindow) { return runModal(IDD_BROWSE, ownerWindow, procedure<BrowseDialog>); }

INT_PTR BrowseDialog::handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return command(wParam) ? TRUE : FALSE;
    case WM_NOTIFY:
        if (lParam) notify(reinterpret_cast<const NMHDR*>(lParam));
        return TRUE;
    case WM_SIZE:
        layout(LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case WM_ACTIVATE:
        // The first activation would put the focus on the first field; the list keeps it. Later
        // activations (after the warning box) restore what had the focus.
        if (LOWORD(wParam) != WA_INACTIVE && !activated) {
            activated = true;
            SetFocus(listView);
            return TRUE;
        }
        return FALSE;
    case WM_CLOSE:
        close(window, 2);
        return TRUE;
    case WM_HOTKEY:
        return passBackKeyToFocus(wParam, lParam);
    case WM_DESTROY:
        if (previousListProc && IsWindow(listView))
            SetWindowLongPtrW(listView, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(previousListProc));
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL BrowseDialog::initialise(HWND dialog) {
    createMenuBar(dialog, IDR_OK_CANCEL_MENUBAR);
    window = dialog;
    initFullScreen(dialog);
    // A press before this chooser opened was not one of its keys (and may come from another
    // start of the program in the same host process).
    keyHandled = false;
    listView = GetDlgItem(dialog, RowList);
    filterList = GetDlgItem(dialog, FilterList);

    RECT client{};
    GetClientRect(dialog, &client);
    layout(client.right - client.left, client.bottom - client.top);

    const WCHAR* start = request->initialDirectory;
    if (start && start[0]) {
        copyCut(currentDirectory, start);
        size_t length = wcslen(currentDirectory);
        if (currentDirectory[length - 1] != u'\\') {
            if (length + 1 < MAX_PATH) {
                currentDirectory[length] = u'\\';
                currentDirectory[length + 1] = u'\0';
            } else {
                copyCut(currentDirectory, RootDirectory);  // no room for the backslash: start at the top
            }
        }
    } else {
        copyCut(currentDirectory, RootDirectory);
    }

    if (const WCHAR* pattern = request->filters) {
        for (; *pattern; pattern += wcslen(pattern) + 1)
            SendMessageW(filterList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pattern));
    }
    if (SendMessageW(filterList, LB_GETCOUNT, 0, 0) <= 0)
        SendMessageW(filterList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(AllFiles));
    LRESULT chosen = LB_ERR;
    if (request->initialFilter)
        chosen = SendMessageW(filterList, LB_FINDSTRINGEXACT, WPARAM(-1),
                              reinterpret_cast<LPARAM>(request->initialFilter));
    SendMessageW(filterList, LB_SETCURSEL, chosen == LB_ERR ? 0 : WPARAM(chosen), 0);

    WCHAR title[TextBufferSize];
    loadText(title, IDS_CHOOSE_FILE);
    SetWindowTextW(dialog, title);

    RECT listClient{};
    GetClientRect(listView, &listClient);
    int w = listClient.right - listClient.left;
    WCHAR heading[TextBufferSize];
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
    loadText(heading, IDS_FILE_NAME);
    column.pszText = heading;
    column.cx = 3 * w / 4 - 2;
    column.iSubItem = 0;
    SendMessageW(listView, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    loadText(heading, IDS_INFORMATION);
    column.pszText = heading;
    column.cx = w / 4 - 4;
    column.iSubItem = 1;
    SendMessageW(listView, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    SendMessageW(listView, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons.handle()));

    listDirectory(true);

    previousListProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(listView, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&BrowseDialog::listKeys)));
    return FALSE;  // the first row has the focus already
}

void BrowseDialog::layout(int width, int height) {
    int y = 2;
    for (int id : {FileNameEdit, FilterList, DirectoryLabel}) {
        HWND control = GetDlgItem(window, id);
        if (!control) continue;
        int h = controlHeight(control);
        MoveWindow(control, 2, y, width - 4, h, TRUE);
        y += h + 2;
    }
    if (HWND list = GetDlgItem(window, RowList)) MoveWindow(list, 2, y, width - 4, height - y - 2, TRUE);
    if (HWND spin = GetDlgItem(window, FilterSpin))
        SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(window, FilterList)), 0);
}

void BrowseDialog::listDirectory(bool focusRows) {
    HCURSOR previousCursor = SetCursor(LoadCursorW(nullptr, IDC_WAIT));  // the phone is busy meanwhile
    SendMessageW(listView, WM_SETREDRAW, FALSE, 0);
    SendMessageW(listView, LVM_DELETEALLITEMS, 0, 0);
    icons.reset();

    int row = 0;
    if (wcscmp(currentDirectory, RootDirectory) != 0) addRow(listView, row++, u"..", ParentPicture, ParentRow, IDS_UP);

    WCHAR pattern[MAX_PATH] = {};
    LRESULT selected = SendMessageW(filterList, LB_GETCURSEL, 0, 0);
    if (selected == LB_ERR || SendMessageW(filterList, LB_GETTEXTLEN, WPARAM(selected), 0) >= MAX_PATH ||
        SendMessageW(filterList, LB_GETTEXT, WPARAM(selected), reinterpret_cast<LPARAM>(pattern)) == LB_ERR)
        copyCut(pattern, AllFiles);
    const WCHAR* dot = wcsrchr(pattern, u'.');
    const WCHAR* extension = dot ? dot + 1 : pattern;

    FileList list(currentDirectory, &extension, 1, request->foldersOnly != FALSE);
    for (int i = 0; i < list.folderCount(); ++i)
        addRow(listView, row++, list.folderAt(i), FolderPicture, FolderRow, IDS_FOLDER);
    std::u16string path = currentDirectory;
    const size_t base = path.size();
    for (int i = 0; i < list.fileCount(); ++i) {
        path.resize(base);
        path += list.fileAt(i);
        addRow(listView, row++, list.fileAt(i), icons.iconFor(path.c_str()), FileRow, IDS_FILE);
    }

    SetDlgItemTextW(window, DirectoryLabel, currentDirectory);
    SendMessageW(listView, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(listView, nullptr, TRUE);  // turning redrawing on paints nothing by itself
    SetCursor(previousCursor);

    if (row > 0) {
        LVITEMW state{};
        state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        state.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageW(listView, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
        SendMessageW(listView, LVM_ENSUREVISIBLE, 0, FALSE);
    }
    if (focusRows) SetFocus(listView);
}

bool BrowseDialog::command(WPARAM wParam) {
    switch (LOWORD(wParam)) {
    case IDM_OK:
        accept(true);
        return true;
    case IDM_CANCEL:
        close(window, 2);
        return true;
    case FilterList:
        // The patterns keep the focus while Left and Right step them.
        if (HIWORD(wParam) == LBN_SELCHANGE) listDirectory(false);
        return true;
    default:
        return false;
    }
}

void BrowseDialog::notify(const NMHDR* header) {
    if (header->hwndFrom != listView) return;
    if (header->code == LVN_ITEMCHANGED) {
        const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
        if (!(change->uChanged & LVIF_STATE)) return;
        if (!(change->uNewState & LVIS_SELECTED) || (change->uOldState & LVIS_SELECTED)) return;
        if (itemParam(listView, change->iItem) == FileRow)
            SetDlgItemTextW(window, FileNameEdit, rowName(listView, change->iItem).c_str());
        else
            SetDlgItemTextW(window, FileNameEdit, u"");
    } else if (header->code == NM_DBLCLK) {
        accept(false);
    }
}

void BrowseDialog::accept(bool okFlag) {
    WCHAR typed[MAX_PATH] = {};
    GetDlgItemTextW(window, FileNameEdit, typed, MAX_PATH);
    int index = selectedIndex(listView);
    std::u16string chosen = currentDirectory;
    if (index < 0) {
        if (!typed[0]) return;
        chosen += typed;
    } else {
        switch (itemParam(listView, index)) {
        case FileRow:
            chosen += rowName(listView, index);
            break;
        case FolderRow:
            chosen += rowName(listView, index) + u'\\';
            if (!okFlag) {
                enter(chosen.c_str());
                return;
            }
            break;
        default:
            enter(parentOf(currentDirectory).c_str());
            return;
        }
    }
    // A path too long for the phone's buffers cannot name anything there: it is warned about
    // (cut to the buffer) like any other path that does not exist.
    copyCut(result, chosen.c_str());
    if (chosen.size() < MAX_PATH && fileExists(result, request->foldersOnly != FALSE)) {
        close(window, 1);
        return;
    }
    validate();
}

void BrowseDialog::validate() {
    WCHAR format[TextBufferSize];
    WCHAR caption[TextBufferSize];
    loadText(format, IDS_FILE_MISSING);
    loadText(caption, IDS_WARNING);
    WCHAR text[TextBufferSize + MAX_PATH];
    swprintf(text, format, result);
    MessageBoxW(window, text, caption, MB_OK | MB_ICONEXCLAMATION);
}

void BrowseDialog::enter(const WCHAR* directory) {
    if (wcslen(directory) >= MAX_PATH) return;  // a folder too deep to hold stays closed
    copyCut(currentDirectory, directory);
    listDirectory(true);
}

LRESULT CALLBACK BrowseDialog::listKeys(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    BrowseDialog* self = running;
    if (!self || !self->previousListProc) return DefWindowProcW(list, message, wParam, lParam);
    if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS;
    // The list paints the background of whatever it repaints; its own erase would clear the
    // whole list for the one row a key moves the selection to.
    if (message == WM_ERASEBKGND) return 1;
    if (message == WM_KEYDOWN) {
        DWORD now = GetTickCount();
        // Until the chooser handled a first press there is nothing to bounce from, whatever the
        // clock says.
        if (keyHandled && wParam == lastKey && DWORD(now - lastKeyTime) < KeyRepeatWindow) {
            lastKeyTime = now;
            return 0;
        }
        auto handled = [&] {
            lastKeyTime = now;
            lastKey = wParam;
            keyHandled = true;
        };
        int index = selectedIndex(list);
        int count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
        switch (wParam) {
        case VK_RETURN:
            handled();
            self->accept(false);
            return 0;
        case VK_UP:
            if (index <= 0) {
                handled();
                SetFocus(self->filterList);
                return 0;
            }
            break;
        case VK_DOWN:
            if (index == count - 1) {
                handled();
                SetFocus(GetDlgItem(self->window, FileNameEdit));
                return 0;
            }
            break;
        default:
            break;
        }
    }
    return CallWindowProcW(self->previousListProc, list, message, wParam, lParam);
}
