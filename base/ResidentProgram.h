// What every part of the resident program shares, whatever floor it stands on: its module, the
// screen's density and the innermost open editor dialog. The application object is one of these
// (and much more). The running one is reachable from anywhere in the process because window
// procedures and worker threads are handed nothing else; it is published by the first start for
// its whole life and by nothing else, so a second start, which only forwards its request, sees
// none and writes none.
#pragma once

#include "platform/windows.h"

class ResidentProgram {
public:
    ResidentProgram(const ResidentProgram&) = delete;
    ResidentProgram& operator=(const ResidentProgram&) = delete;

    // A length at 96 dpi in pixels of this screen.
    int scaled(int pixels) const;

    HINSTANCE moduleInstance = nullptr;  // every resource, string and module-path look-up uses it
    double displayScale = 1.0;           // measured once, when the program is made
    // The innermost open editor dialog: the one whose menu bar was created last and that has not
    // closed; none while only the editor window is open.
    HWND currentDialog = nullptr;

protected:
    explicit ResidentProgram(HINSTANCE instance);
    ~ResidentProgram();
};

// The running program; null before the first start has made it and after it has ended.
ResidentProgram* residentProgram();

// Publishes the program (the first start, for its whole life) or withdraws it (null, at its end).
void publishResidentProgram(ResidentProgram* program);

// The running program's module; null outside it.
HINSTANCE programModule();
