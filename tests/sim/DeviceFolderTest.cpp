// The device folder: a new phone's content, --new, and the folders that are never wiped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/shell/Shortcut.h"
#include "sim/DeviceFolder.h"

namespace device_folder_test {

namespace fs = std::filesystem;

namespace {

class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "pomodan-folder-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TempFolder() {
        std::error_code code;
        if (!path_.empty()) fs::remove_all(path_, code);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeAll(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(DeviceFolder, NewDeviceHasTheDefaultContent) {
    TempFolder temp;
    std::string dir = temp.path() + "/phone";  // absent: made new
    std::string error;
    ASSERT_TRUE(sim::DeviceFolder::prepare(dir, false, &error)) << error;
    fs::path files = dir + "/files";
    for (const char* file : {"Program Files/Pomodan/pomo.exe", "Windows/shell32.exe", "Windows/appman.exe",
                             "Windows/tmail.exe", "Windows/contacts.exe"}) {
        EXPECT_TRUE(fs::is_regular_file(files / file)) << file;
    }
    EXPECT_TRUE(fs::is_directory(files / "Windows/StartUp"));
    EXPECT_TRUE(fs::is_empty(files / "Windows/StartUp"));
    std::optional<std::u16string> contacts =
        platform::Shortcut::parse(readAll(files / "Windows/Start Menu/Contacts.lnk"));
    ASSERT_TRUE(contacts.has_value());
    EXPECT_EQ(*contacts, u"\\Windows\\contacts.exe");
    EXPECT_EQ(readAll(files / "Windows/Start Menu/Contacts.lnk"), "21#\\Windows\\contacts.exe");
    // The registry file is the registry's to write.
    EXPECT_FALSE(fs::exists(dir + "/registry.reg"));
}

TEST(DeviceFolder, AnExistingDeviceIsKeptAndNewWipesIt) {
    TempFolder temp;
    std::string dir = temp.path();  // exists and is empty: made new
    std::string error;
    ASSERT_TRUE(sim::DeviceFolder::prepare(dir, false, &error)) << error;
    fs::path added = dir + "/files/My Documents/note.txt";
    writeAll(added, "kept");
    writeAll(dir + "/registry.reg", "Windows Registry Editor Version 5.00\r\n");
    fs::remove(dir + "/files/Windows/tmail.exe");

    ASSERT_TRUE(sim::DeviceFolder::prepare(dir, false, &error)) << error;
    EXPECT_EQ(readAll(added), "kept");
    EXPECT_FALSE(fs::exists(dir + "/files/Windows/tmail.exe"));  // not put back behind the user's back

    ASSERT_TRUE(sim::DeviceFolder::prepare(dir, true, &error)) << error;
    EXPECT_FALSE(fs::exists(added));
    EXPECT_FALSE(fs::exists(dir + "/registry.reg"));
    EXPECT_TRUE(fs::is_regular_file(dir + "/files/Windows/tmail.exe"));
}

TEST(DeviceFolder, AFolderThatIsNoDeviceIsNeverWipedNorUsed) {
    TempFolder temp;
    std::string dir = temp.path();
    writeAll(dir + "/thesis.tex", "precious");
    writeAll(dir + "/files/a.txt", "also precious");
    std::string error;
    EXPECT_FALSE(sim::DeviceFolder::prepare(dir, true, &error));
    EXPECT_NE(error.find("thesis.tex"), std::string::npos) << error;
    EXPECT_EQ(readAll(dir + "/thesis.tex"), "precious");
    EXPECT_EQ(readAll(dir + "/files/a.txt"), "also precious");

    TempFolder other;
    writeAll(other.path() + "/notes.txt", "x");
    EXPECT_FALSE(sim::DeviceFolder::prepare(other.path(), false, &error));
    EXPECT_FALSE(fs::exists(other.path() + "/files"));

    writeAll(other.path() + "/plain-file", "x");
    EXPECT_FALSE(sim::DeviceFolder::prepare(other.path() + "/plain-file", true, &error));
    EXPECT_EQ(readAll(other.path() + "/plain-file"), "x");
}

TEST(DeviceFolder, DefaultPathFollowsTheDataHome) {
    const char* savedData = std::getenv("XDG_DATA_HOME");
    const char* savedHome = std::getenv("HOME");
    std::string data = savedData ? savedData : "", home = savedHome ? savedHome : "";

    setenv("XDG_DATA_HOME", "/data", 1);
    EXPECT_EQ(sim::DeviceFolder::defaultPath(), "/data/pomodan/device");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/u", 1);
    EXPECT_EQ(sim::DeviceFolder::defaultPath(), "/home/u/.local/share/pomodan/device");
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(sim::DeviceFolder::defaultPath(), "/home/u/.local/share/pomodan/device");

    if (savedData) setenv("XDG_DATA_HOME", data.c_str(), 1); else unsetenv("XDG_DATA_HOME");
    if (savedHome) setenv("HOME", home.c_str(), 1); else unsetenv("HOME");
}

}  // namespace

}  // namespace device_folder_test
