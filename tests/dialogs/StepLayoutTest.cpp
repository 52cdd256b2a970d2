// The step dialog fills the screen at each density: the "..." buttons at the right edge, the
// fields stretched up to them, the spin box within the screen. With POMODAN_SCREENSHOTS set to a
// folder, its picture on each screen is written there as batchstep-DPI-WxH.png, for a person to
// look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/gdi/PngWriter.h"
#include "platform/gdi/Surface.h"
#include "tests/dialogs/StepDialog.h"

namespace step_layout_test {

using namespace step_testing;

namespace {

TEST(StepLayout, ButtonsDockRightAndFieldsStretchUpToThem) {
    struct Case {
        int dpi, width, height;
        bool crowded;  // the template's kind list would reach past the right edge
    };
    const Case cases[] = {{96, 240, 320, false}, {192, 480, 640, false}, {192, 240, 320, true}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.dpi) + "-" + std::to_string(c.width) + "x" + std::to_string(c.height);
        SCOPED_TRACE(name);
        const int dpi = c.dpi, scale = c.dpi / 96;
        StepPhone phone(dpi, false, c.width, c.height);
        ASSERT_TRUE(phone.booted()) << phone.error();
        HWND window = phone.open(u'c', u"\\Storage\\notes.txt,\\Storage\\copy.txt");
        ASSERT_NE(window, nullptr);
        RECT client{};
        GetClientRect(window, &client);
        const int width = client.right;
        EXPECT_EQ(width, c.width) << "full screen";
        auto place = [&](int id) {
            RECT r{};
            GetWindowRect(phone.control(id), &r);
            MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
            return r;
        };
        RECT first = place(FirstButton), second = place(SecondButton);
        EXPECT_EQ(first.right, width - 2);
        EXPECT_EQ(second.right, width - 2);
        const int buttonWidth = first.right - first.left;
        EXPECT_GT(buttonWidth, 0);
        for (int id : {FirstEdit, SecondEdit}) {
            RECT edit = place(id);
            EXPECT_EQ(edit.right, width - buttonWidth - 6 * scale) << id;
            EXPECT_LT(edit.left, 10 * scale) << id << " keeps its left edge";
        }
        // The spin box's list and its arrows stand side by side on the list's row.
        RECT list = place(KindList), spin = place(KindSpin);
        EXPECT_EQ(spin.left, list.right);
        EXPECT_EQ(spin.top, list.top);
        EXPECT_GT(spin.right, spin.left);
        if (c.crowded)
            EXPECT_EQ(spin.right, width - 2) << "narrowed to end with the buttons";
        else
            EXPECT_LT(spin.right, width - buttonWidth) << "as the template has it";

        if (const char* folder = std::getenv("POMODAN_SCREENSHOTS")) {
            auto screen = phone.device().screen();
            ASSERT_NE(screen, nullptr);
            EXPECT_TRUE(platform::writePng(*screen, std::string(folder) + "/batchstep-" + name + ".png"));
        }
        phone.command(IDM_CANCEL);
    }
}

// The kind's arrows are the density's glyphs, 6 pixels deep at 96 dpi and 12 at 192, though the
// template gives the up-down a few dialog units only: the up-down is as wide as they need.
TEST(StepLayout, TheKindsArrowsAreTheDensitysSize) {
    for (int dpi : {96, 192}) {
        SCOPED_TRACE(dpi);
        const int scale = dpi / 96;
        StepPhone phone(dpi, false, 240 * scale, 320 * scale);
        ASSERT_TRUE(phone.booted()) << phone.error();
        ASSERT_NE(phone.open(u'c', u"\\Storage\\notes.txt,\\Storage\\copy.txt"), nullptr);
        RECT spin{};
        GetWindowRect(phone.control(KindSpin), &spin);
        EXPECT_GE(spin.right - spin.left, 16 * scale);
        auto screen = phone.device().screen();
        ASSERT_NE(screen, nullptr);
        COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
        // Each half of the up-down: the columns and rows its arrow covers.
        int middle = (spin.left + spin.right) / 2;
        for (auto [from, to] : {std::pair<int, int>{spin.left, middle}, std::pair<int, int>{middle, spin.right}}) {
            int left = to, right = from, top = spin.bottom, bottom = spin.top;
            for (int y = spin.top; y < spin.bottom; ++y)
                for (int x = from; x < to; ++x)
                    if (platform::colourFromPixel(screen->pixel(x, y)) == ink) {
                        left = std::min(left, x), right = std::max(right, x + 1);
                        top = std::min(top, y), bottom = std::max(bottom, y + 1);
                    }
            EXPECT_EQ(right - left, 6 * scale) << "deep";
            EXPECT_EQ(bottom - top, 11 * scale + (scale - 1)) << "high";
        }
        phone.command(IDM_CANCEL);
    }
}

}  // namespace

}  // namespace step_layout_test
