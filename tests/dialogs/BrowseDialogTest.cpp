// The file chooser as the item editor's "..." button opens it: where it starts and with which
// pattern, the rows of a folder, walking in and out, the patterns, accepting a row or a typed
// name, the warning for what does not exist, and the keys of its list.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "resources/resource.h"
#include "tests/dialogs/Chooser.h"
#include "tests/support/DeviceFixture.h"
#include "tests/support/PhoneKeys.h"

namespace browse_dialog_test {

using namespace chooser_testing;
namespace fs = std::filesystem;

namespace {

constexpr int TreeId = 1007, CaptionEdit = 1001, TargetEdit = 1002, BrowseButton = 1003;
using phone_keys::Action, phone_keys::Up, phone_keys::Down, phone_keys::Right;
using Rows = std::vector<std::u16string>;

class Browse : public testing_support::DeviceFixture {
protected:
    void prepare() override {
        for (const char16_t* file : {u"\\B\\a.lnk", u"\\B\\z.exe", u"\\B\\n.txt", u"\\B\\Sub\\s.exe", u"\\B\\s.btr"})
            ASSERT_TRUE(writeFile(file, "x"));
        fs::create_directories(hostPath(u"\\B\\Empty"));
    }
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_NE(start(u""), 0u);
        editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        HWND view = GetDlgItem(editor, TreeId);
        ASSERT_TRUE(TreeView_SelectItem(view, TreeView_GetRoot(view)));
        PostMessageW(editor, WM_COMMAND, IDM_ADD_SHORTCUT, 0);
        idle();
        item = findWindow(u"Dialog", u"添加快捷方式");
        ASSERT_NE(item, nullptr);
    }
    // Opens the chooser from the item editor with that target typed.
    HWND browse(const std::u16string& typedTarget, const std::u16string& typedCaption = u"") {
        SetDlgItemTextW(item, TargetEdit, typedTarget.c_str());
        SetDlgItemTextW(item, CaptionEdit, typedCaption.c_str());
        PostMessageW(item, WM_COMMAND, BrowseButton, 0);
        idle();
        return chooser();
    }
    void send(HWND dialog, UINT command) {
        PostMessageW(dialog, WM_COMMAND, command, 0);
        idle();
    }
    void pickFilter(HWND dialog, int index) {
        SendMessageW(GetDlgItem(dialog, FilterList), LB_SETCURSEL, WPARAM(index), 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(FilterList, LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, FilterList)));
        idle();
    }

    HWND editor = nullptr, item = nullptr;
};

