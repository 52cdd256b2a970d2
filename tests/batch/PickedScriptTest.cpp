// A script picked from the launcher's popup: it runs inside the launcher after the popup has
// closed, its steps with the capture keys handed back to the shell; while it waits the launcher
// serves as usual, closes when asked, and End or the captured key ends the script.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "platform/registry/Registry.h"
#include "tests/batch/BatchDevice.h"
#include "tests/menu/MenuBytes.h"
#include "tests/support/MessageRecorder.h"

namespace batch_tests {
namespace {

using testing_support::MessageRecorder;
using testing_support::RecordedMessage;

constexpr UINT RightSoftKey = 0x71;
constexpr UINT BackKeyForPopup = 0x1B;

class PickedScriptTest : public BatchDevice {
protected:
    void SetUp() override {
        BatchDevice::SetUp();
        if (HasFatalFailure()) return;
        // The right soft key captured, long presses from 500 ms; the shell keeps its own binding.
        for (auto [name, number] : {std::pair{u"Enabled", 1u}, {u"Key", RightSoftKey}, {u"Delay", 500u},
                                    {u"AutoRegister", 0u}})
            ASSERT_TRUE(device().registry().setValue(HKEY_CURRENT_USER, u"software\\pomo", name,
                                                     platform::RegistryValue::dword(number)));
        using namespace menu_testing;
        Bytes menu = join({record(1, u"Pomodan"), record(0, u"脚本", u"\\Program Files\\Pomodan\\toolkit\\test.btr"),
                           end(), end()});
        ASSERT_TRUE(writeFile(u"\\Program Files\\Pomodan\\default.menu", std::string(menu.begin(), menu.end())));
    }

    // Starts the launcher quietly and lets it take the capture keys (25 seconds later), then opens
    // the right popup with a long press.
    void openPopup() {
        ASSERT_NE(start(u"-startup"), 0u);
        wait(25000);
        ASSERT_TRUE(logHas("hotkey-register \"Dialog\" 0 4096 113 ok"));
        press(RightSoftKey, 600);
        ASSERT_TRUE(logHas("popup"));
    }

