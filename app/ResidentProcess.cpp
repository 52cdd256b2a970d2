#include "app/ResidentProcess.h"

#include "app/DisplayScale.h"
#include "app/MainWindow.h"
#include "app/PopupHostWindow.h"
#include "dialogs/DialogBase.h"

HINSTANCE moduleInstance = nullptr;
DWORD savedBacklightState = 0;

ResidentProcess::ResidentProcess(HINSTANCE instance) {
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
}
