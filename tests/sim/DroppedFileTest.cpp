// A file dropped on the desk's window: into \My Documents\, and a menu or a skin where the
// launcher reads it, through the phone's file system; what the launcher would not read is refused
// and changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/files/FileSystem.h"
#include "sim/DeviceFolder.h"
#include "sim/sync/DroppedFile.h"
#include "sim/menutext/MenuBinary.h"

namespace dropped_file_test {

namespace {

namespace fs = std::filesystem;
using sim::DroppedFile;
using Kind = DroppedFile::Kind;

class Dropped : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pomodan-drop-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        temp_ = pattern;
        std::string error;
        ASSERT_TRUE(sim::DeviceFolder::prepare(temp_ + "/phone", false, &error)) << error;
        files_ = std::make_unique<platform::FileSystem>(temp_ + "/phone/files");
        fs::create_directories(temp_ + "/desk");
    }
    void TearDown() override {
        files_.reset();
        std::error_code code;
        fs::remove_all(temp_, code);
    }
    std::string desk(const std::string& name, const std::string& bytes) {
        std::string path = temp_ + "/desk/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string phoneFile(const std::string& path) {
        std::ifstream in(temp_ + "/phone/files/" + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    bool onPhone(const std::string& path) { return fs::exists(temp_ + "/phone/files/" + path); }

    std::string temp_;
    std::unique_ptr<platform::FileSystem> files_;
};

const std::string Text = "pomodan-menu 1\nfolder 新\n  shortcut 计算器 \\Windows\\calc.exe\n";

std::string menuBytes() {
    sim::MenuEntries entries{{0, 1, u"新", u"", u""}, {1, 0, u"计算器", u"\\Windows\\calc.exe", u""}};
    std::string bytes;
    size_t unfit = 0;
    EXPECT_TRUE(sim::encodeMenuFile(entries, &bytes, &unfit));
    return bytes;
}

TEST_F(Dropped, KindsOfFile) {
    EXPECT_EQ(DroppedFile::kindOf("/a/x.menu", "anything"), Kind::MenuFile);
    EXPECT_EQ(DroppedFile::kindOf("/a/LEFT.MENU", ""), Kind::MenuFile);
    EXPECT_EQ(DroppedFile::kindOf("/a/ocean.cfg", ""), Kind::Skin);
    EXPECT_EQ(DroppedFile::kindOf("/a/menu.txt", Text), Kind::MenuText);
    EXPECT_EQ(DroppedFile::kindOf("/a/notes.txt", "pomodan-menus are nice"), Kind::Other);
    EXPECT_EQ(DroppedFile::kindOf("/a/.menu", ""), Kind::Other);
}

TEST_F(Dropped, EveryFileGoesIntoMyDocuments) {
    std::string where, error;
    ASSERT_TRUE(DroppedFile::toMyDocuments(*files_, desk("照片 1.jpg", "jpeg"), &where, &error)) << error;
    EXPECT_EQ(where, "\\My Documents\\照片 1.jpg");
    EXPECT_EQ(phoneFile("My Documents/照片 1.jpg"), "jpeg");
    ASSERT_TRUE(DroppedFile::toMyDocuments(*files_, desk("照片 1.jpg", "again"), &where, &error)) << error;
    EXPECT_EQ(phoneFile("My Documents/照片 1.jpg"), "again");
    EXPECT_FALSE(DroppedFile::toMyDocuments(*files_, temp_ + "/desk/none.txt", &where, &error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST_F(Dropped, MenusGoInPlaceOfTheLaunchersOwn) {
    std::string where, error;
    ASSERT_TRUE(DroppedFile::toProgramFolder(*files_, desk("mine.menu", menuBytes()), Kind::MenuFile, 0, &where, &error))
        << error;
    EXPECT_EQ(where, "\\Program Files\\Pomodan\\default.menu");
    EXPECT_EQ(phoneFile("Program Files/Pomodan/default.menu"), menuBytes());
    ASSERT_TRUE(DroppedFile::toProgramFolder(*files_, desk("menu.txt", Text), Kind::MenuText, 1, &where, &error)) << error;
    EXPECT_EQ(where, "\\Program Files\\Pomodan\\left.menu");
    EXPECT_EQ(phoneFile("Program Files/Pomodan/left.menu"), menuBytes());

    // What the launcher would not read whole, or a text import refuses: nothing changes.
    std::string cut = menuBytes().substr(0, 20);
    EXPECT_FALSE(DroppedFile::toProgramFolder(*files_, desk("cut.menu", cut), Kind::MenuFile, 0, &where, &error));
    EXPECT_NE(error.find("would not read this menu file whole"), std::string::npos) << error;
    EXPECT_FALSE(DroppedFile::toProgramFolder(*files_, desk("bad.txt", Text + "  jump x\n"), Kind::MenuText, 1, &where,
                                              &error));
    EXPECT_NE(error.find("bad.txt:4:"), std::string::npos) << error;
    EXPECT_EQ(phoneFile("Program Files/Pomodan/default.menu"), menuBytes());
    EXPECT_EQ(phoneFile("Program Files/Pomodan/left.menu"), menuBytes());
}

TEST_F(Dropped, ASkinGoesIntoSkinsWithItsPictures) {
    desk("Blue.GIF", "gif");
    desk("blue2.bmp", "bmp");
    desk("blue3.bmp", "not its picture");
    desk("green.bmp", "not its picture");
    std::string where, error;
    ASSERT_TRUE(DroppedFile::toProgramFolder(*files_, desk("blue.cfg", "[Right Menu]\n"), Kind::Skin, 0, &where, &error))
        << error;
    EXPECT_EQ(where, "\\Program Files\\Pomodan\\skins\\blue.cfg");
    EXPECT_EQ(phoneFile("Program Files/Pomodan/skins/blue.cfg"), "[Right Menu]\n");
    EXPECT_EQ(phoneFile("Program Files/Pomodan/skins/Blue.GIF"), "gif");
    EXPECT_EQ(phoneFile("Program Files/Pomodan/skins/blue2.bmp"), "bmp");
    EXPECT_FALSE(onPhone("Program Files/Pomodan/skins/blue3.bmp"));
    EXPECT_FALSE(onPhone("Program Files/Pomodan/skins/green.bmp"));
    EXPECT_FALSE(DroppedFile::toProgramFolder(*files_, desk("x.txt", "x"), Kind::Other, 0, &where, &error));
}

}  // namespace

}  // namespace dropped_file_test
