// The demo phone: what a new device on the desk holds beyond the bare phone, seen through the
// running launcher: its menus in the editor, its settings at work, its popups on the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "menu/MenuItem.h"
#include "menu/ToolCode.h"
#include "platform/gdi/Surface.h"
#include "platform/text/Utf.h"
#include "sim/DemoContent.h"
#include "sim/DeviceFolder.h"
#include "tests/support/DeviceFixture.h"

namespace demo_phone_test {

namespace {

namespace fs = std::filesystem;
using sim::DemoContent;

constexpr int TreeId = 1007;
constexpr UINT TalkKey = 0x72;
constexpr const char16_t* Right = u"\\Program Files\\Pomodan\\default.menu";
constexpr const char16_t* Left = u"\\Program Files\\Pomodan\\left.menu";

// A phone made the way the desk window makes a new one: the default content, then the demo.
class DemoPhone : public testing_support::DeviceFixture {
protected:
    void prepare() override {
        std::string error;
        ASSERT_TRUE(DemoContent::install(folder(), &error)) << error;
        rightFile = readFile(Right).value_or("");
        leftFile = readFile(Left).value_or("");
    }

    HWND tree() {
        HWND editor = findWindow(u"Dialog", u"Pomodan");
        return editor ? GetDlgItem(editor, TreeId) : nullptr;
    }
    MenuItem* itemOf(HWND view, HTREEITEM node) {
        TVITEMW item{};
        item.mask = TVIF_PARAM;
        item.hItem = node;
        if (!TreeView_GetItem(view, &item)) return nullptr;
        return reinterpret_cast<MenuItem*>(item.lParam);
    }
    std::u16string caption(HWND view, HTREEITEM node) {
        MenuItem* item = itemOf(view, node);
        return item ? std::u16string(item->caption.c_str()) : u"<none>";
    }
    std::vector<std::u16string> children(HWND view, HTREEITEM node) {
        std::vector<std::u16string> out;
        for (HTREEITEM at = TreeView_GetChild(view, node); at; at = TreeView_GetNextSibling(view, at))
            out.push_back(caption(view, at));
        return out;
    }
    HTREEITEM child(HWND view, HTREEITEM node, std::u16string_view name) {
        for (HTREEITEM at = TreeView_GetChild(view, node); at; at = TreeView_GetNextSibling(view, at))
            if (caption(view, at) == name) return at;
        return nullptr;
    }
    // Every node below `node`, depth first.
    void walk(HWND view, HTREEITEM node, const std::function<void(HTREEITEM)>& visit) {
        for (HTREEITEM at = TreeView_GetChild(view, node); at; at = TreeView_GetNextSibling(view, at)) {
            visit(at);
            walk(view, at, visit);
        }
    }

    // Pixels of the composed screen inside `area` with exactly this colour.
    int countColour(RECT area, COLORREF colour) {
        std::shared_ptr<platform::Surface> screen = device().screen();
        if (!screen) return -1;
        int n = 0;
        for (int y = std::max<LONG>(0, area.top); y < std::min<LONG>(screen->height(), area.bottom); ++y)
            for (int x = std::max<LONG>(0, area.left); x < std::min<LONG>(screen->width(), area.right); ++x)
                if (platform::colourFromPixel(screen->pixel(x, y)) == colour) ++n;
        return n;
    }

    std::string rightFile, leftFile;
};

}  // namespace

TEST_F(DemoPhone, BothMenusLoadIntoTheEditorWithTheirFoldersAndALongFolder) {
    start(u"");
    HWND view = tree();
    ASSERT_NE(view, nullptr);
    HTREEITEM right = TreeView_GetRoot(view);
    HTREEITEM left = TreeView_GetNextSibling(view, right);
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(caption(view, right), u"Pomodan");
    EXPECT_EQ(caption(view, left), u"Lomodan");
    EXPECT_EQ(TreeView_GetNextSibling(view, left), nullptr);

    EXPECT_EQ(children(view, right),
              (std::vector<std::u16string>{u"联系人", u"短信", u"程序", u"工具", u"网址", u"[--]", u"便笺", u"写便笺",
                                           u"[--]", u"Pomodan编辑界面"}));
    HTREEITEM programs = child(view, right, u"程序");
    ASSERT_NE(programs, nullptr);
    EXPECT_EQ(children(view, child(view, programs, u"办公")),
              (std::vector<std::u16string>{u"便笺", u"计算器", u"写便笺"}));
    EXPECT_EQ(children(view, child(view, programs, u"娱乐")), (std::vector<std::u16string>{u"相机", u"浏览器"}));
    // The bookmarks do not fit one page of the demo's rows, so their popup goes on behind "更多".
    EXPECT_GT(children(view, child(view, right, u"网址")).size(), size_t(DemoContent::rowsPerPage));
    EXPECT_EQ(children(view, left), (std::vector<std::u16string>{u"便笺", u"计算器", u"浏览器", u"[--]", u"脚本",
                                                                 u"切换背光", u"[--]", u"Pomodan编辑界面"}));

    // Loading wrote nothing back: the files are the ones the demo made.
    EXPECT_EQ(readFile(Right), rightFile);
    EXPECT_EQ(readFile(Left), leftFile);
}

TEST_F(DemoPhone, EveryEntryRunsSomethingThePhoneHasAndTheToolsAreAllThere) {
    start(u"");
    HWND view = tree();
    ASSERT_NE(view, nullptr);
    std::vector<uint32_t> tools;
    int scripts = 0;
    for (HTREEITEM root = TreeView_GetRoot(view); root; root = TreeView_GetNextSibling(view, root)) {
        walk(view, root, [&](HTREEITEM node) {
            MenuItem* item = itemOf(view, node);
            ASSERT_NE(item, nullptr);
            if (item->kind != Shortcut) {
                EXPECT_TRUE(item->target.empty()) << platform::toUtf8(item->caption.c_str());
                return;
            }
            if (uint32_t code = toolCodeOf(*item)) {
                tools.push_back(code);
                return;
            }
            std::u16string target = item->target.c_str();
            EXPECT_TRUE(fileExists(target)) << platform::toUtf8(item->caption.c_str()) << " runs a missing "
                                            << platform::toUtf8(target);
            if (target.size() > 4 && target.substr(target.size() - 4) == u".btr") ++scripts;
        });
    }
    std::sort(tools.begin(), tools.end());
    tools.erase(std::unique(tools.begin(), tools.end()), tools.end());
    EXPECT_EQ(tools, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6, 7})) << "each tool at least once";
    EXPECT_GT(scripts, 0);
}

