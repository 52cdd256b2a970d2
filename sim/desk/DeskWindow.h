// The phone on the desk: a window with the phone's body, its screen scaled up and every key
// clickable, on a device whose clock follows real time.
#pragma once

#include "sim/CommandLine.h"

namespace sim {

struct DeskOptions {
    PhoneOptions phone;
    int zoom = 2;
};

// Runs until the window is closed. Returns the process exit status.
int runDesk(const DeskOptions& options);

}  // namespace sim