TEST_F(Browse, StartsWhereTheTypedTargetLivesWithItsPattern) {
    struct Case {
        const char* name;
        std::u16string typed;
        std::u16string folder, pattern;
    };
    const Case cases[] = {
        {"an empty field: the Start menu, the first pattern", u"", u"\\Windows\\Start Menu\\", u"*.lnk"},
        {"a script: its folder, its pattern", u"\\B\\a.btr", u"\\B\\", u"*.btr"},
        {"a folder path: that folder", u"\\B\\Sub\\", u"\\B\\", u"*.lnk"},
        {"no backslash: the root", u"calc.exe", u"\\", u"*.exe"},
        {"an unknown extension: the first pattern", u"\\B\\x.doc", u"\\B\\", u"*.lnk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = browse(c.typed);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(text(dialog, DirectoryLabel), c.folder);
        EXPECT_EQ(filter(dialog), c.pattern);
        send(dialog, IDM_CANCEL);
        ASSERT_EQ(chooser(), nullptr);
        EXPECT_EQ(text(item, TargetEdit), c.typed) << "cancel leaves the target as it was";
    }
}

TEST_F(Browse, RowsOfAFolderFollowThePattern) {
    HWND dialog = browse(u"\\B\\a.lnk");
    ASSERT_NE(dialog, nullptr);
    const Rows folders{u"..|向上|2", u"Empty|目录|1", u"Sub|目录|1"};
    auto with = [&](Rows files) {
        Rows all = folders;
        all.insert(all.end(), files.begin(), files.end());
        return all;
    };
    EXPECT_EQ(listing(dialog), with({u"a.lnk|文件|0"})) << "*.lnk";
    EXPECT_EQ(selectedRow(dialog), 0);
    pickFilter(dialog, 1);
    EXPECT_EQ(listing(dialog), with({u"z.exe|文件|0"})) << "*.exe";
    pickFilter(dialog, 3);
    EXPECT_EQ(listing(dialog), with({u"a.lnk|文件|0", u"n.txt|文件|0", u"s.btr|文件|0", u"z.exe|文件|0"})) << "*.*";
}

TEST_F(Browse, EnterWalksIntoFoldersAndUpToTheRoot) {
    HWND dialog = browse(u"\\B\\a.lnk");
    ASSERT_NE(dialog, nullptr);
    selectChooserRow(dialog, rowNamed(dialog, u"Empty"));
    press(Action);
    EXPECT_EQ(text(dialog, DirectoryLabel), u"\\B\\Empty\\");
    EXPECT_EQ(listing(dialog), (Rows{u"..|向上|2"})) << "a folder with nothing in it: its parent row alone";
    press(Action);
    EXPECT_EQ(text(dialog, DirectoryLabel), u"\\B\\");
    selectChooserRow(dialog, 0);
    press(Action);
    EXPECT_EQ(text(dialog, DirectoryLabel), u"\\") << "a first-level folder's parent is the root";
    Rows rows = listing(dialog);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), u"B|目录|1") << "no parent row in the root, its first folder first";
    EXPECT_EQ(selectedRow(dialog), 0);
    EXPECT_EQ(chooser(), dialog) << "Enter never closes the chooser";
}

TEST_F(Browse, TheSelectedRowShowsInTheNameField) {
    HWND dialog = browse(u"\\B\\a.lnk");
    ASSERT_NE(dialog, nullptr);
    selectChooserRow(dialog, rowNamed(dialog, u"a.lnk"));
    EXPECT_EQ(text(dialog, NameEdit), u"a.lnk");
    selectChooserRow(dialog, rowNamed(dialog, u"Sub"));
    EXPECT_EQ(text(dialog, NameEdit), u"");
}

