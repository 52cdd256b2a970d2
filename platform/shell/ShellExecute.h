// How the shell opens a file: which device file a name means and what starts for it.
// ShellExecuteEx (ShellApi.h) is the phone's call; this is the part behind it.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/Types.h"

namespace platform {

class ShellExecute {
public:
    // The device path a name stands for. A bare program name ("tmail", "tmail.exe") is looked
    // for in the given folder and then in "\Windows\"; a relative path is taken from the given
    // folder (the root when none); a last component without an extension gets ".exe".
    static std::u16string resolve(std::u16string_view file, std::u16string_view directory);

    // What opening a file starts: the program (".exe" directly, ".lnk" through the command the
    // shortcut holds, a document through the program of its extension) and its command line.
    struct Target {
        std::u16string program;
        std::u16string commandLine;
    };
    // False, with the last error set and `shellError` the SE_ERR_ code, when nothing can start:
    // a missing file, a damaged shortcut, a program the device does not have, a document of no known kind.
    static bool prepare(std::u16string_view file, std::u16string_view parameters, std::u16string_view directory,
                        Target* target, int* shellError);

private:
    static bool prepareResolved(const std::u16string& path, std::u16string_view parameters, int depth,
                                Target* target, int* shellError);
};

}  // namespace platform
