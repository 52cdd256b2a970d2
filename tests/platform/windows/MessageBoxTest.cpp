// The phone's message box: a panel across the foot of the screen with the caption, the wrapped
// text and the icon of its kind, its answers on the soft keys; the keys' answers for each kind.
//
// With POMODAN_SCREENSHOTS set to a folder, a question box's picture is written there as
// messagebox.png, for a person to look at.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "platform/gdi/PngWriter.h"
#include "platform/gdi/Surface.h"
#include "platform/windows/ScreenLayout.h"
#include "platform/windows/WindowManager.h"
#include "tests/support/ListBoxHost.h"
#include "tests/support/PhoneKeys.h"

namespace message_box_test {

using list_testing::TestDevice;

namespace {

using phone_keys::SoftLeft, phone_keys::SoftRight, phone_keys::Action, phone_keys::Back;
constexpr const char16_t* Question = u"是否要删除此菜单?这一项和它里面的全部内容都会删除,无法恢复。";

// A program with a window of its own that asks one question and keeps the answer.
class Asking {
public:
    Asking(TestDevice& phone, UINT type, const char16_t* text = Question) : phone_(phone) {
        phone.run([this, type, text] {
            owner = CreateWindowExW(0, u"Static", u"Owner", WS_POPUP | WS_VISIBLE, 0, 26, 240, 294, nullptr, nullptr,
                                    nullptr, nullptr);
            int given = MessageBoxW(owner, text, u"确定吗？", type);
            inFront = GetForegroundWindow();
            answer = given;
        });
        box = FindWindowW(u"Dialog", u"确定吗？");
    }
    void press(UINT key) {
        phone_.device().keyEvent(key, true);
        phone_.device().waitIdle();
        phone_.device().keyEvent(key, false);
        phone_.device().waitIdle();
    }

