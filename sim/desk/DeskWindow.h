// The phone on the desk: a window with the phone's body, its screen scaled up and every key
// clickable, on a device whose clock follows real time.
#pragma once

#include <string>

#include "sim/Phone.h"

namespace sim {

struct DeskOptions {
    PhoneOptions phone;
    double zoom = 2;         // the largest scale up to this that fits the display is taken
    bool zoomAsked = false;  // asked for by the user: said so when it does not fit
    std::string program = "pomodan";  // the command the user typed, for messages
};

// Runs until the window is closed. Returns the process exit status.
int runDesk(const DeskOptions& options);

}  // namespace sim
