// The device's key stream: hardware keys and injected keys reach the focus window of the
// foreground thread.
#include "platform/input/InputApi.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/Kernel.h"
#include "platform/windows/WindowManager.h"

namespace platform {

namespace {
LPARAM keyParameter(UINT virtualKey, bool down) {
    // Repeat count 1; the scan code is the key's own code; bits 30 and 31 mark a release.
    LPARAM value = 1 | (LPARAM(virtualKey & 0xFF) << 16);
    if (!down) value |= LPARAM(0xC0000000u);
    return value;
}
}  // namespace

void Device::keyEvent(UINT virtualKey, bool down) {
    if (!running_) return;
    HWND target = windows_->keyboardTarget();
    if (!target) return;
    windows_->post(target, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, keyParameter(virtualKey, down));
}

bool Device::screenshot(const std::string&, std::string* error) {
    if (error) *error = "this device has no screen yet: drawing is not built";
    return false;
}

}  // namespace platform

void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR) {
    platform::Device* device = platform::Device::current();
    if (!device) return;
    device->log().event("inject").number(virtualKey).number(scanCode).number(flags);
    device->keyEvent(virtualKey, (flags & KEYEVENTF_KEYUP) == 0);
}
