/*
 * Looks up what each soft key says and starts, with a built-in answer where the registry gives
 * none. The right key's caption and target are used as readText returns them. The left key's
 * caption is fixed, and its command line is cut by split before open starts it. Nothing is cached
 * between calls.
 */
#include "shell/HomeSoftKeys.h"

#include "shell/ShellPrograms.h"

namespace shell {

namespace {

constexpr const WCHAR* RightKeyPath = u"Software\\Microsoft\\home\\keys\\113";
constexpr const WCHAR* LeftKeyPath = u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart";
constexpr const WCHAR* StartMenuCommand = u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart";

// The shell reads its texts with a buffer of 260 characters, as the phone's shell does.
bool readText(HKEY root, const WCHAR* path, const WCHAR* name, std::u16string& text) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    WCHAR buffer[MAX_PATH] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    LONG status = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS || type != REG_SZ) return false;
    buffer[MAX_PATH - 1] = u'\0';
    text = buffer;
    return !text.empty();
}

bool open(HWND owner, const std::u16string& file, const std::u16string& arguments) {
    if (file.empty()) return false;
    SHELLEXECUTEINFO execute{};
    execute.cbSize = sizeof execute;
    // A failed start shows no message box; the caller learns of it from the result.
    execute.fMask = SEE_MASK_FLAG_NO_UI;
    execute.hwnd = owner;
    execute.lpVerb = u"Open";
    execute.lpFile = file.c_str();
    execute.lpParameters = arguments.empty() ? nullptr : arguments.c_str();
    execute.nShow = SW_SHOW;
    return ShellExecuteEx(&execute) != FALSE;
}

}  // namespace

HomeSoftKeys::Command HomeSoftKeys::split(const std::u16string& commandLine) {
    Command command;
    size_t at = commandLine.find_first_not_of(u' ');
    if (at == std::u16string::npos) return command;
    size_t end;
    if (commandLine[at] == u'"') {
        end = commandLine.find(u'"', at + 1);
        if (end == std::u16string::npos) end = commandLine.size();  // an open quote runs to the end
        // The line "\a b\c.exe" -x gives the program \a b\c.exe and the arguments -x.
        command.program = commandLine.substr(at + 1, end - at - 1);
        // Steps past the closing quote, which would otherwise begin the arguments.
        if (end < commandLine.size()) ++end;
    } else {
        end = commandLine.find(u' ', at);
        if (end == std::u16string::npos) end = commandLine.size();
        command.program = commandLine.substr(at, end - at);
    }
    size_t rest = commandLine.find_first_not_of(u' ', end);
    if (rest != std::u16string::npos) command.arguments = commandLine.substr(rest);
    return command;
}

std::u16string HomeSoftKeys::caption(UINT virtualKey) {
    std::u16string text;
    if (virtualKey == VK_TSOFT2) return readText(HKEY_CURRENT_USER, RightKeyPath, u"", text) ? text : u"Contacts";
    if (virtualKey == VK_TSOFT1) return u"Start";
    return u"";
}

bool HomeSoftKeys::press(HWND owner, UINT virtualKey) {
    std::u16string text;
    if (virtualKey == VK_TSOFT2) {
        // Not cut by split: the whole text is the file, so blanks in it need no quotes.
        if (readText(HKEY_CURRENT_USER, RightKeyPath, u"Open", text)) return open(owner, text, u"");
        return open(owner, contactsPath, u"");
    }
    if (virtualKey == VK_TSOFT1) {
        // The built-in text goes through split too: appman.exe becomes the program and the rest
        // its arguments.
        if (!readText(HKEY_LOCAL_MACHINE, LeftKeyPath, u"1", text)) text = StartMenuCommand;
        Command command = split(text);
        return open(owner, command.program, command.arguments);
    }
    return false;
}

}  // namespace shell
