// The file-exists test: the attributes of the path can be read, and the directory attribute is
// what is asked for (a file, or a folder).
#pragma once

#include "platform/windows.h"

bool fileExists(const WCHAR* path, bool folder = false);
