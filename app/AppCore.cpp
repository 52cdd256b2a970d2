#include "app/AppCore.h"

#include "app/DialogTemplate.h"
#include "app/DisplayScale.h"
#include "app/MainWindow.h"
#include "app/PopupHostWindow.h"
#include "app/ResidentProcess.h"
#include "resources/resource.h"

AppCore::AppCore() {
    displayScale = measureDisplayScale();
}

AppCore::~AppCore() {
    popupHost.reset();  // destroys its window first
}

HWND AppCore::createMainWindow(StartMode mode) {
    startMode = mode;
    LPCDLGTEMPLATE editorTemplate = findDialogTemplate(moduleInstance, IDD_EDITOR);
    if (!editorTemplate) return nullptr;
    return CreateDialogIndirectParamW(moduleInstance, editorTemplate, nullptr, mainWindowProc,
                                      reinterpret_cast<LPARAM>(this));
}
