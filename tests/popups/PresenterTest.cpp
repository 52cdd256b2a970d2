// Showing a soft key's popup from a start of the program: where it is tracked, what a pick does,
// and that leaving it does nothing.
#include "tests/popups/PopupPhone.h"

using namespace popup_testing;

namespace {

class Presenter : public PopupPhone {};

class PresenterAt131Dpi : public PopupPhone {
protected:
    void configure(platform::DeviceConfig& config) override { config.dpi = 131; }
};

}  // namespace

TEST_F(Presenter, ShowMenuTracksTheRightPopupAtTheBottomRightCorner) {
    start(u"-showmenu");
    EXPECT_TRUE(logHas("popup 240 300 424")) << logText();
}

TEST_F(Presenter, ShowMenuLTracksTheLeftPopupAtTheBottomLeftCorner) {
    start(u"-showmenul");
    EXPECT_TRUE(logHas("popup 0 300 416")) << logText();
}

TEST_F(PresenterAt131Dpi, TheCornerIsTwentyScaledPixelsAboveTheBottom) {
    start(u"-showmenu");
    EXPECT_TRUE(logHas("popup 240 293 424")) << logText();
}

TEST_F(Presenter, PickingTheEditorEntryShowsTheEditor) {
    start(u"-showmenu");
    ASSERT_TRUE(logHas("popup 240 300 424"));
    ASSERT_FALSE(isVisible(editor()));
    press(ActionKey);  // the first entry, "Pomodan编辑界面", is selected
    wait(300);
    EXPECT_TRUE(isVisible(editor())) << logText();
    EXPECT_TRUE(logHas("popup-end")) << logText();
}

TEST_F(Presenter, BackOrPoundLeavesThePopupDispatchingNothing) {
    for (UINT key : {BackKey, PoundKey}) {
        SCOPED_TRACE(key);
        size_t from = mark();
        start(u"-showmenu");
        ASSERT_TRUE(hasSince(from, "popup 240 300 424")) << dumpSince(from);
        press(key);
        wait(300);
        EXPECT_TRUE(hasSince(from, "popup-end 0")) << dumpSince(from);
        EXPECT_FALSE(hasSince(from, "launch")) << dumpSince(from);
        EXPECT_FALSE(isVisible(editor()));
        if (key == PoundKey) {
            // The # key reaches the program as its hot key and comes back as Back.
            EXPECT_TRUE(hasSince(from, "inject 27 0 4")) << dumpSince(from);
            EXPECT_TRUE(hasSince(from, "inject 27 0 6")) << dumpSince(from);
        }
    }
}
