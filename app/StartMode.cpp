#include "app/StartMode.h"

StartMode startModeFromCommandLine(LPCWSTR commandLine) {
    if (!commandLine) return Editor;
    // The order matters only for readability: each comparison is of the whole text.
    if (_wcsicmp(commandLine, u"-showmenu") == 0) return RightMenu;
    if (_wcsicmp(commandLine, u"-startup") == 0) return Startup;
    if (_wcsicmp(commandLine, u"-showmenul") == 0) return LeftMenu;
    return Editor;
}
