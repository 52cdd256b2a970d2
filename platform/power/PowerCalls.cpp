// The power manager's calls, the system's power-off and restart, and beeps. Each is logged:
// "backlight <state>", "power off" / "power reboot", "beep <type>".
#include "platform/base/Errors.h"
#include "platform/kernel/Device.h"
#include "platform/power/Power.h"
#include "platform/power/PowerApi.h"
#include "platform/text/WideText.h"

using namespace platform;

namespace {

// The only device the power manager knows by name.
bool isBacklight(LPVOID device, DWORD flags) {
    if (!(flags & POWER_NAME) || !device) return false;
    return equalsNoCase(static_cast<LPCWSTR>(device), u"BKL1:");
}

}  // namespace

namespace platform {

int backlightState() {
    Device* device = Device::current();
    return device && device->running() ? device->power().backlight() : 0;
}

}  // namespace platform

DWORD GetDevicePower(LPVOID device, DWORD flags, PCEDEVICE_POWER_STATE state) {
    Device* running = Device::current();
    if (!state) return ERROR_INVALID_PARAMETER;
    if (!running || !isBacklight(device, flags)) return ERROR_FILE_NOT_FOUND;
    *state = CEDEVICE_POWER_STATE(running->power().backlight());
    return ERROR_SUCCESS;
}

DWORD SetDevicePower(LPVOID device, DWORD flags, CEDEVICE_POWER_STATE state) {
    Device* running = Device::current();
    if (!running || !isBacklight(device, flags)) return ERROR_FILE_NOT_FOUND;
    if (state < D0 || state > D4) return ERROR_INVALID_PARAMETER;
    running->power().setBacklight(int(state));
    running->log().event("backlight").number(int(state));
    running->power().changed();
    return ERROR_SUCCESS;
}

BOOL ExitWindowsEx(UINT flags, DWORD) {
    Device* running = Device::current();
    if (!running) return FALSE;
    // The device acts once the call has returned: the host side sees the flags and switches the
    // device off or restarts it; the calling program goes on until then.
    if (flags == EWX_POWEROFF) {
        running->log().event("power").word("off");
        running->power().powerOff();
        return TRUE;
    }
    if (flags == EWX_REBOOT) {
        running->log().event("power").word("reboot");
        running->power().requestReboot();
        return TRUE;
    }
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}

BOOL MessageBeep(UINT type) {
    Device* running = Device::current();
    if (!running) return FALSE;
    running->log().event("beep").number(type);
    return TRUE;
}
