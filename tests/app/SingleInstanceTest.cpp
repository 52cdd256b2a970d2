// One resident process: the first start stays with its editor window, every later start hands
// its request over and ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AppCore.h"
#include "app/ResidentProcess.h"
#include "tests/support/DeviceFixture.h"

namespace {

using testing_support::DeviceFixture;

const std::string EditorShow = "show \"Dialog\" \"Pomodan\" ";

class SingleInstance : public DeviceFixture {
protected:
    HWND editor() { return findWindow(u"Dialog", u"Pomodan"); }

    // The show commands the editor window received, in order.
    std::vector<int> editorShows() {
        std::vector<int> commands;
        for (const std::string& line : eventsNamed("show")) {
            if (line.rfind(EditorShow, 0) == 0) commands.push_back(std::stoi(line.substr(EditorShow.size())));
        }
        return commands;
    }

    bool exitedWith(DWORD pid, int code) {
        std::string expected = "process-exit " + std::to_string(pid) + " " + std::to_string(code);
        for (const std::string& line : eventsNamed("process-exit"))
            if (line == expected) return true;
        return false;
    }

    bool exited(DWORD pid) {
        std::string prefix = "process-exit " + std::to_string(pid) + " ";
        for (const std::string& line : eventsNamed("process-exit"))
            if (line.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

TEST_F(SingleInstance, PlainFirstStartShowsTheEditorInFront) {
    DWORD pid = start(u"");
    ASSERT_NE(pid, 0u);
    HWND window = editor();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(isVisible(window));
    EXPECT_EQ(editorShows(), (std::vector<int>{SW_RESTORE, SW_SHOW}));
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_FALSE(exited(pid));
}

TEST_F(SingleInstance, SecondQuietStartHidesTheEditorAndEndsAlone) {
    DWORD first = start(u"");
    HWND window = editor();
    ASSERT_NE(window, nullptr);
    DWORD second = start(u"-startup");
    ASSERT_NE(second, 0u);
    EXPECT_TRUE(exitedWith(second, 0));
    EXPECT_FALSE(exited(first));
    EXPECT_TRUE(IsWindow(window));
    EXPECT_FALSE(isVisible(window));
    EXPECT_EQ(editorShows(), (std::vector<int>{SW_RESTORE, SW_SHOW, SW_MINIMIZE, SW_HIDE}));

    // A later plain start brings the same editor back.
    DWORD third = start(u"");
    EXPECT_TRUE(exitedWith(third, 0));
    EXPECT_EQ(editor(), window);
    EXPECT_TRUE(isVisible(window));
}

TEST_F(SingleInstance, SecondStartWithoutAResidentWindowDropsItsRequestAndEnds) {
    // The single-instance mutex is taken, but no editor window exists to receive the request.
    HANDLE taken = CreateMutexW(nullptr, FALSE, u"Tallo_Pomo_App_Mutex");
    ASSERT_NE(taken, nullptr);
    DWORD pid = start(u"");
    ASSERT_NE(pid, 0u);
    EXPECT_TRUE(exitedWith(pid, 0));
    EXPECT_EQ(editor(), nullptr);
    EXPECT_TRUE(editorShows().empty());
    // It wrote none of the resident process's values.
    EXPECT_EQ(residentProgram(), nullptr);
    CloseHandle(taken);

    // With the name free again, the next start is a first start.
    DWORD resident = start(u"");
    EXPECT_FALSE(exited(resident));
    EXPECT_NE(editor(), nullptr);
}

struct SwitchCase {
    const char16_t* commandLine;
    bool editorShown;
};

TEST_F(SingleInstance, SecondStartSwitchesMatchWholeTextInAnyCase) {
    start(u"-startup");
    HWND window = editor();
    ASSERT_NE(window, nullptr);
    const SwitchCase cases[] = {
        {u"-SHOWMENU", false}, {u"-ShowMenuL", false}, {u"-STARTUP", false},  {u"-showmenu", false},
        {u" -showmenu", true}, {u"-showmenu x", true}, {u"/showmenu", true},  {u"-showmenu ", true},
        {u"-startupx", true},  {u"", true},
    };
    for (const SwitchCase& c : cases) {
        // Put the editor in the opposite state first, so each case shows its own effect.
        start(c.editorShown ? u"-startup" : u"");
        ASSERT_EQ(isVisible(window), !c.editorShown);
        DWORD pid = start(c.commandLine);
        std::string text(c.commandLine, c.commandLine + std::u16string(c.commandLine).size());
        EXPECT_EQ(isVisible(window), c.editorShown) << "command line \"" << text << "\"";
        EXPECT_TRUE(exitedWith(pid, 0)) << "command line \"" << text << "\"";
        // A menu switch opens its popup: leave it, and let the 200 ms pause after it pass.
        press(VK_TBACK);
        wait(300);
    }
    EXPECT_EQ(editor(), window);
}

TEST_F(SingleInstance, EditorRequestBringsForwardTheCurrentDialog) {
    start(u"");
    HWND window = editor();
    HWND host = findWindow(u"Dialog", u"");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(host, nullptr);
    // A window of the resident process stands in for an editor dialog open on top: the rule
    // only asks which window is the innermost one.
    struct Case {
        HWND current;
        HWND expectedForeground;
    } cases[] = {{host, host}, {window, window}, {nullptr, window}};
    for (const Case& c : cases) {
        start(u"-startup");
        ASSERT_NE(runningApp(), nullptr);
        runningApp()->currentDialog = c.current;
        start(u"");
        EXPECT_TRUE(isVisible(window));
        EXPECT_EQ(GetForegroundWindow(), c.expectedForeground);
    }
    runningApp()->currentDialog = nullptr;
}

TEST_F(SingleInstance, ClosingTheEditorEndsTheProcessAndFreesTheName) {
    DWORD first = start(u"");
    HWND window = editor();
    HWND host = findWindow(u"Dialog", u"");
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_CLOSE, 0, 0);
    idle();
    EXPECT_TRUE(exitedWith(first, 0));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(host));
    EXPECT_EQ(editorShows().back(), SW_HIDE);
    // Its process-wide values are gone with it.
    EXPECT_EQ(residentProgram(), nullptr);
    EXPECT_EQ(programModule(), nullptr);

    // The next start is a first start again, with a new editor window.
    DWORD next = start(u"");
    EXPECT_FALSE(exited(next));
    HWND again = editor();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, window);
    EXPECT_TRUE(isVisible(again));
    ASSERT_NE(residentProgram(), nullptr);
    EXPECT_NE(residentProgram()->moduleInstance, nullptr);
}

// The first start's mode decides whether its editor window is ever shown.
struct FirstStartCase {
    const char16_t* commandLine;
    std::vector<int> shows;
};

class FirstStart : public SingleInstance, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(FirstStart, ModeDecidesTheEditorsFirstState) {
    const FirstStartCase& c = GetParam();
    DWORD pid = start(c.commandLine);
    HWND window = editor();
    ASSERT_NE(window, nullptr);
    bool shown = !c.shows.empty() && c.shows.back() == SW_SHOW;
    EXPECT_EQ(isVisible(window), shown);
    EXPECT_EQ(editorShows(), c.shows);
    EXPECT_FALSE(exited(pid));
}

INSTANTIATE_TEST_SUITE_P(Modes, FirstStart,
                         ::testing::Values(FirstStartCase{u"", {SW_RESTORE, SW_SHOW}},
                                           FirstStartCase{u"-showmenu", {SW_MINIMIZE, SW_HIDE}},
                                           FirstStartCase{u"-SHOWMENUL", {SW_MINIMIZE, SW_HIDE}},
                                           FirstStartCase{u"-startup", {SW_MINIMIZE, SW_HIDE}}));

}  // namespace
