// The application object: one per resident process. It owns the editor window and everything
// hanging from it, and the invisible window that hosts popups over the home screen.
#pragma once

#include <memory>

#include "app/StartMode.h"
#include "look/SkinStyle.h"
#include "menu/MenuKey.h"
#include "platform/windows.h"

class MenuTree;
class PopupHostWindow;

class AppCore {
public:
    AppCore();  // measures the display scale
    virtual ~AppCore();
    AppCore(const AppCore&) = delete;
    AppCore& operator=(const AppCore&) = delete;

    // Records the start mode and creates the editor window (dialog 102) from the template,
    // modeless, without a parent and hidden; its initialisation runs inside this call. Null when
    // the window cannot be created.
    HWND createMainWindow(StartMode mode);

    HWND mainWindow = nullptr;  // the editor window, set when it initialises
    HWND treeView = nullptr;    // its tree view (control 1007)
    MenuTree* menuTree = nullptr;  // both menus; made and destroyed by the editor window
    SHACTIVATEINFO activateInfo{};  // handed to the shell on every activation of the editor
    SkinStyle skins[MenuKeyCount];  // [Right], [Left]; loaded by the editor window's initialisation
    std::unique_ptr<PopupHostWindow> popupHost;
    StartMode startMode = Editor;  // the mode of this process's own start
    bool popupShowing = false;     // a soft key's popup is up, its host's pause included
    // The size of the whole popup menu being drawn, learned at each draw request of an entry.
    int32_t surfaceWidth = 0;
    int32_t surfaceHeight = 0;
};