TEST_F(DemoPhone, TheSettingsAreInTheRegistryAndNameSkinsThatShip) {
    struct Number {
        const char16_t* name;
        DWORD value;
    };
    const Number numbers[] = {
        {u"OwnerDrawEnabled", 1}, {u"OwnerDrawEnabled2", 1}, {u"MultiRowsEnabled", 1},
        {u"RowsNum", DemoContent::rowsPerPage}, {u"AutoRegister", 1}, {u"UsingLeftKey", 0},
        {u"Enabled2", 1}, {u"Key2", DemoContent::leftCaptureKey}, {u"Delay", DemoContent::pressDelay},
    };
    for (const Number& number : numbers)
        EXPECT_EQ(registryNumber(HKEY_CURRENT_USER, DemoContent::settingsKey, number.name), number.value)
            << platform::toUtf8(number.name);
    auto right = registryText(HKEY_CURRENT_USER, DemoContent::settingsKey, u"SkinName");
    auto left = registryText(HKEY_CURRENT_USER, DemoContent::settingsKey, u"SkinName2");
    ASSERT_TRUE(right && left);
    EXPECT_NE(*right, *left) << "two different skins";
    EXPECT_TRUE(fileExists(*right));
    EXPECT_TRUE(fileExists(*left));
    // The home screen's right soft key already leads to the launcher.
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, u"Software\\Microsoft\\home\\keys\\113", u""), u"Pomodan");
}

TEST_F(DemoPhone, TheRightSoftKeyOnTheHomeScreenOpensTheSkinnedRightPopup) {
    press(VK_TSOFT2);
    EXPECT_TRUE(logHas("process-start")) << logText();
    EXPECT_TRUE(logHas("\"\\\\Program Files\\\\Pomodan\\\\pomo.exe\" \"-showmenu\"")) << logText();
    ASSERT_TRUE(logHas("popup 240 300 424")) << logText();
    // Owner drawn in the right skin: its background colour fills much of the popup, which
    // stands at the bottom right above the key.
    RECT popupArea{120, 0, 240, 300};
    EXPECT_GT(countColour(popupArea, RGB(25, 80, 140)), 500);
    EXPECT_TRUE(eventsNamed("popup-end").empty()) << "the popup is still open";
    press(VK_TBACK);
    EXPECT_FALSE(eventsNamed("popup-end").empty());
}

TEST_F(DemoPhone, HoldingTalkOpensTheLeftMenuOnceTheLauncherRuns) {
    start(u"-showmenu");
    press(VK_TBACK);  // closes the right popup; the launcher stays resident
    idle();
    EXPECT_TRUE(logHas("hotkey-register \"Dialog\" 1 4096 114 ok")) << logText();
    size_t popups = eventsNamed("popup").size();
    press(TalkKey, 100);  // a short press goes back to the phone
    EXPECT_EQ(eventsNamed("popup").size(), popups);
    press(TalkKey, DemoContent::pressDelay + 200);
    ASSERT_EQ(eventsNamed("popup").size(), popups + 1) << logText();
    EXPECT_TRUE(logHas("popup 0 300")) << "at the left corner: " << logText();
}

// The desk window's way: DeviceFolder with the demo on a folder that is new, then again on it
// when it is no longer new, then with a fresh start.
TEST(DemoFolder, OnlyANewOrFreshDeviceGetsTheDemo) {
    std::string pattern = (fs::temp_directory_path() / "pomodan-demo-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::string dir = pattern;
    fs::path rightMenu = fs::path(sim::DeviceFolder::filesFolder(dir)) / "Program Files/Pomodan/default.menu";
    std::string error;

    ASSERT_TRUE(sim::DeviceFolder::prepare(dir, false, &error, true)) << error;
    ASSERT_TRUE(fs::exists(rightMenu));
    EXPECT_TRUE(fs::exists(sim::DeviceFolder::registryFile(dir)));

    fs::remove(rightMenu);
    ASSERT_TRUE(sim::DeviceFolder::prepare(dir, false, &error, true)) << error;
    EXPECT_FALSE(fs::exists(rightMenu)) << "an existing device is left as it is";

    ASSERT_TRUE(sim::DeviceFolder::prepare(dir, true, &error, true)) << error;
    EXPECT_TRUE(fs::exists(rightMenu)) << "--new makes it new again";

    std::string bare = dir + "/bare";
    ASSERT_TRUE(sim::DeviceFolder::prepare(bare, false, &error)) << error;
    EXPECT_FALSE(fs::exists(fs::path(sim::DeviceFolder::filesFolder(bare)) / "Program Files/Pomodan/default.menu"));
    EXPECT_FALSE(fs::exists(sim::DeviceFolder::registryFile(bare)));
    fs::remove_all(dir);
}

}  // namespace demo_phone_test
