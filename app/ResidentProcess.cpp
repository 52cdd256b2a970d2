/*
 * Puts the process-wide values back to their starting state through one shared routine, run both
 * when the resident process's object is made and when it is destroyed.
 */
#include "app/ResidentProcess.h"

#include "app/DisplayScale.h"
#include "app/MainWindow.h"
#include "app/PopupHostWindow.h"
#include "app/PopupPresenter.h"
#include "app/ScriptRun.h"
#include "dialogs/DialogBase.h"
#include "look/KeySettings.h"
#include "menu/PopupBuilder.h"

HINSTANCE moduleInstance = nullptr;
DWORD savedBacklightState = 0;

ResidentProcess::ResidentProcess(HINSTANCE instance) {
    // Has to run before the assignment below, because it sets moduleInstance to null.
    clearValues();
    moduleInstance = instance;
}

ResidentProcess::~ResidentProcess() {
    clearValues();
}

void ResidentProcess::clearValues() {
    moduleInstance = nullptr;
    savedBacklightState = 0;  // full power
    displayScale = 1.0;
    DialogBase::currentDialog = nullptr;
    clearMainWindowValues();
    PopupHostWindow::clearInstance();
    destroyKeySettings();  // normally gone with the editor window already
    resetPresenterValues();
    endScript();
    clearPopupCommands();
}