    // The log lines from `from` on, each with its tick counted from `base`.
    std::vector<std::string> linesSince(size_t from, DWORD base, std::initializer_list<std::string_view> names) {
        std::vector<std::string> out;
        std::vector<std::string> lines = logLines();
        for (size_t i = from; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            size_t blank = line.find(' ');
            std::string rest = line.substr(blank + 1);
            std::string name = rest.substr(0, rest.find(' '));
            for (std::string_view wanted : names) {
                if (name == wanted) {
                    uint32_t tick = uint32_t(std::strtoul(line.c_str(), nullptr, 10));
                    out.push_back("+" + std::to_string(tick - base) + " " + rest);
                    break;
                }
            }
        }
        return out;
    }
};

TEST_F(PickedScriptTest, RunsTheWholeScriptAfterThePopupCloses) {
    ASSERT_TRUE(writeFile(u"\\a.txt", "new text"));
    ASSERT_TRUE(writeFile(u"\\b.txt", "old text, longer than the new one"));
    ASSERT_TRUE(writeFile(u"\\c.txt", "to go"));
    ASSERT_TRUE(writeFile(u"\\Program Files\\Pomodan\\toolkit\\test.btr",
                          scriptBytes({u"b", u"k13", u"k269", u"s250", u"d16", u"k65", u"u16", u"c\\a.txt,\\b.txt",
                                       u"x\\c.txt", u"r\\Windows\\tmail.exe,-x", u"B", u"q12"})));
    openPopup();
    if (HasFatalFailure()) return;

    size_t from = logLines().size();
    DWORD picked = tick();
    down(VK_RETURN);  // picks the first entry; the clock stands still
    up(VK_RETURN);
    wait(250);
    std::vector<std::string> expected = {
        "+0 beep 0",
        "+0 inject 13 13 4", "+0 inject 13 13 6",
        "+0 inject 13 13 4", "+0 inject 13 13 6",
        "+250 inject 16 16 4", "+250 inject 65 65 4", "+250 inject 65 65 6", "+250 inject 16 16 6",
        "+250 launch \"\\\\Windows\\\\tmail.exe\" \"-x\" \"\\\\\" ok",
        "+250 beep 0",
    };
    EXPECT_EQ(linesSince(from, picked, {"beep", "inject", "launch"}), expected) << logText();
    EXPECT_EQ(readFile(u"\\b.txt"), "new text");
    EXPECT_FALSE(fileExists(u"\\c.txt"));
}

// What ends a waiting script: End, or the captured key that opened the popup. The key is the
// launcher's then, press and release: it reaches neither the shell nor the foreground program and
// opens no popup; what the script had left to do never happens, and the key works as before.
struct EndingKey {
    const char* name;
    UINT key;
};

class ScriptEndedByKey : public PickedScriptTest, public ::testing::WithParamInterface<EndingKey> {};

TEST_P(ScriptEndedByKey, EndsTheWaitingScriptAndIsTakenWhole) {
    ASSERT_TRUE(writeFile(u"\\Program Files\\Pomodan\\toolkit\\test.btr", scriptBytes({u"s2147483647", u"b", u"k13"})));
    openPopup();
    if (HasFatalFailure()) return;
    HWND tray = findWindow(u"Tray", u"Tray");
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    HWND home = findWindow(u"DesktopExplorerWindow");
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(home, nullptr);

    down(VK_RETURN);
    up(VK_RETURN);
    wait(1000);
    size_t from = logLines().size();
    DWORD waiting = tick();
    MessageRecorder shell(tray, {WM_HOTKEY});
    MessageRecorder desktop(home, {WM_KEYDOWN, WM_KEYUP});
    press(GetParam().key, 600);
    EXPECT_TRUE(shell.matches({}));
    EXPECT_TRUE(desktop.matches({}));
    EXPECT_TRUE(linesSince(from, waiting, {"popup"}).empty()) << logText();

    // Hours on, the script has done nothing more.
    wait(3600 * 1000);
    EXPECT_TRUE(linesSince(from, waiting, {"beep", "inject", "popup"}).empty()) << logText();

    // The captured key opens the popup again, and End is no longer the launcher's.
    press(RightSoftKey, 600);
    EXPECT_EQ(linesSince(from, waiting, {"popup"}).size(), 1u) << logText();
    press(BackKeyForPopup);
    wait(300);
    MessageRecorder launcher(editor, {WM_HOTKEY});
    press(VK_TEND);
    EXPECT_TRUE(launcher.matches({}));
}

INSTANTIATE_TEST_SUITE_P(Keys, ScriptEndedByKey,
                         ::testing::Values(EndingKey{"End", VK_TEND}, EndingKey{"CapturedKey", RightSoftKey}),
                         [](const ::testing::TestParamInfo<EndingKey>& info) { return std::string(info.param.name); });

TEST_F(PickedScriptTest, APopupShownWhileAScriptWaitsEndsTheScript) {
    // The script's next keys would land in the popup: the request shows it, and the script is over.
    ASSERT_TRUE(writeFile(u"\\Program Files\\Pomodan\\toolkit\\test.btr", scriptBytes({u"s1000", u"b", u"k13"})));
    openPopup();
    if (HasFatalFailure()) return;
    DWORD picked = tick();
    size_t from = logLines().size();
    down(VK_RETURN);
    up(VK_RETURN);
    wait(300);
    start(u"-showmenu");
    EXPECT_EQ(linesSince(from, picked, {"popup"}).size(), 1u) << logText();
    press(BackKeyForPopup);
    wait(5000);
    EXPECT_EQ(linesSince(from, picked, {"popup", "popup-end", "beep", "inject"}),
              (std::vector<std::string>{"+0 popup-end 1", "+300 popup 240 300 424", "+300 popup-end 0"}))
        << logText();
}

TEST_F(PickedScriptTest, TheLauncherServesItsEditorAndClosesWhileAScriptWaits) {
    ASSERT_TRUE(writeFile(u"\\Program Files\\Pomodan\\toolkit\\test.btr", scriptBytes({u"s5000", u"b", u"s2147483647", u"b"})));
    openPopup();
    if (HasFatalFailure()) return;
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    DWORD picked = tick();
    size_t from = logLines().size();
    down(VK_RETURN);
    up(VK_RETURN);

    // The editor opens on request while the script waits, and the script goes on in its time.
    wait(1000);
    start(u"");
    EXPECT_TRUE(isVisible(editor)) << "the launcher did not serve the request";
    wait(4000);
    EXPECT_EQ(linesSince(from, picked, {"beep"}), std::vector<std::string>{"+5000 beep 0"}) << logText();

    // Asked to close in the middle of a wait of weeks, the launcher closes: its process ends on
    // its own, with no beep after the wait.
    DWORD launcher = 0;
    for (const std::string& line : eventsNamed("process-start"))
        if (line.find("pomo.exe") != std::string::npos && line.find("-startup") != std::string::npos)
            launcher = DWORD(std::strtoul(line.c_str() + line.find(' ') + 1, nullptr, 10));
    ASSERT_NE(launcher, 0u) << logText();
    PostMessageW(editor, WM_CLOSE, 0, 0);
    idle();
    EXPECT_EQ(device().kernel().process(launcher), nullptr) << "the launcher is still running";
    EXPECT_FALSE(IsWindow(editor));
    EXPECT_EQ(linesSince(from, picked, {"beep"}).size(), 1u) << logText();
}

}  // namespace
}  // namespace batch_tests
