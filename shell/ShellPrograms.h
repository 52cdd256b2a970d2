// The phone's own programs, as the device installs them: each is an ordinary phone program
// with a graphical entry point, written on the platform's calls only.
#pragma once

#include "platform/base/Types.h"

namespace shell {

// The shell: the home screen and the hot-key window "Tray"; opens the Startup folder's
// shortcuts at boot.
int WINAPI ShellMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
// The Start menu program (window class "MSStart").
int WINAPI StartMenuMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
// The messaging program.
int WINAPI MessagingMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);
// The contacts program.
int WINAPI ContactsMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int showCommand);

struct ShellProgram {
    const char16_t* path;  // where the device keeps it
    int(WINAPI* entry)(HINSTANCE, HINSTANCE, LPWSTR, int);
};

inline constexpr const char16_t* shellPath = u"\\Windows\\shell32.exe";
inline constexpr const char16_t* startMenuPath = u"\\Windows\\appman.exe";
inline constexpr const char16_t* messagingPath = u"\\Windows\\tmail.exe";
inline constexpr const char16_t* contactsPath = u"\\Windows\\contacts.exe";

inline constexpr ShellProgram shellPrograms[] = {
    {shellPath, ShellMain},
    {startMenuPath, StartMenuMain},
    {messagingPath, MessagingMain},
    {contactsPath, ContactsMain},
};

}  // namespace shell
