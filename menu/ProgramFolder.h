// The program's own place on the phone: the full path of the running executable, and its folder
// (that path cut after the last backslash, the backslash kept), where every file that ships
// beside the executable is found.
#pragma once

#include <string>

#include "platform/windows.h"

std::u16string programPath();
std::u16string programFolder();
