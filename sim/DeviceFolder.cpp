#include "sim/DeviceFolder.h"
#include "sim/DeviceLock.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "assets/ShippedFiles.h"
#include "platform/shell/Shortcut.h"
#include "platform/text/Utf.h"
#include "shell/ShellPrograms.h"
#include "sim/DemoContent.h"

namespace fs = std::filesystem;

namespace sim {

namespace {


// The folders a new phone has besides the ones its files need.
const char16_t* const defaultFolders[] = {
    u"\\Windows\\Start Menu\\Programs",
    u"\\Windows\\StartUp",
    u"\\My Documents",
};

// The scripts that ship in "toolkit" beside the program, to show what a script does: each line
// a step letter and its argument.
struct ToolkitScript {
    const char16_t* path;
    const char16_t* lines[12];  // up to the first null
};
const ToolkitScript toolkitScripts[] = {
    // Opens the notes, waits for them, and types "hello".
    {u"\\Program Files\\Pomodan\\toolkit\\写便笺.btr",
     {u"r\\Windows\\notes.exe", u"s1000", u"k72", u"k69", u"k76", u"k76", u"k79"}},
    // Two beeps half a second apart.
    {u"\\Program Files\\Pomodan\\toolkit\\鸣音.btr", {u"b", u"s500", u"b"}},
    // A new text message, then down to its text.
    {u"\\Program Files\\Pomodan\\toolkit\\发短信.btr",
     {u"r\\Windows\\tmail.exe,-service \"SMS\" -to \"\"", u"s1000", u"k40"}},
};

// A script file: FF FE, then each line in UTF-16LE followed by CR LF.
std::string scriptFile(const ToolkitScript& script) {
    std::string bytes = "\xFF\xFE";
    for (const char16_t* line : script.lines) {
        if (!line) break;
        for (const char16_t* at = line;; ++at) {
            char16_t unit = *at ? *at : u'\r';
            bytes.push_back(char(unit & 0xFF));
            bytes.push_back(char(unit >> 8));
            if (!*at) break;
        }
        bytes.append("\n\0", 2);
    }
    return bytes;
}

bool writeFile(const fs::path& path, const std::string& bytes, std::string* error) {
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        *error = "cannot write " + path.string();
        return false;
    }
    return true;
}

// A device folder holds only these; anything else means DIR is something else and is not wiped.
bool isDeviceEntry(const std::string& name) {
    return name == "files" || name.rfind("registry.reg", 0) == 0 || name == DeviceLock::fileName;
}

// Empty but for the lock file the phone took before it made the folder ready.
bool emptyButTheLock(const std::string& dir) {
    std::error_code code;
    for (const auto& entry : fs::directory_iterator(dir, code))
        if (entry.path().filename() != DeviceLock::fileName) return false;
    return !code;
}

}  // namespace

fs::path DeviceFolder::hostPathOf(const std::string& dir, std::u16string_view devicePath) {
    std::string relative = platform::toUtf8(devicePath);
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    while (!relative.empty() && relative.front() == '/') relative.erase(relative.begin());
    return fs::path(DeviceFolder::filesFolder(dir)) / relative;
}

std::string DeviceFolder::defaultPath() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data && *data) return std::string(data) + "/pomodan/device";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.local/share/pomodan/device";
}

std::vector<std::u16string> DeviceFolder::programs() {
    std::vector<std::u16string> out{DeviceFolder::programPath};
    for (const auto& program : shell::shellPrograms) out.push_back(program.path);
    return out;
}

bool DeviceFolder::wipe(const std::string& dir, std::string* error) {
    std::error_code code;
    fs::file_status status = fs::symlink_status(dir, code);
    if (code || !fs::exists(status)) return true;
    if (!fs::is_directory(status)) {
        *error = dir + " is not a folder; not replacing it";
        return false;
    }
    for (const auto& entry : fs::directory_iterator(dir, code)) {
        std::string name = entry.path().filename().string();
        if (!isDeviceEntry(name)) {
            *error = dir + " holds \"" + name + "\", so it is not a device folder; not wiping it";
            return false;
        }
    }
    if (code) {
        *error = "cannot read " + dir + ": " + code.message();
        return false;
    }
    // Only DIR's own entries go; DIR itself stays (it may be a mount point or a link target).
    for (const auto& entry : fs::directory_iterator(dir, code)) {
        if (entry.path().filename() == DeviceLock::fileName) continue;  // held by the phone wiping it
        fs::remove_all(entry.path(), code);
        if (code) {
            *error = "cannot remove " + entry.path().string() + ": " + code.message();
            return false;
        }
    }
    return true;
}

bool DeviceFolder::createDefaultContent(const std::string& dir, std::string* error) {
    for (const std::u16string& program : programs()) {
        std::string marker = "Pomodan device program " + platform::toUtf8(program) + "\n";
        if (!writeFile(hostPathOf(dir, program), marker, error)) return false;
    }
    // What ships beside the program: the picture strip and the demo skins.
    size_t shippedCount = 0;
    const assets::ShippedFile* shipped = assets::shippedFiles(&shippedCount);
    for (size_t i = 0; i < shippedCount; ++i) {
        std::u16string path = DeviceFolder::programFolder + platform::fromUtf8(shipped[i].name);
        if (!writeFile(hostPathOf(dir, path), std::string(shipped[i].view()), error)) return false;
    }
    std::string contacts = platform::Shortcut::format(shell::contactsPath);
    if (!writeFile(hostPathOf(dir, u"\\Windows\\Start Menu\\Contacts.lnk"), contacts, error)) return false;
    for (const auto& shortcut : shell::startMenuShortcuts) {
        std::u16string path = std::u16string(u"\\Windows\\Start Menu\\Programs\\") + shortcut.name;
        if (!writeFile(hostPathOf(dir, path), platform::Shortcut::format(shortcut.target), error)) return false;
    }
    for (const ToolkitScript& script : toolkitScripts) {
        if (!writeFile(hostPathOf(dir, script.path), scriptFile(script), error)) return false;
    }
    for (const char16_t* folder : defaultFolders) {
        std::error_code code;
        fs::create_directories(hostPathOf(dir, folder), code);
        if (code) {
            *error = "cannot create " + hostPathOf(dir, folder).string() + ": " + code.message();
            return false;
        }
    }
    return true;
}

bool DeviceFolder::prepare(const std::string& dir, bool fresh, std::string* error, bool demo) {
    if (dir.empty()) {
        *error = "no device folder given";
        return false;
    }
    if (fresh && !wipe(dir, error)) return false;
    std::error_code code;
    fs::file_status status = fs::status(dir, code);
    if (fs::exists(status) && !fs::is_directory(status)) {
        *error = dir + " is not a folder";
        return false;
    }
    if (fs::is_directory(filesFolder(dir), code)) return true;  // an existing device
    if (fs::exists(status) && !emptyButTheLock(dir)) {
        *error = dir + " is not a device folder (it has no files/ folder); use another folder";
        return false;
    }
    fs::create_directories(filesFolder(dir), code);
    if (code) {
        *error = "cannot create " + filesFolder(dir) + ": " + code.message();
        return false;
    }
    if (!createDefaultContent(dir, error)) return false;
    return !demo || DemoContent::install(dir, error);
}

}  // namespace sim
