// The editor's keys around its dialogs and menus. A message box or a modal dialog, once answered,
// leaves the editor in front: its title in the title bar, the keys going to its tree, the soft
// keys to its own menu bar. Action held for a second asks the tree for its context menu at the
// selected entry; a shorter press stays an ordinary Action.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows/WindowManager.h"
#include "resources/resource.h"
#include "tests/support/DeviceFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhoneKeys.h"

namespace editor_keys_test {

using testing_support::MessageRecorder;

namespace {

using phone_keys::SoftLeft, phone_keys::SoftRight, phone_keys::Action, phone_keys::Back, phone_keys::Down;
constexpr int TreeId = 1007;

class EditorForeground : public testing_support::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_NE(start(u""), 0u);
        editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        view = GetDlgItem(editor, TreeId);
        ASSERT_NE(view, nullptr);
    }

    // Selects the first entry below the right menu's root (which has a sibling after it).
    void selectAnEntry() {
        HTREEITEM root = TreeView_GetRoot(view);
        TreeView_Expand(view, root, TVE_EXPAND);
        HTREEITEM first = TreeView_GetChild(view, root);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(TreeView_GetNextSibling(view, first), nullptr);
        ASSERT_TRUE(TreeView_SelectItem(view, first));
        idle();
    }

    // What the user sees after an answer: the editor in front, Down moving its selection, the
    // right soft key opening its Edit menu and starting nothing.
    void expectEditorHasTheKeys() {
        EXPECT_EQ(device().windows().foreground(), editor) << dumpSince(0);
        EXPECT_EQ(windowTitle(device().windows().foreground()), u"Pomodan") << "the title bar's text";
        HTREEITEM before = TreeView_GetSelection(view);
        press(Down);
        EXPECT_NE(TreeView_GetSelection(view), before) << "Down moves the selection";
        size_t from = mark();
        press(SoftRight);
        EXPECT_FALSE(hasSince(from, "-showmenu")) << dumpSince(from);
        EXPECT_TRUE(hasSince(from, "popup")) << "the editor's Edit menu opens: " << dumpSince(from);
        press(Back);
    }

    HWND editor = nullptr;
    HWND view = nullptr;
};

TEST_F(EditorForeground, AfterEitherAnswerToTheDeleteQuestion) {
    struct Case {
        const char* name;
        UINT answerKey;
        const char* logged;
    };
    const Case cases[] = {
        {"no (Back)", Back, "message-box-end 7"},
        {"no (right soft key)", SoftRight, "message-box-end 7"},
        {"yes (Action)", Action, "message-box-end 6"},  // last: it deletes the entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        selectAnEntry();
        size_t from = mark();
        // Edit: add shortcut, add folder, add separator, then delete.
        press(SoftRight);
        press(Down);
        press(Down);
        press(Down);
        press(Action);
        ASSERT_TRUE(hasSince(from, "message-box \"")) << dumpSince(from);
        press(c.answerKey);
        ASSERT_TRUE(hasSince(from, c.logged)) << dumpSince(from);
        expectEditorHasTheKeys();
    }
}

TEST_F(EditorForeground, AfterTheAboutBoxCloses) {
    selectAnEntry();
    PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_ABOUT, 0), 0);
    idle();
    HWND about = device().windows().foreground();
    ASSERT_NE(about, editor) << "the About box is in front";
    press(SoftLeft);  // 确定
    EXPECT_FALSE(IsWindow(about));
    expectEditorHasTheKeys();
}

TEST_F(EditorForeground, HoldingActionForASecondOpensTheContextMenuAtTheSelection) {
    struct Case {
        uint32_t held;
        bool contextMenu;
    };
    const Case cases[] = {{100, false}, {999, false}, {1000, true}, {1600, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        selectAnEntry();
        HTREEITEM root = TreeView_GetRoot(view);
        HTREEITEM second = TreeView_GetNextSibling(view, TreeView_GetChild(view, root));
        ASSERT_TRUE(TreeView_SelectItem(view, second));
        idle();
        RECT label{};
        ASSERT_TRUE(TreeView_GetItemRect(view, second, &label, TRUE));
        MessageRecorder recorder(view, {WM_KEYDOWN, WM_KEYUP, WM_CONTEXTMENU});
        size_t from = mark();
        down(Action);
        wait(c.held);
        up(Action);
        if (c.contextMenu) {
            ASSERT_TRUE(recorder.matches({{WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view)}}))
                << "only the gesture, no Action";
            auto seen = recorder.messages();
            POINT at{GET_X_LPARAM(seen[0].lParam), GET_Y_LPARAM(seen[0].lParam)};
            ScreenToClient(view, &at);
            EXPECT_TRUE(PtInRect(&label, at)) << "at " << at.x << "," << at.y;
            EXPECT_TRUE(hasSince(from, "popup")) << "the editor's context menu: " << dumpSince(from);
            EXPECT_EQ(TreeView_GetSelection(view), second);
            press(Back);
            EXPECT_TRUE(hasSince(from, "popup-end"));
        } else {
            EXPECT_TRUE(recorder.matches({{WM_KEYDOWN, VK_RETURN}, {WM_KEYUP, VK_RETURN}}));
            EXPECT_FALSE(hasSince(from, "popup")) << dumpSince(from);
        }
        EXPECT_EQ(device().windows().foreground(), editor);
    }
}

}  // namespace

}  // namespace editor_keys_test
