// The process-wide values of the resident process. Each first start sets them afresh and clears
// them when it ends, so nothing of one run carries into the next; a second start, which only
// forwards its request, writes none of them.
#pragma once

#include "platform/windows.h"

// The program's module: every resource, string and module-path look-up uses it.
extern HINSTANCE moduleInstance;
// The backlight's power state before the backlight tool last switched it off (0, full power, at start).
extern DWORD savedBacklightState;

// Held by the entry for the whole life of the first process.
class ResidentProcess {
public:
    explicit ResidentProcess(HINSTANCE instance);
    ~ResidentProcess();
    ResidentProcess(const ResidentProcess&) = delete;
    ResidentProcess& operator=(const ResidentProcess&) = delete;

private:
    static void clearValues();
};
