#include "app/Actions.h"

#include "app/ResidentProcess.h"
#include "look/KeySettings.h"
#include "menu/ToolCode.h"
#include "platform/controls/EditControl.h"
#include "platform/power/PowerApi.h"

namespace {

// 1 while the Shift mode is on.
DWORD shiftMode = 0;
// The foreground window's own procedure while focusOfForeground has replaced it.
WNDPROC savedForegroundProc = nullptr;

// The shell execution record's size on the phone.
constexpr DWORD ShellExecuteRecordSize = 60;

constexpr UINT LeftShiftKey = 0xA0;  // VK_LSHIFT

WCHAR* backlightDevice() {
    static WCHAR name[] = u"BKL1:";
    return name;
}

UINT focusQueryMessage() {
    // The platform gives the same number for the same name every time it is asked.
    return RegisterWindowMessageW(FocusQueryMessageName);
}

// Runs on the foreground window's own thread: answers the focus question, passes every other
// message to the window's own procedure.
LRESULT CALLBACK focusQueryProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == focusQueryMessage()) return reinterpret_cast<LRESULT>(GetFocus());
    return CallWindowProcW(savedForegroundProc, window, message, wParam, lParam);
}

// The window that receives the Shift mode's hot keys.
HWND editorWindow() {
    return keySettings ? keySettings->hotkeyWindow : nullptr;
}

void inject(UINT virtualKey, DWORD flags) {
    keybd_event(BYTE(virtualKey & 0xFF), 0, flags, 0);
}

}  // namespace

void launchTarget(const WCHAR* target, const WCHAR* arguments) {
    SHELLEXECUTEINFO info{};
    info.cbSize = ShellExecuteRecordSize;
    info.fMask = 0;
    info.hwnd = nullptr;
    info.lpVerb = u"Open";
    info.lpFile = target;
    info.lpParameters = arguments;
    info.lpDirectory = u"\\";
    info.nShow = SW_SHOW;
    ShellExecuteEx(&info);
}

void runTool(int toolCode) {
    switch (ToolCode(toolCode)) {
    case ToolCode::PowerOff:
        ExitWindowsEx(EWX_POWEROFF, 0);
        break;
    case ToolCode::Restart:
        ExitWindowsEx(EWX_REBOOT, 0);
        break;
    case ToolCode::NewSms:
        launchTarget(u"tmail", u"-service \"SMS\" -to \"\"");
        break;
    case ToolCode::ToggleBacklight:
        toggleBacklight();
        break;
    case ToolCode::Copy:
        copyText();
        break;
    case ToolCode::Paste:
        pasteText();
        break;
    case ToolCode::Shift:
        toggleShift();
        break;
    default:
        break;
    }
}

void toggleBacklight() {
    CEDEVICE_POWER_STATE state = PwrDeviceUnspecified;
    if (GetDevicePower(backlightDevice(), POWER_NAME, &state) != ERROR_SUCCESS) return;
    if (state == D3) {
        SetDevicePower(backlightDevice(), POWER_NAME, CEDEVICE_POWER_STATE(savedBacklightState));
    } else {
        savedBacklightState = DWORD(state);
        SetDevicePower(backlightDevice(), POWER_NAME, D3);
    }
}

HWND focusOfForeground() {
    HWND foreground = GetForegroundWindow();
    if (!IsWindow(foreground)) return nullptr;
    savedForegroundProc = reinterpret_cast<WNDPROC>(
        SetWindowLongW(foreground, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(focusQueryProc)));
    // A synchronous call: the answer comes from the foreground window's own thread.
    LRESULT answer = SendMessageW(foreground, focusQueryMessage(), 0, 0);
    SetWindowLongW(foreground, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(savedForegroundProc));
    savedForegroundProc = nullptr;
    return reinterpret_cast<HWND>(answer);
}

void copyText() {
    HWND field = focusOfForeground();
    if (IsWindow(field)) {
        if (shiftMode != 1) SendMessageW(field, EM_SETSEL, 0, -1);
        SendMessageW(field, WM_COPY, 0, 0);
    } else {
        MessageBeep(0);
    }
    if (shiftMode == 1) shiftOff();
}

void pasteText() {
    SendMessageW(focusOfForeground(), WM_PASTE, 0, 0);
}

void toggleShift() {
    if (shiftMode == 1) shiftOff();
    else shiftOn();
}

void shiftOn() {
    HWND window = editorWindow();
    RegisterHotKey(window, ShiftLeftHotKeyId, MOD_KEYUP, VK_LEFT);
    RegisterHotKey(window, ShiftRightHotKeyId, MOD_KEYUP, VK_RIGHT);
    shiftMode = 1;
}

void shiftOff() {
    shiftMode = 0;
    HWND window = editorWindow();
    UnregisterHotKey(window, ShiftLeftHotKeyId);
    UnregisterHotKey(window, ShiftRightHotKeyId);
}

bool shiftModeOn() {
    return shiftMode == 1;
}

void handleShiftArrow(UINT flags, UINT virtualKey) {
    if (flags & MOD_KEYUP) return;
    // The field sees Shift held around the arrow, so its selection grows by one step.
    inject(LeftShiftKey, KEYEVENTF_SILENT);
    inject(virtualKey, KEYEVENTF_SILENT);
    inject(virtualKey, KEYEVENTF_KEYUP);
    inject(LeftShiftKey, KEYEVENTF_KEYUP);
}

void resetActionValues() {
    shiftMode = 0;
    savedForegroundProc = nullptr;
}
