// A skin loaded again (as the options do when a skin is chosen) takes effect on the next popup:
// the rows, measured once by the platform and kept, are measured again in the new indent.
#include "app/AppCore.h"
#include "app/PopupPresenter.h"
#include "tests/look/SkinnedPopup.h"

namespace skin_reload_test {

using namespace renderer_testing;

namespace {

constexpr UINT ReloadSkinsMessage = WM_APP + 72;

// Reloads the skins inside the editor window's own procedure, on its thread.
WNDPROC editorProc = nullptr;
LRESULT CALLBACK reloadingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == ReloadSkinsMessage) {
        reloadSkins(*runningApp());
        return 0;
    }
    return CallWindowProcW(editorProc, window, message, wParam, lParam);
}

class SkinReload : public SkinnedPopup {
protected:
    void TearDown() override {
        HWND window = editor();
        if (window && editorProc) SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(editorProc));
        editorProc = nullptr;
        SkinnedPopup::TearDown();
    }
    void close() {
        for (int level = 0; level < 8 && popupOpen(); ++level) press(BackKey);
        wait(300);
    }
    void reload() {
        HWND window = editor();
        ASSERT_NE(window, nullptr);
        if (!editorProc)
            editorProc = reinterpret_cast<WNDPROC>(
                SetWindowLongW(window, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(reloadingProc)));
        SendMessageW(window, ReloadSkinsMessage, 0, 0);
        idle();
    }
};

TEST_F(SkinReload, TheNextPopupHasTheNewIndent) {
    const Bytes entries = join({record(0, u"WWWW", u"\\a.exe"), record(0, u"WWWW", u"\\b.exe")});
    skin(SkinSetup{.offset = 10});
    show(entries);
    if (HasFatalFailure()) return;
    const int narrow = width();
    // The selected row's background starts at its left edge and its text after the indent.
    EXPECT_EQ(at(5, 10), Selected.colour());
    close();

    skin(SkinSetup{.offset = 50});
    reload();
    if (HasFatalFailure()) return;
    show(entries);
    if (HasFatalFailure()) return;
    EXPECT_EQ(width(), narrow + 40);
    // The first 50 columns are the indent: no text there, in either row.
    EXPECT_EQ(count(RECT{0, 0, 50, 20}, SelectedText.colour()), 0);
    EXPECT_EQ(count(RECT{0, 20, 50, 40}, Text.colour()), 0);
    EXPECT_GT(count(RECT{50, 0, width(), 20}, SelectedText.colour()), 20);
}

// The rows' background brushes are kept with the skin from one row and one showing to the next:
// a second showing paints as the first did, and a skin loaded again paints in its own colours.
TEST_F(SkinReload, EachShowingPaintsTheColoursOfTheSkinLoaded) {
    const Bytes entries = join({record(0, u"", u"\\a.exe"), record(0, u"", u"\\b.exe"), record(0, u"", u"\\c.exe")});
    const Rgb otherBackground{10, 120, 10}, otherSelected{120, 10, 10};
    struct Showing {
        const char* what;
        bool reloadFirst;
        Rgb background, selected;
    };
    const Showing showings[] = {
        {"the first showing", false, Background, Selected},
        {"again, nothing changed", false, Background, Selected},
        {"new colours loaded", true, otherBackground, otherSelected},
        {"the selected colour now the old background's", true, otherBackground, Background},
    };
    for (const Showing& showing : showings) {
        SCOPED_TRACE(showing.what);
        if (showing.reloadFirst) {
            skin(SkinSetup{.offset = 10, .selectedBackground = showing.selected.text(),
                           .background = showing.background.text()});
            reload();
        } else if (&showing == &showings[0]) {
            skin(SkinSetup{.offset = 10});
        }
        if (HasFatalFailure()) return;
        show(entries);
        if (HasFatalFailure()) return;
        // Row 0 is selected, rows 1 and 2 are not; no caption, so whole rows right of the label.
        for (int y : {2, 10, 18}) EXPECT_EQ(at(width() - 2, y), showing.selected.colour()) << y;
        for (int y : {22, 30, 45, 58}) EXPECT_EQ(at(width() - 2, y), showing.background.colour()) << y;
        close();
    }
}

}  // namespace

}  // namespace skin_reload_test
