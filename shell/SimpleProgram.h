// The common body of the shell's small programs: one top-level window of their own class that
// closes on WM_CLOSE, and a single instance (a second start brings the first one forward).
#pragma once

#include "platform/base/Types.h"

namespace shell {

struct SimpleProgram {
    const char16_t* className;
    const char16_t* title;
    bool show;  // shown at start, or created hidden
};

// Runs the program's message loop; returns its exit code.
int runSimpleProgram(HINSTANCE instance, const SimpleProgram& program);

}  // namespace shell
