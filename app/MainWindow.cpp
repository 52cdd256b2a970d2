#include "app/MainWindow.h"

#include <array>

#include "app/AppCore.h"
#include "app/ChangedFiles.h"
#include "app/EditorCommands.h"
#include "app/KeyCapture.h"
#include "app/PopupDigitKeys.h"
#include "app/PopupHostWindow.h"
#include "app/ScriptRun.h"
#include "app/SaveNotices.h"
#include "app/ShowRequest.h"
#include "app/StartupThreads.h"
#include "dialogs/DialogUtilities.h"
#include "look/MenuRenderer.h"
#include "look/SkinFile.h"
#include "menu/MenuItem.h"
#include "menu/MenuTree.h"
#include "resources/resource.h"
#include "settings/KeySettings.h"

namespace {

// The keypad's digits arrive as the codes of their characters.
constexpr UINT Digit2Key = u'2';
constexpr UINT Digit4Key = u'4';
constexpr UINT Digit6Key = u'6';
constexpr UINT Digit8Key = u'8';

// The application object, received with WM_INITDIALOG and kept in the window for every later
// message; none before.
AppCore* appOf(HWND window) {
    return reinterpret_cast<AppCore*>(GetWindowLongW(window, DWL_USER));
}

// Stores the message's own result for the dialog manager and returns the procedure's result.
INT_PTR withMessageResult(HWND window, INT_PTR handled, LRESULT result) {
    SetWindowLongW(window, DWL_MSGRESULT, result);
    return handled;
}

BOOL initialise(AppCore& core, HWND window) {
    initFullScreen(window);
    core.mainWindow = window;
    // The soft-key menu bar, File and Edit; it takes the Back key over, which then arrives as
    // WM_HOTKEY. Its handle is not kept.
    SHMENUBARINFO bar{};
    bar.cbSize = 36;  // the record's size on the phone
    bar.hwndParent = window;
    bar.dwFlags = 0;
    bar.nToolBarId = IDR_EDITOR_MENUBAR;
    bar.hInstRes = core.moduleInstance;
    bar.nBmpId = 0;
    bar.cBmpImages = 0;
    if (SHCreateMenuBar(&bar))
        SendMessageW(bar.hwndMB, SHCMBM_OVERRIDEKEY, VK_TBACK,
                     MAKELPARAM(SHMBOF_NODEFAULT | SHMBOF_NOTIFY, SHMBOF_NODEFAULT | SHMBOF_NOTIFY));
    WCHAR title[TextBufferSize];
    loadText(title, IDS_TITLE);
    SetWindowTextW(window, title);
    core.treeView = GetDlgItem(window, IDC_TREE);
    core.menuTree = std::make_unique<MenuTree>(window, core.treeView);
    connectEditorDialogs(core);
    if (core.treeView)
        core.baseTreeProc = reinterpret_cast<WNDPROC>(
            SetWindowLongW(core.treeView, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(mainWindowProc)));
    // The one settings record; the popups are built as it says at the time of each build.
    core.keySettings = std::make_unique<KeySettings>(window);
    core.keySettings->loadSettings();
    core.menuTree->popupLayout = [&core](int key) {
        return core.keySettings ? core.keySettings->popupLayout(key) : PopupLayout{};
    };
    // Changes from here on are told, so none made while the files are read is missed.
    watchProgramFolder(core);
    loadSkin(core.skins[Right], core.keySettings->SkinName[Right].c_str(), core.displayScale);
    loadSkin(core.skins[Left], core.keySettings->SkinName[Left].c_str(), core.displayScale);
    // Then both skins are loaded (with the skins) and both menus read from their files.
    // What goes wrong with a menu file (one that will not open, a copy kept aside, a failed
    // save) is told in a message box.
    core.menuTree->teller = [window](const std::u16string& text) {
        WCHAR caption[TextBufferSize];
        loadText(caption, IDS_WARNING);
        MessageBoxW(window, text.c_str(), caption, MB_OK | MB_ICONWARNING);
    };
    // The entries' pictures are looked up as their rows first show, in the tree or in a popup.
    core.menuTree->loadMenus(Right);
    startStartupThreads(core);
    core.popupHost = std::make_unique<PopupHostWindow>();
    core.popupHost->create(window);
    return TRUE;
}

// The tree's own keys, consumed before the tree view sees them. Left and Right arrows collapse
// and expand, 2 and 8 move the selected entry up and down, 4 cuts it and 6 pastes; none asks for
// a confirmation, each operation checks what it needs.
struct TreeKey {
    UINT virtualKey;
    void (*run)(AppCore&);
};
void collapseSelected(AppCore& core) {
    if (core.menuTree) core.menuTree->expandOrCollapse(false);
}
void expandSelected(AppCore& core) {
    if (core.menuTree) core.menuTree->expandOrCollapse(true);
}
void moveSelectedUp(AppCore& core) {
    if (core.menuTree) core.menuTree->moveUp();
}
void cutSelected(AppCore& core) {
    if (core.menuTree) core.menuTree->cut();
}
void pasteAtSelected(AppCore& core) {
    if (core.menuTree) core.menuTree->paste();
}
void moveSelectedDown(AppCore& core) {
    if (core.menuTree) core.menuTree->moveDown();
}
constexpr std::array<TreeKey, 6> treeKeys{{{VK_LEFT, collapseSelected},
                                           {VK_RIGHT, expandSelected},
                                           {Digit2Key, moveSelectedUp},
                                           {Digit4Key, cutSelected},
                                           {Digit6Key, pasteAtSelected},
                                           {Digit8Key, moveSelectedDown}}};

bool runTreeKey(AppCore& core, WPARAM virtualKey) {
    for (const TreeKey& key : treeKeys) {
        if (key.virtualKey == virtualKey) {
            key.run(core);
            return true;
        }
    }
    return false;
}

LRESULT treeViewProc(AppCore& core, HWND tree, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CONTEXTMENU: {
        // A request on a node (its icon, label or state icon) selects it first; on empty tree
        // space nothing happens. Either way the tree view then gets the message too.
        POINT screenPoint{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        TVHITTESTINFO hit{};
        hit.pt = screenPoint;
        ScreenToClient(tree, &hit.pt);
        SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
        if (hit.flags & (TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON)) {
            SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(hit.hItem));
            showContextMenu(core, screenPoint.x, screenPoint.y);
        }
        break;
    }
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;  // the dialog manager leaves every key to the tree
    case WM_KEYDOWN:
        if (runTreeKey(core, wParam)) return TRUE;
        break;
    default:
        break;
    }
    return CallWindowProcW(core.baseTreeProc, tree, message, wParam, lParam);
}

