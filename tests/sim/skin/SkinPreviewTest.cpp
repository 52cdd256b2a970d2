// ./pomodan skin preview: the popup in the skin, first level and one folder open, as a PNG of the
// phone's screen; the demo's menus without a device, the device's own (left untouched) with one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "platform/gdi/ImageFiles.h"
#include "platform/gdi/Surface.h"
#include "sim/DeviceFolder.h"
#include "sim/menutext/MenuBinary.h"
#include "sim/menutext/MenuCommand.h"
#include "sim/skin/SkinCommand.h"
#include "sim/skin/SkinPreview.h"

namespace skin_preview_test {

namespace {

namespace fs = std::filesystem;

std::string readAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file of a folder with its bytes, to see that nothing changed.
std::string snapshot(const fs::path& folder) {
    std::string out;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) out += entry.path().string() + "\n" + readAll(entry.path()) + "\n";
    return out;
}

class SkinPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pomodan-preview-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The default device folder is the user's: here one that holds no phone.
        setenv("XDG_DATA_HOME", (folder_ + "/data").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        std::error_code code;
        fs::remove_all(folder_, code);
    }

    int preview(const std::vector<std::string>& arguments, std::string* err = nullptr) {
        std::vector<std::string> all{"preview"};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::ostringstream out, errors;
        int status = sim::SkinCommand::run(all, "pomodan", out, errors);
        if (err) *err = errors.str();
        return status;
    }

    std::shared_ptr<platform::Surface> picture(const std::string& path) {
        std::string bytes = readAll(path);
        return platform::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    }

    // The rows (y) of column x in the colour.
    static int rowsIn(const platform::Surface& screen, int x, COLORREF colour) {
        int rows = 0;
        for (int y = 0; y < screen.height(); ++y)
            if (platform::colourFromPixel(screen.pixel(x, y)) == colour) ++rows;
        return rows;
    }

    std::string skin(const std::string& name) { return std::string(POMODAN_SOURCE_DIR) + "/assets/skins/" + name; }

    std::string folder_;
};

constexpr COLORREF PaperBack = 250 + 243 * 256 + 224 * 65536;
constexpr COLORREF PaperSelected = 160 + 82 * 256 + 45 * 65536;

// Without a device: the demo's right menu, its folder "程序" (row 3) open to the left of the first
// level, a selected row in each, in the paper skin's colours.
TEST_F(SkinPreviewTest, TheDemoMenuWithAFolderOpen) {
    std::string png = folder_ + "/paper.png";
    std::string err;
    ASSERT_EQ(preview({skin("paper.cfg"), "--device", folder_ + "/none", "-o", png}, &err), 2);
    EXPECT_NE(err.find("is not a phone's device folder"), std::string::npos) << err;
    // No phone in the default device folder: the demo's.
    ASSERT_EQ(preview({skin("paper.cfg"), "-o", png}, &err), 0) << err;
    EXPECT_FALSE(fs::exists(folder_ + "/data/pomodan/device")) << "the preview made a phone of the user's";
    auto screen = picture(png);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width(), 240);
    EXPECT_EQ(screen->height(), 320);
    // The first level at the right edge, the folder's level left of it.
    EXPECT_GT(rowsIn(*screen, 232, PaperBack), 100);
    EXPECT_GE(rowsIn(*screen, 232, PaperSelected), 18);
    // The folder's level in its indent, left of its icons.
    EXPECT_GT(rowsIn(*screen, 6, PaperBack), 60);
    EXPECT_GE(rowsIn(*screen, 6, PaperSelected), 18);
}

// With a device: its left menu, at 192 dpi on a 480 x 640 screen; the device is as it was.
TEST_F(SkinPreviewTest, TheDevicesMenuOnAScreenOfItsOwn) {
    std::string device = folder_ + "/phone";
    std::string error;
    ASSERT_TRUE(sim::DeviceFolder::prepare(device, false, &error, true)) << error;
    std::string before = snapshot(device);
    std::string png = folder_ + "/left.png";
    std::string err;
    ASSERT_EQ(preview({skin("paper.cfg"), "--menu", "left", "--device", device, "--dpi", "192", "--screen", "480x640",
                       "-o", png},
                      &err),
              0)
        << err;
    EXPECT_EQ(snapshot(device), before);
    auto screen = picture(png);
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->width(), 480);
    EXPECT_EQ(screen->height(), 640);
    // The left menu at the left edge; its folder "脚本" (row 4) open to its right.
    EXPECT_GT(rowsIn(*screen, 8, PaperBack), 150);
    EXPECT_GE(rowsIn(*screen, 8, PaperSelected), 36);
    EXPECT_GE(rowsIn(*screen, 181, PaperSelected), 36);
    EXPECT_GT(rowsIn(*screen, 181, PaperBack), 60);
}

TEST_F(SkinPreviewTest, BadArgumentsAreRefused) {
    std::string err;
    EXPECT_EQ(preview({skin("paper.cfg")}, &err), 2);
    EXPECT_NE(err.find("needs -o PNG"), std::string::npos) << err;
    EXPECT_EQ(preview({skin("paper.cfg"), "--menu", "middle", "-o", "x.png"}, &err), 2);
    EXPECT_EQ(preview({skin("paper.cfg"), "--zoom", "2", "-o", "x.png"}, &err), 2);
    EXPECT_EQ(preview({folder_ + "/none.cfg", "-o", folder_ + "/x.png"}, &err), 2);
    EXPECT_NE(err.find("no such file"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(folder_ + "/x.png"));
}

// The folder whose digit the preview presses: rows as the popup numbers them.
TEST(SkinPreviewFolder, TheFirstFolderOnTheFirstPage) {
    using sim::MenuEntry;
    auto file = [](const std::vector<MenuEntry>& entries) {
        std::string bytes;
        size_t unfit = 0;
        EXPECT_TRUE(sim::encodeMenuFile(entries, &bytes, &unfit));
        return bytes;
    };
    MenuEntry root{0, 1, u"R", u"", u""};
    MenuEntry item{1, 0, u"a", u"\\a.exe", u""};
    MenuEntry line{1, 2, u"[--]", u"", u""};
    MenuEntry folder{1, 1, u"F", u"", u""};
    MenuEntry inside{2, 0, u"in", u"\\in.exe", u""};
    struct Case {
        std::vector<MenuEntry> entries;
        bool paging;
        long rows;
        char digit;
    };
    std::vector<MenuEntry> ten{root};
    for (int i = 0; i < 9; ++i) ten.push_back(item);
    ten.push_back(folder);
    ten.push_back(inside);
    std::vector<MenuEntry> eleven = ten;
    eleven.insert(eleven.begin() + 1, item);
    const Case cases[] = {
        {{root, item, line, folder, inside}, false, 10, '2'},   // separators carry no row
        {{root, folder, item, folder, inside}, false, 10, '3'},  // an empty folder opens nothing
        {{root, item, item, folder, inside}, true, 2, 0},        // on the second page
        {ten, false, 10, '0'},
        {eleven, false, 10, 0},
        {{root, item}, false, 10, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(sim::SkinPreview::folderDigit(file(c.entries), c.paging, c.rows), c.digit);
}

}  // namespace

}  // namespace skin_preview_test
