// The program launch behind every ordinary shortcut and the batch runner's run step.
#pragma once

#include "platform/windows.h"

// Starts a program, document or shortcut file through the shell, in the root folder. Nothing is
// waited for and the shell's result is not passed on.
void launchTarget(const WCHAR* target, const WCHAR* arguments);
