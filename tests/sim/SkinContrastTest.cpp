// Every entry of the demo menus reads in its skin: wherever a caption or digit label is drawn,
// the text stands out at least 4.5 : 1 from what lies beside each of its pixels, selected or
// not, over the pictures and the colours around them, on every level and page.
// POMODAN_CONTRAST_SHOTS=DIR keeps a picture of every screen it checked, for whoever changes a skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/PngWriter.h"
#include "platform/gdi/Surface.h"
#include "platform/menus/PopupTracker.h"
#include "platform/windows/WindowManager.h"
#include "sim/DemoContent.h"
#include "tests/support/DeviceFixture.h"

namespace skin_contrast_test {

namespace {

constexpr UINT TalkKey = 0x72;
constexpr double MinimumContrast = 4.5;

double channel(int value) {
    double c = value / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(COLORREF colour) {
    return 0.2126 * channel(GetRValue(colour)) + 0.7152 * channel(GetGValue(colour)) +
           0.0722 * channel(GetBValue(colour));
}
double contrast(COLORREF a, COLORREF b) {
    double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string colourText(COLORREF c) {
    return std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," + std::to_string(GetBValue(c));
}

// One way into a level of a demo menu: the key that opens the menu, then the keys inside it.
struct Level {
    const char* name;
    bool left;               // the left menu (held Talk) or the right one (F2)
    std::vector<UINT> keys;  // from the first entry of the first level
    int entries;             // how many Down presses visit every entry of the level
};

class SkinContrast : public testing_support::DeviceFixture {
protected:
    void prepare() override {
        std::string error;
        ASSERT_TRUE(sim::DemoContent::install(folder(), &error)) << error;
    }
    void TearDown() override {
        closeAll();
        DeviceFixture::TearDown();
    }
    bool popupOpen() { return eventsNamed("popup").size() > eventsNamed("popup-end").size(); }
    void closeAll() {
        for (int level = 0; level < 8 && popupOpen(); ++level) press(VK_TBACK);
        wait(300);
    }

    // Each pixel in one of the skin's text colours (the 12 px glyphs are one colour, no blending)
    // against its four neighbours that are not text. Returns the failures, worst first.
    std::vector<std::string> lowContrast(const std::vector<COLORREF>& textColours, const std::string& where) {
        std::shared_ptr<platform::Surface> screen = device().screen();
        if (!screen) return {"no screen"};
        if (const char* keep = std::getenv("POMODAN_CONTRAST_SHOTS"))
            platform::writePng(*screen, std::string(keep) + "/" + where + ".png");
        int width = screen->width(), height = screen->height();
        auto at = [&](int x, int y) { return platform::colourFromPixel(screen->pixel(x, y)); };
        auto isText = [&](COLORREF c) {
            return std::find(textColours.begin(), textColours.end(), c) != textColours.end();
        };
        // Which level shows a pixel (the front one where they overlap), -1 for none: text is
        // checked against what its own level draws beside it.
        std::vector<RECT> menus = popupRects();
        auto levelAt = [&](int x, int y) {
            for (size_t i = 0; i < menus.size(); ++i) {
                const RECT& r = menus[i];
                if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return int(i);
            }
            return -1;
        };
        struct Failure {
            double ratio;
            std::string text;
        };
        std::vector<Failure> failures;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                COLORREF text = at(x, y);
                int level = levelAt(x, y);
                if (!isText(text) || level < 0) continue;
                const int dx[] = {-1, 1, 0, 0}, dy[] = {0, 0, -1, 1};
                for (int d = 0; d < 4; ++d) {
                    int nx = x + dx[d], ny = y + dy[d];
                    if (nx < 0 || ny < 0 || nx >= width || ny >= height || levelAt(nx, ny) != level) continue;
                    COLORREF under = at(nx, ny);
                    if (isText(under)) continue;
                    double ratio = contrast(text, under);
                    if (ratio < MinimumContrast)
                        failures.push_back({ratio, where + ": text " + colourText(text) + " at " + std::to_string(x) +
                                                       "," + std::to_string(y) + " beside " + colourText(under) +
                                                       ", " + std::to_string(ratio) + " : 1"});
                }
            }
        std::sort(failures.begin(), failures.end(), [](const Failure& a, const Failure& b) { return a.ratio < b.ratio; });
        std::vector<std::string> out;
        for (size_t i = 0; i < failures.size() && i < 5; ++i) out.push_back(failures[i].text);
        if (failures.size() > 5) out.push_back("... " + std::to_string(failures.size()) + " pixels in all");
        return out;
    }

    // The skin file's text colours, plain and selected.
    std::vector<COLORREF> textColours(const char16_t* skin) {
        std::vector<COLORREF> out;
        std::string text = readFile(skin).value_or("");
        for (const char* key : {"\nTextColor=", "\nTextSelectedColor="}) {
            size_t at = text.find(key);
            int r = 0, g = 0, b = 0;
            if (at != std::string::npos && std::sscanf(text.c_str() + at + std::strlen(key), "%d,%d,%d", &r, &g, &b) == 3)
                out.push_back(RGB(r, g, b));
        }
        return out;
    }

    // Where the levels of the open popup are on the screen, front to back.
    std::vector<RECT> popupRects() {
        std::vector<RECT> out;
        for (HWND window : device().windows().topLevelWindows()) {
            WCHAR name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::u16string(name) == platform::PopupTracker::className && isVisible(window))
                out.push_back(windowRect(window));
        }
        return out;
    }

    size_t textPixels(const std::vector<COLORREF>& textColours) {
        std::shared_ptr<platform::Surface> screen = device().screen();
        size_t n = 0;
        for (const RECT& r : popupRects())
            for (int y = std::max<LONG>(0, r.top); y < std::min<LONG>(screen->height(), r.bottom); ++y)
                for (int x = std::max<LONG>(0, r.left); x < std::min<LONG>(screen->width(), r.right); ++x)
                    n += size_t(std::count(textColours.begin(), textColours.end(),
                                           platform::colourFromPixel(screen->pixel(x, y))));
        return n;
    }
};

}  // namespace

TEST_F(SkinContrast, EveryEntryOfBothDemoMenusReadsInItsSkin) {
    // The demo's skins: ocean for the right menu, paper for the left.
    const std::vector<COLORREF> ocean = textColours(sim::DemoContent::rightSkin);
    const std::vector<COLORREF> paper = textColours(sim::DemoContent::leftSkin);
    ASSERT_EQ(ocean.size(), 2u);
    ASSERT_EQ(paper.size(), 2u);
    const Level levels[] = {
        {"right", false, {}, 12},
        {"right-programs", false, {VK_DOWN, VK_DOWN, VK_RIGHT}, 6},
        {"right-office", false, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, 4},
        {"right-fun", false, {VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP, VK_RIGHT}, 3},
        {"right-tools", false, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, 8},
        {"right-sites", false, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, 10},
        {"right-sites-more", false, {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT, VK_UP, VK_RIGHT}, 7},
        {"left", true, {}, 8},
        {"left-scripts", true, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}, 4},
    };
    start(u"-showmenu");  // the launcher resident, so the held Talk key opens the left menu
    closeAll();
    for (const Level& level : levels) {
        SCOPED_TRACE(level.name);
        const std::vector<COLORREF>& colours = level.left ? paper : ocean;
        if (level.left) press(TalkKey, sim::DemoContent::pressDelay + 200);
        else press(VK_TSOFT2);
        ASSERT_TRUE(popupOpen()) << logText();
        for (UINT key : level.keys) press(key);  // the first entry is selected on opening
        size_t before = textPixels(colours);
        for (int entry = 0; entry <= level.entries; ++entry) {
            std::vector<std::string> failures = lowContrast(colours, std::string(level.name) + "-" + std::to_string(entry));
            std::string all;
            for (const std::string& failure : failures) all += failure + "\n";
            EXPECT_TRUE(failures.empty()) << all;
            press(VK_DOWN);
        }
        EXPECT_GT(before, 200u) << "text in the skin's colours is on the screen";
        closeAll();
    }
}

}  // namespace skin_contrast_test
