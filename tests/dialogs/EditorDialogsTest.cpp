// The editor's dialogs as a user meets them: the item editor (add a shortcut, add a folder, edit
// an entry), the text-message number prompt and the About box, typed into with the phone's keys
// and checked in the menu file byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/Surface.h"
#include "platform/shell/TitleBar.h"
#include "resources/resource.h"
#include "tests/menu/MenuBytes.h"
#include "tests/support/DeviceFixture.h"
#include "tests/support/PhoneKeys.h"

namespace editor_dialogs_test {

using namespace menu_testing;

namespace {

constexpr int TreeId = 1007;
using phone_keys::SoftLeft, phone_keys::SoftRight, phone_keys::Back, phone_keys::Up, phone_keys::Down;
constexpr const char16_t* RightPath = u"\\Program Files\\Pomodan\\default.menu";

std::string asString(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// The right menu: a folder with one entry, a shortcut with arguments, a separator.
const Bytes rightMenu = join({record(1, u"Pomodan"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"), end(),
                              record(0, u"B", u"\\b.exe", u"-x"), record(2, u"[--]"), end(), end()});

class EditorDialogs : public testing_support::DeviceFixture {
protected:
    void prepare() override { ASSERT_TRUE(writeFile(RightPath, asString(rightMenu))); }
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_NE(start(u""), 0u);
        editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        view = GetDlgItem(editor, TreeId);
        ASSERT_NE(view, nullptr);
        rightRoot = TreeView_GetRoot(view);
        folder = TreeView_GetChild(view, rightRoot);
        shortcut = TreeView_GetNextSibling(view, folder);
        ASSERT_NE(shortcut, nullptr);
    }

    void command(UINT id) {
        PostMessageW(editor, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        idle();
    }
    void type(std::u16string_view text) {
        device().typeText(text);
        idle();
    }
    void erase(int count) {
        for (int i = 0; i < count; ++i) press(Back);
    }
    std::string menuFile() { return readFile(RightPath).value_or("<missing>"); }
    int imageOf(HTREEITEM node) {
        TVITEMW item{};
        item.mask = TVIF_IMAGE;
        item.hItem = node;
        TreeView_GetItem(view, &item);
        return item.iImage;
    }
    // The open dialog with that title, or null.
    HWND dialog(const char16_t* title) { return findWindow(u"Dialog", title); }

public:  // the case tables name the nodes
    HWND editor = nullptr;
    HWND view = nullptr;
    HTREEITEM rightRoot = nullptr, folder = nullptr, shortcut = nullptr;
};

TEST_F(EditorDialogs, AddShortcutPutsTheTypedEntryAboveAnEntryOrAtTheEndOfAFolder) {
    struct Case {
        const char* name;
        HTREEITEM EditorDialogs::*selected;
        Bytes expected;
    };
    const Bytes added = record(0, u"Calc", u"\\Windows\\calc.exe", u"-m");
    const Case cases[] = {
        {"a shortcut selected: right above it", &EditorDialogs::shortcut,
         join({record(1, u"Pomodan"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"), end(), added,
               record(0, u"B", u"\\b.exe", u"-x"), record(2, u"[--]"), end(), end()})},
        {"a folder selected: its last entry", &EditorDialogs::folder,
         join({record(1, u"Pomodan"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"), added, end(),
               record(0, u"B", u"\\b.exe", u"-x"), record(2, u"[--]"), end(), end()})},
        {"the root selected: the menu's last entry", &EditorDialogs::rightRoot,
         join({record(1, u"Pomodan"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"), end(),
               record(0, u"B", u"\\b.exe", u"-x"), record(2, u"[--]"), added, end(), end()})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();  // a fresh phone with the menu as prepared
        SetUp();
        ASSERT_TRUE(TreeView_SelectItem(view, this->*c.selected));
        command(IDM_ADD_SHORTCUT);
        HWND edit = dialog(u"添加快捷方式");
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(isVisible(GetDlgItem(edit, 1002)));
        EXPECT_TRUE(isVisible(GetDlgItem(edit, 1003))) << "the browse button is there";
        // Up and Down leave a one-line field; the browse button lies between target and arguments.
        type(u"Calc");
        press(Down);
        type(u"\\Windows\\calc.exe");
        press(Down);
        press(Down);
        type(u"-m");
        for (int i = 0; i < 3; ++i) press(Up);
        type(u"Calc");  // the caption field again, its text selected: typing replaces it
        EXPECT_EQ(windowText(GetDlgItem(edit, 1001)), u"Calc");
        press(SoftLeft);
        EXPECT_EQ(dialog(u"添加快捷方式"), nullptr);
        EXPECT_EQ(menuFile(), asString(c.expected));
    }
}

TEST_F(EditorDialogs, AddFolderShowsOnlyTheCaptionAndOpensTheSelectedFolder) {
    ASSERT_TRUE(TreeView_SelectItem(view, folder));
    command(IDM_ADD_FOLDER);
    HWND edit = dialog(u"添加目录");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(isVisible(GetDlgItem(edit, 1001)));
    for (int hidden : {1002, 1003, 1012, 1019, 1020}) EXPECT_FALSE(isVisible(GetDlgItem(edit, hidden))) << hidden;
    press(SoftLeft);
    EXPECT_NE(dialog(u"添加目录"), nullptr) << "an empty caption keeps the dialog open";
    type(u"New");
    press(SoftLeft);
    EXPECT_EQ(menuFile(), asString(join({record(1, u"Pomodan"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"),
                                         record(1, u"New"), end(), end(), record(0, u"B", u"\\b.exe", u"-x"),
                                         record(2, u"[--]"), end(), end()})));
    TVITEMW state{};
    state.mask = TVIF_STATE;
    state.hItem = folder;
    state.stateMask = TVIS_EXPANDED;
    ASSERT_TRUE(TreeView_GetItem(view, &state));
    EXPECT_TRUE(state.state & TVIS_EXPANDED);
    EXPECT_EQ(imageOf(TreeView_GetNextSibling(view, TreeView_GetChild(view, folder))), 1);
}

TEST_F(EditorDialogs, EditChangesTheTextsAndBackErasesWithoutClosing) {
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    command(IDM_EDIT);
    HWND edit = dialog(u"添加快捷方式");
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(windowText(GetDlgItem(edit, 1001)), u"B");
    EXPECT_EQ(windowText(GetDlgItem(edit, 1002)), u"\\b.exe");
    EXPECT_EQ(windowText(GetDlgItem(edit, 1012)), u"-x");
    // Each field starts with its text selected: typing replaces it, Back erases one character
    // before the cursor and never closes the dialog.
    type(u"Browserx");
    erase(1);
    EXPECT_NE(dialog(u"添加快捷方式"), nullptr) << "Back erased, the dialog stays";
    EXPECT_EQ(windowText(GetDlgItem(edit, 1001)), u"Browser");
    press(Down);
    type(u"\\Windows\\browser.exe");
    press(Down);
    press(Down);
    type(u"http://a");
    press(SoftLeft);
    EXPECT_EQ(dialog(u"添加快捷方式"), nullptr);
    EXPECT_EQ(menuFile(), asString(join({record(1, u"Pomodan"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"),
                                         end(), record(0, u"Browser", u"\\Windows\\browser.exe", u"http://a"),
                                         record(2, u"[--]"), end(), end()})));
    TVITEMW item{};
    char16_t text[32] = {};
    item.mask = TVIF_TEXT;
    item.hItem = shortcut;
    item.pszText = text;
    item.cchTextMax = 32;
    ASSERT_TRUE(TreeView_GetItem(view, &item));
    EXPECT_EQ(std::u16string(text), u"Browser");
}

TEST_F(EditorDialogs, EditingARootChangesOnlyItsCaptionAndKeepsItsPicture) {
    ASSERT_TRUE(TreeView_SelectItem(view, rightRoot));
    command(IDM_EDIT);
    HWND edit = dialog(u"添加目录");
    ASSERT_NE(edit, nullptr) << "a root is edited as a folder";
    for (int hidden : {1002, 1003, 1012}) EXPECT_FALSE(isVisible(GetDlgItem(edit, hidden))) << hidden;
    type(u"Mine");
    press(SoftLeft);
    EXPECT_EQ(menuFile(), asString(join({record(1, u"Mine"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"), end(),
                                         record(0, u"B", u"\\b.exe", u"-x"), record(2, u"[--]"), end(), end()})));
    EXPECT_EQ(imageOf(rightRoot), 3);
}

TEST_F(EditorDialogs, AToolEntryShowsOnlyItsCaptionAndKeepsItsTarget) {
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    command(IDM_INSERT_SHIFT);
    HTREEITEM tool = TreeView_GetPrevSibling(view, shortcut);
    ASSERT_NE(tool, nullptr);
    ASSERT_TRUE(TreeView_SelectItem(view, tool));
    command(IDM_EDIT);
    HWND edit = dialog(u"添加快捷方式");
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(isVisible(GetDlgItem(edit, 1001)));
    for (int hidden : {1002, 1003, 1012, 1019, 1020}) EXPECT_FALSE(isVisible(GetDlgItem(edit, hidden))) << hidden;
    type(u"Up");
    press(SoftLeft);
    const std::u16string shiftTarget{u'|', char16_t(7)};
    EXPECT_NE(menuFile().find(asString(record(0, u"Up", shiftTarget))), std::string::npos);
}

TEST_F(EditorDialogs, ASeparatorConfirmsAsASeparatorWhateverItsFieldHolds) {
    HTREEITEM separator = TreeView_GetNextSibling(view, shortcut);
    ASSERT_TRUE(TreeView_SelectItem(view, separator));
    command(IDM_EDIT);  // grayed in the menu, but the command still opens the editor
    HWND edit = dialog(u"编辑菜单");
    ASSERT_NE(edit, nullptr) << "a separator keeps the template's title";
    EXPECT_EQ(windowText(GetDlgItem(edit, 1001)), u"[--]");
    press(SoftLeft);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(menuFile(), asString(rightMenu));
}

TEST_F(EditorDialogs, FieldsReachTheRightEdgeBesideTheBrowseButton) {
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    command(IDM_ADD_SHORTCUT);
    HWND edit = dialog(u"添加快捷方式");
    ASSERT_NE(edit, nullptr);
    RECT client{};
    GetClientRect(edit, &client);
    POINT origin{0, 0};
    ClientToScreen(edit, &origin);
    RECT button = windowRect(GetDlgItem(edit, 1003));
    EXPECT_EQ(button.right - origin.x, client.right - 2);
    int buttonWidth = button.right - button.left;
    for (int id : {1001, 1002, 1012})
        EXPECT_EQ(windowRect(GetDlgItem(edit, id)).right - origin.x, client.right - buttonWidth - 6) << id;
    press(SoftRight);
}

TEST_F(EditorDialogs, CancelLeavesTheMenuAsItWas) {
    struct Case {
        UINT command;
        const char16_t* title;
        UINT closeWith;  // a key, or 0 for WM_CLOSE
    };
    const Case cases[] = {
        {IDM_ADD_SHORTCUT, u"添加快捷方式", SoftRight},
        {IDM_ADD_FOLDER, u"添加目录", SoftRight},
        {IDM_EDIT, u"添加快捷方式", SoftRight},
        {IDM_EDIT, u"添加快捷方式", 0},
        {IDM_INSERT_SMS, u"请输入短信号码", SoftRight},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " closed with " << c.closeWith);
        ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
        command(c.command);
        HWND open = dialog(c.title);
        ASSERT_NE(open, nullptr);
        type(u"123");
        if (c.closeWith) {
            press(c.closeWith);
        } else {
            PostMessageW(open, WM_CLOSE, 0, 0);
            idle();
        }
        EXPECT_FALSE(IsWindow(open));
        EXPECT_EQ(menuFile(), asString(rightMenu));
        EXPECT_EQ(TreeView_GetCount(view), 7u) << "no node added";
    }
}

TEST_F(EditorDialogs, ANewTextMessageEntryOpensMessagingWithTheNumber) {
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    command(IDM_INSERT_SMS);
    HWND prompt = dialog(u"请输入短信号码");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(windowText(GetDlgItem(prompt, 1049)), u"请输入短信号码") << "the prompt, not the template's label";
    EXPECT_EQ(windowText(GetDlgItem(prompt, 1028)), u"") << "an empty number field";
    for (char16_t digit : u"13800")
        if (digit) press(UINT(digit));
    press(SoftLeft);
    EXPECT_EQ(menuFile(), asString(join({record(1, u"Pomodan"), record(1, u"Sub"), record(0, u"A", u"\\a.exe"),
                                         end(),
                                         record(0, u"新建短信", u"\\windows\\tmail.exe",
                                                u"-service \"SMS\" -to \"13800\""),
                                         record(0, u"B", u"\\b.exe", u"-x"), record(2, u"[--]"), end(), end()})));
}

// Each field takes the input mode its content wants: names and paths text, the number prompt
// digits, the options' numbers digits; the title bar shows the mode of the field with the focus.
TEST_F(EditorDialogs, EachFieldIsInTheInputModeOfItsContent) {
    auto mode = [](HWND dialog, int id) { return SendMessageW(GetDlgItem(dialog, id), EM_GETINPUTMODE, 0, 0); };
    auto shown = [this] { return platform::titleBarContent(device()).inputMode; };
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    command(IDM_ADD_SHORTCUT);
    HWND item = dialog(u"添加快捷方式");
    ASSERT_NE(item, nullptr);
    for (int id : {1001, 1002, 1012}) EXPECT_EQ(mode(item, id), EIM_TEXT) << id;
    EXPECT_EQ(shown(), u"abc");
    press(SoftRight);
    ASSERT_EQ(dialog(u"添加快捷方式"), nullptr);

    command(IDM_INSERT_SMS);
    HWND prompt = dialog(u"请输入短信号码");
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(mode(prompt, 1028), EIM_NUMBERS);
    EXPECT_EQ(shown(), u"123");
    press(SoftRight);
    ASSERT_EQ(dialog(u"请输入短信号码"), nullptr);

    PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_OPTIONS, 0), 0);
    idle();
    HWND options = dialog(u"选项");
    ASSERT_NE(options, nullptr);
    for (int id : {1037, 1024, 1022, 1025}) EXPECT_EQ(mode(options, id), EIM_NUMBERS) << id;
}

// A user names a shortcut with the keypad alone: star for a capital, then multi-tap.
TEST_F(EditorDialogs, TheKeypadNamesAShortcutByMultiTap) {
    ASSERT_TRUE(TreeView_SelectItem(view, rightRoot));
    command(IDM_ADD_SHORTCUT);
    HWND item = dialog(u"添加快捷方式");
    ASSERT_NE(item, nullptr);
    press(0x77, 10);  // star: Abc
    for (UINT key : {'2', '2', '2'}) press(key, 10);
    wait(1000);
    press('2', 10);
    wait(1000);
    for (UINT key : {'2', '2'}) press(key, 10);
    EXPECT_EQ(windowText(GetDlgItem(item, 1001)), u"Cab");
    press(Down);  // leaving the field closes the open letter
    type(u"\\Windows\\cab.exe");
    press(SoftLeft);
    EXPECT_EQ(dialog(u"添加快捷方式"), nullptr);
    EXPECT_NE(menuFile().find(asString(record(0, u"Cab", u"\\Windows\\cab.exe"))), std::string::npos);
}

TEST_F(EditorDialogs, TheNumberPromptTakesAtMost259Characters) {
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    command(IDM_INSERT_SMS);
    HWND prompt = dialog(u"请输入短信号码");
    ASSERT_NE(prompt, nullptr);
    type(std::u16string(300, u'7'));
    EXPECT_EQ(windowText(GetDlgItem(prompt, 1028)).size(), 259u);
    press(SoftLeft);
    EXPECT_NE(menuFile().find(asString(record(0, u"新建短信", u"\\windows\\tmail.exe",
                                              u"-service \"SMS\" -to \"" + std::u16string(259, u'7') + u"\""))),
              std::string::npos);
}

TEST_F(EditorDialogs, WithoutASelectionTheNumberPromptIsNotOpened) {
    ASSERT_TRUE(TreeView_SelectItem(view, nullptr));
    EXPECT_EQ(SendMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_INSERT_SMS, 0), 0), FALSE);
    idle();
    EXPECT_EQ(dialog(u"请输入短信号码"), nullptr);
}

// The About box has no field: the focus is on the box itself, and Back, handed to the focus,
// reaches no control (it went round between the box and the shell until the stack ran out).
TEST_F(EditorDialogs, BackInTheAboutBoxReachesNoControlAndTheProgramGoesOn) {
    command(IDM_ABOUT);
    HWND about = dialog(u"关于");
    ASSERT_NE(about, nullptr);
    press(Back);
    EXPECT_TRUE(IsWindow(editor));
    press(SoftLeft);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_TRUE(isVisible(editor));
}

TEST_F(EditorDialogs, TheAboutBoxShowsTheProgramIconAndClosesWithOk) {
    command(IDM_ABOUT);
    HWND about = dialog(u"关于");
    ASSERT_NE(about, nullptr);
    HWND picture = nullptr;
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) picture = child;
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(SendMessageW(picture, STM_GETICON, 0, 0), 0) << "icon 107 loaded from the template's number";
    // The icon's pixels differ from the dialog's background around it.
    RECT place = windowRect(picture);
    auto screen = device().screen();
    ASSERT_TRUE(screen);
    uint32_t background = screen->pixel(place.right + 4, place.top);
    int differing = 0;
    for (int y = place.top; y < place.bottom; ++y)
        for (int x = place.left; x < place.right; ++x) differing += screen->pixel(x, y) != background;
    EXPECT_GT(differing, 100);
    // Back finds no control to take it: the box stays, the phone goes on.
    press(Back);
    EXPECT_TRUE(IsWindow(about));
    EXPECT_EQ(GetForegroundWindow(), about);
    press(SoftLeft);
    EXPECT_FALSE(IsWindow(about));
    EXPECT_TRUE(isVisible(editor));
}

TEST_F(EditorDialogs, ASecondStartBringsTheOpenDialogForward) {
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    command(IDM_EDIT);
    HWND edit = dialog(u"添加快捷方式");
    ASSERT_NE(edit, nullptr);
    launch(u"\\Windows\\notes.exe");
    ASSERT_NE(GetForegroundWindow(), edit);
    start(u"");
    EXPECT_EQ(GetForegroundWindow(), edit);
    press(SoftRight);
    EXPECT_FALSE(IsWindow(edit));
    start(u"");
    EXPECT_EQ(GetForegroundWindow(), editor) << "with the dialog closed, the editor itself";
}

TEST_F(EditorDialogs, TheEditMenuEnablesAgainWhatAnEmptySelectionGrayed) {
    auto grayed = [](HMENU menu, UINT command) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE;
        GetMenuItemInfoW(menu, command, FALSE, &info);
        return (info.fState & MF_GRAYED) != 0;
    };
    HMENU edit = reinterpret_cast<HMENU>(SendMessageW(SHFindMenuBar(editor), SHCMBM_GETSUBMENU, 0, IDM_EDIT_MENU));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(TreeView_SelectItem(view, nullptr));
    press(SoftRight);
    press(Back);
    EXPECT_TRUE(grayed(edit, IDM_ADD_SHORTCUT));
    ASSERT_TRUE(TreeView_SelectItem(view, shortcut));
    press(SoftRight);
    press(Back);
    for (UINT id : {IDM_ADD_SHORTCUT, IDM_ADD_FOLDER, IDM_EDIT, IDM_INSERT_SMS, IDM_INSERT_SHIFT})
        EXPECT_FALSE(grayed(edit, id)) << id;
}

}  // namespace

// Texts longer together than one record of the menu file holds (317 characters) would be left out
// of the file and gone at the next start: OK is refused with the count to take away, the dialog
// stays; at the limit the entry is saved.
TEST_F(EditorDialogs, AnEntryTooLongForItsRecordIsRefusedWithWhatToRemove) {
    ASSERT_TRUE(TreeView_SelectItem(view, rightRoot));
    const std::string before = menuFile();
    command(IDM_ADD_SHORTCUT);
    HWND edit = dialog(u"添加快捷方式");
    ASSERT_NE(edit, nullptr);
    const std::u16string caption(100, u'c'), target = u"\\" + std::u16string(199, u't');
    SetDlgItemTextW(edit, 1001, caption.c_str());
    SetDlgItemTextW(edit, 1002, target.c_str());
    SetDlgItemTextW(edit, 1012, std::u16string(21, u'a').c_str());  // 321 in all
    size_t from = mark();
    press(SoftLeft);
    bool told = false;
    for (const std::string& line : linesSince(from))
        told = told || line.find("message-box \"警告\" \"名称、目标和参数太长，菜单文件无法保存，请删去4个字符。\"") !=
                           std::string::npos;
    EXPECT_TRUE(told);
    press(0x0D);  // the box's OK
    EXPECT_NE(dialog(u"添加快捷方式"), nullptr) << "the dialog stays";
    EXPECT_EQ(menuFile(), before);
    SetDlgItemTextW(edit, 1012, std::u16string(17, u'a').c_str());  // 317: what a record holds
    press(SoftLeft);
    EXPECT_EQ(dialog(u"添加快捷方式"), nullptr);
    EXPECT_NE(menuFile().find(asString(record(0, caption, target, std::u16string(17, u'a')))), std::string::npos);
}

}  // namespace editor_dialogs_test
