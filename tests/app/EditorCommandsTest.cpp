// The editor's File and Edit menus in the running program: which entries are grayed for the
// selection, the confirmations that guard deletions, and the commands that act at once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/menu/MenuBytes.h"
#include "tests/support/DeviceFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PhoneKeys.h"

namespace editor_commands_test {

using namespace menu_testing;
using testing_support::MessageRecorder;

namespace {

constexpr int TreeId = 1007;
using phone_keys::SoftLeft, phone_keys::SoftRight, phone_keys::Action, phone_keys::Back, phone_keys::Down;
constexpr UINT Key4 = 0x34;
constexpr const char16_t* RightPath = u"\\Program Files\\Pomodan\\default.menu";
constexpr const char16_t* LeftPath = u"\\Program Files\\Pomodan\\left.menu";

std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The right menu: a folder with one entry, a shortcut, a separator.
const Bytes rightMenu = join({record(1, u"Pomodan"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"), end(),
                              record(0, u"B", u"\\b.exe"), record(2, u"[--]"), end(), end()});

class EditorCommands : public testing_support::DeviceFixture {
protected:
    void prepare() override { ASSERT_TRUE(writeFile(RightPath, asString(rightMenu))); }
    void SetUp() override {
        DeviceFixture::SetUp();
        process = start(u"");
        ASSERT_NE(process, 0u);
        editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(isVisible(editor));
        view = GetDlgItem(editor, TreeId);
        ASSERT_NE(view, nullptr);
        rightRoot = TreeView_GetRoot(view);
        leftRoot = TreeView_GetNextSibling(view, rightRoot);
        ASSERT_NE(leftRoot, nullptr);
        folder = TreeView_GetChild(view, rightRoot);
        ASSERT_NE(folder, nullptr);
        folderChild = TreeView_GetChild(view, folder);
        shortcut = TreeView_GetNextSibling(view, folder);
        separator = TreeView_GetNextSibling(view, shortcut);
        ASSERT_NE(separator, nullptr);
    }

    // Opens File or Edit with its soft key, returns the menu handed to WM_INITMENUPOPUP (its
    // states as the editor left them) and closes it again.
    HMENU openAndClose(UINT softKey) {
        MessageRecorder recorder(editor, {WM_INITMENUPOPUP});
        press(softKey);
        std::vector<testing_support::RecordedMessage> seen = recorder.messages();
        press(Back);
        return seen.empty() ? nullptr : reinterpret_cast<HMENU>(seen.front().wParam);
    }
    static bool grayed(HMENU menu, UINT command) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        if (!GetMenuItemInfoW(menu, command, FALSE, &info)) ADD_FAILURE() << "no entry " << command;
        return (info.fState & MF_GRAYED) != 0;
    }
    void command(UINT id) {
        PostMessageW(editor, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        idle();
    }

public:  // the case tables name the nodes
    DWORD process = 0;
    HWND editor = nullptr;
    HWND view = nullptr;
    HTREEITEM rightRoot = nullptr, leftRoot = nullptr, folder = nullptr, folderChild = nullptr, shortcut = nullptr,
              separator = nullptr;
};

struct Expect {
    UINT command;
    bool grayed;
};

}  // namespace

TEST_F(EditorCommands, EditMenuGraysForTheSelection) {
    struct Case {
        const char* name;
        HTREEITEM EditorCommands::*node;
        std::vector<Expect> expect;
    };
    const Case cases[] = {
        {"root", &EditorCommands::rightRoot,
         {{IDM_EDIT, false}, {IDM_DELETE, true}, {IDM_CUT, true}, {IDM_MOVE_UP, true}, {IDM_MOVE_DOWN, true},
          {IDM_PASTE, true}}},
        {"folder, first of three", &EditorCommands::folder,
         {{IDM_EDIT, false}, {IDM_DELETE, false}, {IDM_CUT, false}, {IDM_MOVE_UP, true}, {IDM_MOVE_DOWN, false},
          {IDM_PASTE, true}}},
        {"shortcut in the middle", &EditorCommands::shortcut,
         {{IDM_EDIT, false}, {IDM_DELETE, false}, {IDM_CUT, false}, {IDM_MOVE_UP, false}, {IDM_MOVE_DOWN, false}}},
        {"separator, last", &EditorCommands::separator,
         {{IDM_EDIT, true}, {IDM_DELETE, false}, {IDM_CUT, false}, {IDM_MOVE_UP, false}, {IDM_MOVE_DOWN, true}}},
        {"only child", &EditorCommands::folderChild, {{IDM_MOVE_UP, true}, {IDM_MOVE_DOWN, true}, {IDM_EDIT, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TreeView_SelectItem(view, this->*c.node));
        HMENU edit = openAndClose(SoftRight);
        ASSERT_NE(edit, nullptr);
        for (const Expect& e : c.expect) EXPECT_EQ(grayed(edit, e.command), e.grayed) << e.command;
    }

    // Nothing selected: the sixteen that need a node are grayed, the other three stay enabled.
    ASSERT_TRUE(TreeView_SelectItem(view, nullptr));
    ASSERT_EQ(TreeView_GetSelection(view), nullptr);
    HMENU edit = openAndClose(SoftRight);
    ASSERT_NE(edit, nullptr);
    for (UINT id : {IDM_ADD_SHORTCUT, IDM_ADD_FOLDER, IDM_EDIT, IDM_DELETE, IDM_CUT, IDM_PASTE, IDM_MOVE_UP,
                    IDM_MOVE_DOWN, IDM_INSERT_POWER_OFF, IDM_INSERT_RESTART, IDM_INSERT_SMS, IDM_INSERT_BACKLIGHT,
                    IDM_INSERT_CONTACTS, IDM_INSERT_COPY, IDM_INSERT_PASTE, IDM_INSERT_SHIFT})
        EXPECT_TRUE(grayed(edit, id)) << id;
    for (UINT id : {IDM_ADD_SEPARATOR, IDM_DELETE_ALL, IDM_BATCH_EDITOR}) EXPECT_FALSE(grayed(edit, id)) << id;
}

TEST_F(EditorCommands, PasteIsEnabledOnlyWhereTheCutEntryCanGo) {
    ASSERT_TRUE(TreeView_SelectItem(view, folder));
    press(Key4);  // cuts the folder
    struct Case {
        const char* name;
        HTREEITEM EditorCommands::*node;
        bool grayed;
    };
    const Case cases[] = {
        {"another entry", &EditorCommands::shortcut, false},
        {"the other menu's root", &EditorCommands::leftRoot, false},
        {"the cut entry itself", &EditorCommands::folder, true},
        {"inside the cut folder", &EditorCommands::folderChild, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(TreeView_SelectItem(view, this->*c.node));
        HMENU edit = openAndClose(SoftRight);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(grayed(edit, IDM_PASTE), c.grayed);
    }
}

TEST_F(EditorCommands, FileMenuOffersImportOnlyForAFolder) {
    const std::pair<HTREEITEM EditorCommands::*, bool> cases[] = {
        {&EditorCommands::folder, false},
        {&EditorCommands::shortcut, true},
        {&EditorCommands::rightRoot, false},
        {&EditorCommands::separator, true},
    };
    for (const auto& [node, isGrayed] : cases) {
        ASSERT_TRUE(TreeView_SelectItem(view, this->*node));
        HMENU file = openAndClose(SoftLeft);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(grayed(file, IDM_IMPORT), isGrayed);
        EXPECT_FALSE(grayed(file, IDM_PREVIEW)) << "nothing else changes";
    }
}

TEST_F(EditorCommands, DeleteFromTheEditMenuAsksAndOnlyYesDeletes) {
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    // Edit: add shortcut, add folder, add separator, then delete.
    press(SoftRight);
    press(Down);
    press(Down);
    press(Down);
    press(Action);
    EXPECT_TRUE(logHas("message-box \"确定吗？\" \"是否要删除此菜单?\" 52"));
    press(Back);  // no
    EXPECT_TRUE(logHas("message-box-end 7"));
    EXPECT_EQ(readFile(RightPath), asString(rightMenu)) << "no leaves the menu as it was";
    EXPECT_EQ(TreeView_GetNextSibling(view, folder), shortcut);

    command(IDM_DELETE);
    press(Action);  // yes
    EXPECT_TRUE(logHas("message-box-end 6"));
    EXPECT_EQ(readFile(RightPath), asString(join({record(1, u"Pomodan"), record(1, u"Sub"),
                                                 record(0, u"A", u"\\a.exe"), end(), record(2, u"[--]"), end(),
                                                 end()})));
    EXPECT_EQ(eventsNamed("message-box").size(), 2u) << "one question per delete";
}

TEST_F(EditorCommands, DeletingASeparatorAsksNothingAndARootIsNotDeleted) {
    ASSERT_TRUE(TreeView_SelectItem(view, separator));
    command(IDM_DELETE);
    EXPECT_TRUE(eventsNamed("message-box").empty());
    EXPECT_EQ(readFile(RightPath), asString(join({record(1, u"Pomodan"), record(1, u"Sub"),
                                                 record(0, u"A", u"\\a.exe"), end(), record(0, u"B", u"\\b.exe"),
                                                 end(), end()})));

    ASSERT_TRUE(TreeView_SelectItem(view, rightRoot));
    EXPECT_EQ(SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_DELETE, 0), 0), FALSE) << "a root: not handled";
    idle();
    EXPECT_TRUE(eventsNamed("message-box").empty());
    EXPECT_EQ(TreeView_GetRoot(view), rightRoot);
}

TEST_F(EditorCommands, DeleteAllAsksAndReplacesOnlyTheSelectedMenu) {
    ASSERT_TRUE(TreeView_SelectItem(view, TreeView_GetChild(view, leftRoot)));
    command(IDM_DELETE_ALL);
    EXPECT_TRUE(logHas("message-box \"确定吗？\" \"是否要删除全部菜单?\" 52"));
    press(SoftRight);  // no
    EXPECT_EQ(readFile(LeftPath), asString(defaultLeft()));

    command(IDM_DELETE_ALL);
    press(SoftLeft);  // yes
    EXPECT_EQ(readFile(LeftPath), asString(join({record(1, u"Lomodan"), end(), end()})));
    EXPECT_EQ(readFile(RightPath), asString(rightMenu));
}

TEST_F(EditorCommands, InsertCommandsAddTheirEntryAtTheSelection) {
    ASSERT_TRUE(TreeView_SelectItem(view, folderChild));
    command(IDM_ADD_SEPARATOR);
    command(IDM_INSERT_SHIFT);
    // Each new entry goes right before the selected one; the folder ends with A.
    std::vector<std::u16string> captions;
    for (HTREEITEM at = TreeView_GetChild(view, folder); at; at = TreeView_GetNextSibling(view, at)) {
        char16_t buffer[64] = {};
        TVITEMW item{};
        item.mask = TVIF_TEXT;
        item.hItem = at;
        item.pszText = buffer;
        item.cchTextMax = 64;
        TreeView_GetItem(view, &item);
        captions.push_back(buffer);
    }
    ASSERT_EQ(captions.size(), 3u);
    EXPECT_EQ(captions[0], u"[--]");
    EXPECT_EQ(captions[2], u"A");
    EXPECT_NE(readFile(RightPath), asString(rightMenu)) << "the change is written";
}

TEST_F(EditorCommands, HideAndOkHideTheEditor) {
    for (UINT id : {UINT(IDM_HIDE), UINT(IDOK)}) {
        SCOPED_TRACE(id);
        ShowWindow(editor, SW_SHOW);
        idle();
        ASSERT_TRUE(isVisible(editor));
        command(id);
        EXPECT_FALSE(isVisible(editor));
    }
}

TEST_F(EditorCommands, PreviewShowsThePopupOfTheSelectedMenu) {
    const std::pair<HTREEITEM EditorCommands::*, const char*> cases[] = {
        {&EditorCommands::shortcut, " 424"},  // the right menu, right-aligned
        {&EditorCommands::leftRoot, " 416"},
    };
    for (const auto& [node, flags] : cases) {
        SCOPED_TRACE(flags);
        ASSERT_TRUE(TreeView_SelectItem(view, this->*node));
        size_t before = eventsNamed("popup").size();
        command(IDM_PREVIEW);
        std::vector<std::string> popups = eventsNamed("popup");
        ASSERT_EQ(popups.size(), before + 1);
        EXPECT_TRUE(popups.back().ends_with(flags)) << popups.back();
        press(Back);
        wait(300);
    }
}

TEST_F(EditorCommands, ExitEndsTheProgramWithCodeZero) {
    command(IDM_EXIT);
    wait(500);
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_TRUE(logHas("process-exit " + std::to_string(process) + " 0")) << logText();
}

TEST_F(EditorCommands, AnUnknownCommandChangesNothing) {
    // A dialog procedure's answer does not come back through SendMessageW, so what is checked is
    // what the command did: nothing the phone or the files would show.
    auto right = readFile(RightPath), left = readFile(LeftPath);
    HTREEITEM selected = TreeView_GetSelection(view);
    size_t from = mark();
    SendMessageW(editor, WM_COMMAND, MAKEWPARAM(12345, 0), 0);
    idle();
    EXPECT_TRUE(linesSince(from).empty()) << "the phone did something";
    EXPECT_EQ(readFile(RightPath), right);
    EXPECT_EQ(readFile(LeftPath), left);
    EXPECT_EQ(TreeView_GetSelection(view), selected);
}

TEST_F(EditorCommands, ContextMenuSelectsTheNodeAndOffersAFreshEditMenu) {
    ASSERT_TRUE(TreeView_SelectItem(view, folder));
    RECT rect{};
    ASSERT_TRUE(TreeView_GetItemRect(view, separator, &rect, TRUE));
    POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ClientToScreen(view, &point);

    MessageRecorder recorder(editor, {WM_INITMENUPOPUP});
    PostMessageW(view, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view), MAKELPARAM(point.x, point.y));
    idle();
    EXPECT_EQ(TreeView_GetSelection(view), separator);
    EXPECT_TRUE(logHas("popup " + std::to_string(point.x) + " " + std::to_string(point.y) + " 0"));
    std::vector<testing_support::RecordedMessage> seen = recorder.messages();
    ASSERT_EQ(seen.size(), 1u);
    HMENU edit = reinterpret_cast<HMENU>(seen.front().wParam);
    EXPECT_TRUE(grayed(edit, IDM_EDIT)) << "a separator is not edited";
    EXPECT_FALSE(grayed(edit, IDM_DELETE));
    EXPECT_TRUE(grayed(edit, IDM_MOVE_DOWN));

    // Add shortcut, add folder, add separator, then delete: the separator goes without a question.
    press(Down);
    press(Down);
    press(Down);
    press(Action);
    EXPECT_TRUE(eventsNamed("message-box").empty());
    EXPECT_EQ(readFile(RightPath), asString(join({record(1, u"Pomodan"), record(1, u"Sub"),
                                                 record(0, u"A", u"\\a.exe"), end(), record(0, u"B", u"\\b.exe"),
                                                 end(), end()})));
    EXPECT_FALSE(IsMenu(edit)) << "the loaded menu is destroyed after use";
}

}  // namespace editor_commands_test
