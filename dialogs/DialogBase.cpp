#include "dialogs/DialogBase.h"

#include "base/DialogTemplate.h"
#include "base/ResidentProgram.h"

namespace {

void setCurrentDialog(HWND dialog) {
    if (ResidentProgram* program = residentProgram()) program->currentDialog = dialog;
}

}  // namespace

DialogBase::~DialogBase() = default;

bool DialogBase::createMenuBar(HWND dialog, UINT menuBarId) {
    window = dialog;
    SHMENUBARINFO bar{};
    bar.cbSize = 36;  // the record's size on the phone
    bar.hwndParent = dialog;
    bar.dwFlags = 0;
    bar.nToolBarId = menuBarId;
    bar.hInstRes = programModule();
    bar.nBmpId = 0;
    bar.cBmpImages = 0;
    bar.clrBk = 0;
    if (!SHCreateMenuBar(&bar)) return false;
    setCurrentDialog(dialog);
    menuBar = bar.hwndMB;
    owner = GetParent(dialog);
    // Press and release of Back both reach the dialog, and the shell no longer acts on it.
    constexpr WORD backKeyOptions = SHMBOF_NODEFAULT | SHMBOF_NOTIFY;
    SendMessageW(menuBar, SHCMBM_OVERRIDEKEY, VK_TBACK, MAKELPARAM(backKeyOptions, backKeyOptions));
    return true;
}

void DialogBase::close(HWND dialog, INT_PTR result) {
    if (menuBar) {
        setCurrentDialog(owner);
        DestroyWindow(menuBar);
        menuBar = nullptr;
    }
    EndDialog(dialog, result);
}

INT_PTR DialogBase::runModal(int dialogId, HWND ownerWindow, DLGPROC procedure) {
    HINSTANCE module = programModule();
    LPCDLGTEMPLATE dialogTemplate = findDialogTemplate(module, dialogId);
    if (!dialogTemplate) return -1;
    return DialogBoxIndirectParamW(module, dialogTemplate, ownerWindow, procedure,
                                   reinterpret_cast<LPARAM>(this));
}

INT_PTR DialogBase::passBackKeyToFocus(WPARAM wParam, LPARAM lParam) {
    if (HIWORD(lParam) == VK_TBACK) SHSendBackToFocusWindow(WM_HOTKEY, wParam, lParam);
    return TRUE;
}
