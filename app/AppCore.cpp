#include "app/AppCore.h"

#include "app/ChangedFiles.h"
#include "app/MainWindow.h"
#include "app/PopupHostWindow.h"
#include "base/DialogTemplate.h"
#include "menu/MenuTree.h"
#include "resources/resource.h"
#include "settings/KeySettings.h"

AppCore::AppCore(HINSTANCE instance) : ResidentProgram(instance) {}

AppCore::~AppCore() {
    popupHost.reset();  // destroys its window first
    stopWatchingProgramFolder(*this);
}

HWND AppCore::createMainWindow(StartMode mode) {
    // Stored before the dialog exists, because initialisation runs inside the create call and
    // reads it to choose which menu's icons to fetch first.
    startMode = mode;
    LPCDLGTEMPLATE editorTemplate = findDialogTemplate(moduleInstance, IDD_EDITOR);
    if (!editorTemplate) return nullptr;
    return CreateDialogIndirectParamW(moduleInstance, editorTemplate, nullptr, mainWindowProc,
                                      reinterpret_cast<LPARAM>(this));
}

RenderContext AppCore::renderContext() {
    return RenderContext{skins, treeView, menuTree ? menuTree->icons.handle() : nullptr, displayScale, popupSurface,
                         menuTree.get()};
}

AppCore* runningApp() {
    // Only the entry publishes a program, and it is always an AppCore.
    return static_cast<AppCore*>(residentProgram());
}
