// The home screen's two soft keys, read from the registry at every press and every repaint, so
// a program that binds them takes effect at once. The right soft key shows the default value of
// the current user's "Software\Microsoft\home\keys\113" and opens its "Open" value; the left soft
// key runs the command line in value "1" of the local machine's
// "SOFTWARE\Microsoft\Shell\Rai\:MSStart". Without those values the left key opens the Start
// menu program and the right key the contacts program, as on a phone fresh from the box.
#pragma once

#include <string>

#include "platform/windows.h"

namespace shell {

class HomeSoftKeys {
public:
    // The caption shown above a soft key (VK_TSOFT1 or VK_TSOFT2).
    static std::u16string caption(UINT virtualKey);
    // Carries out a soft key's press; false when the key is no soft key or nothing could be opened.
    static bool press(HWND owner, UINT virtualKey);

    // A command line cut into its program and arguments: a quoted path runs to the closing quote,
    // an unquoted one to the first blank; the blanks after the program are skipped.
    struct Command {
        std::u16string program;
        std::u16string arguments;
    };
    static Command split(const std::u16string& commandLine);
};

}  // namespace shell
