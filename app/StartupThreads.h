// The short-lived worker threads that finish the start-up in the background. Nothing waits for
// them; their handles are closed as soon as they are created.
#pragma once

#include "platform/windows.h"

class AppCore;

// The icon loader, then the binding installer, each with the application object.
void startStartupThreads(AppCore& app);
// Watches for the shell's Start menu for about 7.5 seconds and closes it when it appears.
void startStartMenuCloser();

// The thread bodies.
DWORD WINAPI iconLoaderThread(LPVOID app);
DWORD WINAPI bindingInstallerThread(LPVOID app);
DWORD WINAPI startMenuCloserThread(LPVOID unused);

// The quiet start at boot leaves the phone alone this long before loading icons and capturing keys.
constexpr DWORD QuietStartDelay = 25000;
