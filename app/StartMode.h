// What a start of the program asks for, worked out from its command line.
#pragma once

#include "platform/windows.h"

enum StartMode : int32_t {
    Editor = 0,     // no switch (or any other text): show the editor window
    RightMenu = 1,  // "-showmenu": the right soft key's popup
    Startup = 2,    // "-startup": a quiet start at boot
    LeftMenu = 3,   // "-showmenul": the left soft key's popup
};

// The whole command line is compared, without trimming and without regard to case; anything
// that is not exactly one of the three switches starts the editor.
StartMode startModeFromCommandLine(LPCWSTR commandLine);
