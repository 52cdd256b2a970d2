// The phone's special folders and the shell's shortcut call.
#include <string>

#include "platform/base/Errors.h"
#include "platform/files/FileApi.h"
#include "platform/shell/ShellApi.h"
#include "platform/shell/Shortcut.h"

namespace {

// Gives null for a folder number it does not know, which the caller turns into an invalid
// parameter error.
const char16_t* folderPath(int folder) {
    switch (folder) {
        case CSIDL_PROGRAMS: return u"\\Windows\\Start Menu\\Programs";
        case CSIDL_PERSONAL: return u"\\My Documents";
        case CSIDL_STARTUP: return u"\\Windows\\StartUp";
        case CSIDL_STARTMENU: return u"\\Windows\\Start Menu";
        default: return nullptr;
    }
}

bool isDirectory(const std::u16string& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled
    // out first.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// Creates the folder and the folders above it that are missing.
bool createFolders(const std::u16string& path) {
    // Starts at 1 to pass the leading backslash: "\Windows\Start Menu" is handled as "\Windows",
    // then as the whole path.
    for (size_t at = path.find(u'\\', 1);; at = path.find(u'\\', at + 1)) {
        std::u16string prefix = path.substr(0, at);
        if (!isDirectory(prefix) && !CreateDirectoryW(prefix.c_str(), nullptr)) return false;
        // Must follow the creation, since the last round handles the whole path, and must precede
        // the next step, where npos + 1 would wrap to 0.
        if (at == std::u16string::npos) return true;
    }
}

}  // namespace

BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create) {
    const char16_t* known = folderPath(folder);
    if (!path || !known) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::u16string text(known);
    // Without `create` the path is returned even if the folder is missing. When creation fails,
    // the caller's buffer is left untouched.
    if (create && !isDirectory(text) && !createFolders(text)) return FALSE;
    // The caller's buffer holds MAX_PATH characters, as on the phone.
    text.copy(path, text.size());
    // copy writes no terminating zero.
    path[text.size()] = u'\0';
    return TRUE;
}

BOOL SHCreateShortcut(LPWSTR shortcut, LPWSTR target) {
    if (!shortcut || !target || !*shortcut || !*target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return platform::Shortcut::write(shortcut, target) ? TRUE : FALSE;
}