TEST_F(Browse, OkTakesAFileRowOrATypedNameAndWarnsOfWhatIsNoFile) {
    struct Case {
        const char* name;
        std::u16string row;    // selected, or empty for none
        std::u16string typed;  // in the name field
        std::u16string caption;
        std::u16string missing;  // the path of the warning, or empty when the chooser closes
        std::u16string target, newCaption;
    };
    const Case cases[] = {
        {"a file row, an empty caption", u"z.exe", u"", u"", u"", u"\\B\\z.exe", u"z"},
        {"a file row, the caption kept", u"a.lnk", u"other", u"Mine", u"", u"\\B\\a.lnk", u"Mine"},
        {"a typed name without a row", u"", u"n.txt", u"", u"", u"\\B\\n.txt", u"n"},
        {"a folder row is no file", u"Sub", u"", u"", u"\\B\\Sub\\", u"", u""},
        {"a typed name that is not there", u"", u"gone.exe", u"", u"\\B\\gone.exe", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = browse(u"\\B\\any.lnk", c.caption);
        ASSERT_NE(dialog, nullptr);
        pickFilter(dialog, 3);
        if (c.row.empty()) {
            selectChooserRow(dialog, -1);
            ASSERT_EQ(selectedRow(dialog), -1);
        } else {
            selectChooserRow(dialog, rowNamed(dialog, c.row));
        }
        if (!c.typed.empty()) SetDlgItemTextW(dialog, NameEdit, c.typed.c_str());
        size_t from = mark();
        send(dialog, IDM_OK);
        if (!c.missing.empty()) {
            std::string path;
            for (char16_t ch : c.missing) path += ch == u'\\' ? std::string("\\\\") : std::string(1, char(ch));
            EXPECT_TRUE(hasSince(from, "message-box \"警告\" \"文件" + path + "不存在，请重新选择。\" 48"))
                << dumpSince(from);
            press(Action);
            EXPECT_EQ(chooser(), dialog) << "the chooser stays open";
            send(dialog, IDM_CANCEL);
            continue;
        }
        EXPECT_EQ(chooser(), nullptr);
        EXPECT_EQ(text(item, TargetEdit), c.target);
        EXPECT_EQ(text(item, CaptionEdit), c.newCaption);
    }
}

TEST_F(Browse, UpAndDownLeaveTheListAtItsEnds) {
    // Up on the first row moves on to the patterns, where Right steps them.
    HWND dialog = browse(u"\\B\\a.lnk");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(selectedRow(dialog), 0);
    press(Up);
    press(Right);
    EXPECT_EQ(filter(dialog), u"*.exe");
    EXPECT_EQ(listing(dialog).back(), u"z.exe|文件|0") << "a new pattern lists the folder again";
    // The patterns keep the focus while they are stepped: two more steps reach "*.*".
    press(Right);
    EXPECT_EQ(filter(dialog), u"*.btr");
    press(Right);
    EXPECT_EQ(filter(dialog), u"*.*");
    EXPECT_EQ(selectedRow(dialog), 0) << "the list shows its first row selected meanwhile";
    press(Down);
    press(Down);
    EXPECT_EQ(selectedRow(dialog), 1) << "Down from the patterns reaches the list again";
    send(dialog, IDM_CANCEL);

    // Down on the last row: the name field takes what is typed.
    dialog = browse(u"\\B\\a.lnk");
    ASSERT_NE(dialog, nullptr);
    press(Down);
    EXPECT_EQ(selectedRow(dialog), 1) << "inside the list Down moves the selection";
    selectChooserRow(dialog, int(SendMessageW(rows(dialog), LVM_GETITEMCOUNT, 0, 0)) - 1);
    press(Down);
    device().typeText(u"q");
    idle();
    EXPECT_NE(text(dialog, NameEdit).find(u'q'), std::u16string::npos) << text(dialog, NameEdit).size();
    EXPECT_EQ(listing(dialog).size(), 4u);
}

TEST_F(Browse, APressWithin100msOfTheLastOneIsSwallowed) {
    struct Case {
        const char* name;
        std::vector<uint32_t> gaps;  // ms from one press to the next, all on Enter
        std::u16string folder;       // where the walk ends
    };
    // From \B\Sub\ each Enter on the ".." row goes one level up.
    const Case cases[] = {
        {"two presses 50 ms apart act once", {50}, u"\\B\\"},
        {"100 ms apart: both act", {100}, u"\\"},
        {"a swallowed press starts the wait again", {60, 60}, u"\\B\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = browse(u"\\B\\Sub\\s.exe");
        ASSERT_NE(dialog, nullptr);
        ASSERT_EQ(text(dialog, DirectoryLabel), u"\\B\\Sub\\");
        wait(500);
        down(Action);
        // Each press lasts half its gap: a short press of Action reaches the chooser when it is
        // let go, so the presses are timed from their releases.
        for (uint32_t gap : c.gaps) {
            wait(gap / 2);
            up(Action);
            wait(gap - gap / 2);
            down(Action);
        }
        wait(c.gaps.back() / 2);
        up(Action);
        EXPECT_EQ(text(dialog, DirectoryLabel), c.folder);
        send(dialog, IDM_CANCEL);
    }
}

// Only a second press of the same key is taken for the first one bouncing: a key pressed right
// after letting Action go (whose Enter comes as it is let go) is a press of its own.
TEST_F(Browse, AnotherKeyRightAfterActionIsNotLost) {
    HWND dialog = browse(u"\\B\\Sub\\s.exe");
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(selectedRow(dialog), 0);
    wait(500);
    press(Action);  // ".." : up into \B\, whose first row is selected
    ASSERT_EQ(text(dialog, DirectoryLabel), u"\\B\\");
    press(Down, 30);  // at once after the release
    EXPECT_EQ(selectedRow(dialog), 1);
    wait(20);
    press(Down, 30);  // 50 ms after: another press of a key the list left to itself
    EXPECT_EQ(selectedRow(dialog), 2);
    send(dialog, IDM_CANCEL);
}

}  // namespace

}  // namespace browse_dialog_test