    TestDevice& phone_;
    HWND owner = nullptr;
    HWND box = nullptr;
    std::atomic<HWND> inFront{nullptr};  // the foreground window as MessageBoxW returned
    std::atomic<int> answer{-1};
};

TEST(MessageBox, EachKindAnswersOnItsKeys) {
    struct Case {
        const char* name;
        UINT type;
        UINT key;
        int answer;
    };
    const Case cases[] = {
        {"OK, left soft key", MB_OK, SoftLeft, IDOK},
        {"OK, Action", MB_OK, Action, IDOK},
        {"OK, Back", MB_OK | MB_ICONINFORMATION, Back, IDOK},
        {"OK, right soft key", MB_OK, SoftRight, IDOK},
        {"yes/no, left soft key", MB_YESNO | MB_ICONQUESTION, SoftLeft, IDYES},
        {"yes/no, Action", MB_YESNO, Action, IDYES},
        {"yes/no, right soft key", MB_YESNO, SoftRight, IDNO},
        {"yes/no, Back", MB_YESNO | MB_ICONQUESTION, Back, IDNO},
        {"OK/cancel, Back", MB_OKCANCEL, Back, IDCANCEL},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asking asking(phone, c.type);
        ASSERT_NE(asking.box, nullptr);
        EXPECT_EQ(phone.device().windows().foreground(), asking.box);
        asking.press(c.key);
        EXPECT_EQ(asking.answer.load(), c.answer);
        EXPECT_FALSE(IsWindow(asking.box));
        EXPECT_EQ(asking.inFront.load(), asking.owner) << "the owner is in front again";
    }
}

// The colours of the question icon's disc and of the caption band, counted on the screen.
int countColour(const platform::Surface& screen, RECT area, uint32_t pixel) {
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) n += screen.pixel(x, y) == pixel;
    return n;
}

// The lowest row of `area` holding a pixel of this colour; -1 when none.
int lowestRow(const platform::Surface& screen, RECT area, uint32_t pixel) {
    for (int y = area.bottom - 1; y >= area.top; --y)
        for (int x = area.left; x < area.right; ++x)
            if (screen.pixel(x, y) == pixel) return y;
    return -1;
}

TEST(MessageBox, SitsAtTheFootWithCaptionWrappedTextIconAndSoftKeys) {
    TestDevice phone;
    Asking asking(phone, MB_YESNO | MB_ICONQUESTION);
    ASSERT_NE(asking.box, nullptr);
    RECT frame{};
    GetWindowRect(asking.box, &frame);
    EXPECT_EQ(frame.left, 0);
    EXPECT_EQ(frame.right, 240) << "full width";
    EXPECT_EQ(frame.bottom, 320) << "down to the soft keys at the foot of the screen";
    EXPECT_GT(frame.top, 160) << "a panel, not the whole screen";

    auto screen = phone.device().screen();
    ASSERT_NE(screen, nullptr);
    if (const char* folder = std::getenv("POMODAN_SCREENSHOTS"))
        EXPECT_TRUE(platform::writePng(*screen, std::string(folder) + "/messagebox.png"));

    const uint32_t black = 0x000000, white = 0xFFFFFF, discBlue = 0x2050C0, band = 0x103C8C;
    int softKeysTop = 320 - platform::menuBarHeight();
    EXPECT_GT(countColour(*screen, RECT{0, frame.top, 240, frame.top + 12}, band), 240 * 8) << "the caption band";
    // The icon at the left, below the caption: a blue disc with a white question mark.
    RECT iconColumn{0, frame.top + 18, 30, softKeysTop};
    EXPECT_GT(countColour(*screen, iconColumn, discBlue), 150);
    EXPECT_GT(countColour(*screen, iconColumn, white), 0);
    // The text beside it, in black, on more than one line, its last line above the soft keys.
    RECT textColumn{30, frame.top + 18, 240, softKeysTop};
    int lastInk = lowestRow(*screen, textColumn, black);
    EXPECT_GT(lastInk, frame.top + 18 + 24) << "wrapped onto a second line at least";
    EXPECT_LT(lastInk, softKeysTop - 1) << "not cut by the soft keys";
    // The soft keys' labels, 是 at the left and 否 at the right.
    RECT leftKey{0, softKeysTop + 1, 60, 320}, rightKey{180, softKeysTop + 1, 240, 320};
    EXPECT_GT(countColour(*screen, leftKey, black), 10);
    EXPECT_GT(countColour(*screen, rightKey, black), 10);
    asking.press(Back);
    EXPECT_EQ(asking.answer.load(), IDNO);
}

TEST(MessageBox, EachIconDrawsInItsColour) {
    struct Case {
        UINT icon;
        uint32_t face;
    };
    const Case cases[] = {
        {MB_ICONQUESTION, 0x2050C0},
        {MB_ICONINFORMATION, 0x2050C0},
        {MB_ICONEXCLAMATION, 0xF0C010},
        {MB_ICONERROR, 0xD02020},
    };
    TestDevice phone;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        Asking asking(phone, MB_OK | c.icon, u"短");
        ASSERT_NE(asking.box, nullptr);
        RECT frame{};
        GetWindowRect(asking.box, &frame);
        auto screen = phone.device().screen();
        RECT iconColumn{0, frame.top + 18, 30, 320 - platform::menuBarHeight()};
        EXPECT_GT(countColour(*screen, iconColumn, c.face), 100);
        asking.press(Action);
        EXPECT_EQ(asking.answer.load(), IDOK);
    }
    // Without an icon the text starts at the left edge.
    Asking plain(phone, MB_OK, u"短");
    RECT frame{};
    GetWindowRect(plain.box, &frame);
    auto screen = phone.device().screen();
    EXPECT_EQ(countColour(*screen, RECT{0, frame.top + 18, 30, 320 - platform::menuBarHeight()}, 0x2050C0), 0);
    EXPECT_GT(countColour(*screen, RECT{0, frame.top + 18, 20, 320 - platform::menuBarHeight()}, 0x000000), 0);
    plain.press(Action);
}

}  // namespace

}  // namespace message_box_test
