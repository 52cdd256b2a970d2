// A skin loaded again (as the options do when a skin is chosen) takes effect on the next popup:
// the rows, measured once by the platform and kept, are measured again in the new indent.
#include "app/AppCore.h"
#include "app/PopupPresenter.h"
#include "tests/renderer/SkinnedPopup.h"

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

}  // namespace
