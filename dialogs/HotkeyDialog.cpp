#include "dialogs/HotkeyDialog.h"

#include "base/DialogTemplate.h"
#include "base/ResidentProgram.h"
#include "resources/resource.h"

namespace {

constexpr int RequestText = 1017;
// Codes that come with a key but are no key of their own: the Windows key the shell sends along
// and the input method's placeholder.
constexpr WPARAM WindowsKey = 0x5B;
constexpr WPARAM ProcessKey = 0xE5;

}  // namespace

HotkeyDialog* HotkeyDialog::running = nullptr;

HotkeyDialog::~HotkeyDialog() = default;

INT_PTR HotkeyDialog::run(HWND ownerWindow) {
    HINSTANCE module = programModule();
    LPCDLGTEMPLATE dialogTemplate = findDialogTemplate(module, IDD_HOTKEY);
    if (!dialogTemplate) return -1;
    return DialogBoxIndirectParamW(module, dialogTemplate, ownerWindow, procedure, reinterpret_cast<LPARAM>(this));
}

void HotkeyDialog::place() {
    ResidentProgram* program = residentProgram();
    int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    int margin = program ? program->scaled(5) : 5;
    int sides = program ? program->scaled(10) : 10;
    MoveWindow(window, margin, screenHeight / 3, screenWidth - sides, screenHeight / 3, FALSE);
}

INT_PTR CALLBACK HotkeyDialog::procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        running = reinterpret_cast<HotkeyDialog*>(lParam);
        if (running) {
            running->window = dialog;
            running->place();
        }
        return TRUE;
    }
    HotkeyDialog* self = running;
    if (!self) return FALSE;
    switch (message) {
    case WM_ACTIVATE:
        // While the band is in front every key is its own, the soft keys and Back included.
        AllKeys(LOWORD(wParam) != WA_INACTIVE ? TRUE : FALSE);
        return FALSE;
    case WM_KEYDOWN:
        if (wParam == WindowsKey || wParam == ProcessKey) return TRUE;
        self->keyCode = UINT(wParam);
        EndDialog(dialog, 1);
        return TRUE;
    case WM_SIZE: {
        int width = LOWORD(lParam), height = HIWORD(lParam);
        if (width > 0 && height > 0)
            if (HWND text = GetDlgItem(dialog, RequestText)) MoveWindow(text, 0, 0, width, height, TRUE);
        return TRUE;
    }
    case WM_DESTROY:
        running = nullptr;
        return FALSE;
    default:
        return FALSE;
    }
}
