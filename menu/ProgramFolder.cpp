#include "menu/ProgramFolder.h"

std::u16string programPath() {
    WCHAR path[MAX_PATH] = {};
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length >= MAX_PATH) length = MAX_PATH - 1;
    return std::u16string(path, length);
}

std::u16string programFolder() {
    std::u16string path = programPath();
    size_t slash = path.rfind(u'\\');
    return slash == std::u16string::npos ? std::u16string() : path.substr(0, slash + 1);
}
