#include "menu/FileExists.h"

bool fileExists(const WCHAR* path, bool folder) {
    if (!path || !*path) return false;
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return false;
    return ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) == folder;
}