INT_PTR editorWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        AppCore* created = reinterpret_cast<AppCore*>(lParam);
        SetWindowLongW(window, DWL_USER, lParam);
        if (!created) return TRUE;
        return initialise(*created, window);
    }
    AppCore* app = appOf(window);
    if (!app) return FALSE;  // nothing arrives here before the window initialises but creation's own

    switch (message) {
    case WM_DESTROY:
        PostQuitMessage(0);
        return TRUE;
    case WM_SIZE:
    case WM_SETTINGCHANGE:
        layoutTree(*app);
        return TRUE;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_ACTIVE) SetFocus(app->treeView);
        app->activateInfo = SHACTIVATEINFO{};
        app->activateInfo.cbSize = 12;  // the record's size on the phone
        SHHandleWMActivate(window, wParam, lParam, &app->activateInfo, SHA_INPUTDIALOG);
        return withMessageResult(window, TRUE, 0);
    case WM_CLOSE:
        closeEditor(*app);
        return TRUE;
    case WM_MEASUREITEM:
        // Owner-drawn popup entries are measured and painted by the menu renderer.
        if (lParam) measureEntry(app->renderContext(), *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_DRAWITEM:
        if (lParam) drawEntry(app->renderContext(), *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
        return TRUE;
    case WM_NOTIFY: {
        // From the tree view every code answers FALSE; a deleted node takes its entry with it
        // (the MenuTree owns the entries, and frees those still held when it goes).
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header || header->idFrom != IDC_TREE) return TRUE;
        if (header->code == TVN_DELETEITEMW && app->menuTree)
            app->menuTree->nodeDeleted(*reinterpret_cast<const NMTREEVIEWW*>(lParam));
        // A shortcut's picture, looked up when its row first shows.
        if (header->code == TVN_GETDISPINFOW && app->menuTree)
            app->menuTree->answerPicture(*reinterpret_cast<NMTVDISPINFOW*>(lParam));
        return FALSE;
    }
    case WM_COMMAND:
        return handleCommand(*app, LOWORD(wParam)) ? TRUE : FALSE;
    case WM_INITMENUPOPUP:
        // The menu bar's File and Edit, enabled for the selected entry.
        applyMenuRules(*app, reinterpret_cast<HMENU>(wParam), LOWORD(lParam));
        return TRUE;
    case WM_MENUCHAR: {
        // A digit typed in a popup chooses the entry of the page carrying that number.
        LRESULT result = handleMenuChar(*app, WCHAR(LOWORD(wParam)), HIWORD(wParam), reinterpret_cast<HMENU>(lParam));
        return withMessageResult(window, result, result);
    }
    case WM_HOTKEY:
        handleHotKey(*app, int(wParam), LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    case ShowRequest:
        return handleShowRequest(*app, wParam);
    case SaveFailedNotice:
        showSaveFailed(*app, wParam, lParam);
        return TRUE;
    default:
        return FALSE;
    }
}

}  // namespace

INT_PTR CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The tree view keeps its own window data: it finds the program through the running one.
    AppCore* app = runningApp();
    if (app && app->treeView && window == app->treeView)
        return treeViewProc(*app, window, message, wParam, lParam);
    return editorWindowProc(window, message, wParam, lParam);
}

void closeEditor(AppCore& core) {
    endScript(core);  // a script waiting on this window's timer ends with it
    ShowWindow(core.mainWindow, SW_HIDE);
    // Every entry goes with its node; then the capture keys are released, so the soft keys
    // return to the shell before the window goes.
    core.menuTree.reset();
    if (core.keySettings) {
        releaseKeys(core);
        core.keySettings.reset();
    }
    DestroyWindow(core.mainWindow);
}

void layoutTree(AppCore& core) {
    if (!core.treeView || !core.mainWindow) return;
    RECT client{};
    GetClientRect(core.mainWindow, &client);
    constexpr int margin = 2;
    MoveWindow(core.treeView, client.left + margin, client.top + margin, client.right - client.left - 2 * margin,
               client.bottom - client.top - 2 * margin, FALSE);
}
