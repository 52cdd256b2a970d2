// The program's entry point, as the phone starts pomo.exe.
#pragma once

#include "platform/windows.h"

int WINAPI PomoWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
