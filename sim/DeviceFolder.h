// The device folder DIR on the host: DIR/files/ is the phone's "\", DIR/registry.reg its
// registry (written by the registry itself). A new device gets the default content: the program,
// the shell's programs, the Start menu folder with Contacts.lnk and an empty Startup folder.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class DeviceFolder {
public:
    // Where a device has the program.
    static constexpr const char16_t* programFolder = u"\\Program Files\\Pomodan\\";
    static constexpr const char16_t* programPath = u"\\Program Files\\Pomodan\\pomo.exe";

    // $XDG_DATA_HOME/pomodan/device, else ~/.local/share/pomodan/device.
    static std::string defaultPath();

    // Makes DIR ready to boot. An absent or empty DIR gets the default content; `fresh` wipes
    // DIR first, but only a folder that holds nothing but a device's own entries. An existing
    // device is left as it is. False with a message when DIR cannot be used. With `demo` a new
    // device also gets the demo menus and settings (sim/DemoContent.h).
    static bool prepare(const std::string& dir, bool fresh, std::string* error, bool demo = false);

    // The device executables every new device has, by device path (their files are markers: the
    // device knows its programs by path).
    static std::vector<std::u16string> programs();

    static std::string filesFolder(const std::string& dir) { return dir + "/files"; }
    static std::string registryFile(const std::string& dir) { return dir + "/registry.reg"; }
    // Where the file at `devicePath` (from the phone's "\\") lives below DIR/files on the host.
    static std::filesystem::path hostPathOf(const std::string& dir, std::u16string_view devicePath);

private:
    static bool createDefaultContent(const std::string& dir, std::string* error);
    static bool wipe(const std::string& dir, std::string* error);
};

}  // namespace sim
