// The power manager and the system's power calls: the backlight device "BKL1:", powering off and
// restarting, and the phone's beeps.
#pragma once

#include "platform/base/Types.h"

// A device's power state, from full power (D0) to off (D4).
typedef enum _CEDEVICE_POWER_STATE {
    PwrDeviceUnspecified = -1,
    D0 = 0,
    D1 = 1,
    D2 = 2,
    D3 = 3,
    D4 = 4,
    PwrDeviceMaximum = 5
} CEDEVICE_POWER_STATE, *PCEDEVICE_POWER_STATE;

// The device argument is a device name such as "BKL1:".
#define POWER_NAME 0x00000001

// Both return ERROR_SUCCESS or an error code.
DWORD GetDevicePower(LPVOID device, DWORD flags, PCEDEVICE_POWER_STATE state);
DWORD SetDevicePower(LPVOID device, DWORD flags, CEDEVICE_POWER_STATE state);

#define EWX_REBOOT 2
#define EWX_POWEROFF 8
BOOL ExitWindowsEx(UINT flags, DWORD reserved);

// The sound types are the message box's icon flags (MB_OK, MB_ICONHAND ... in DialogApi.h).
BOOL MessageBeep(UINT type);
