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
    // Ends the desk as soon as its first frame is on the screen, saying so on the error output
    // (the start-up benchmark's finish line). Also set by POMODAN_EXIT_AFTER_FIRST_FRAME=1.
    bool exitAfterFirstFrame = false;
};

// The desk's own arguments, for the executable's usage text and parser.
extern const char* const deskUsage;
// True when `flag` is one of the desk's own arguments; it is applied to `options`.
bool takeDeskArgument(const std::string& flag, DeskOptions* options);

// Runs until the window is closed. Returns the process exit status.
int runDesk(const DeskOptions& options);

}  // namespace sim
