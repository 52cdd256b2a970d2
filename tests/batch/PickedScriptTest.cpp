// A script picked from the launcher's popup: it runs inside the launcher after the popup has
// closed, while the capture keys are still handed back to the shell.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "tests/batch/BatchDevice.h"
#include "tests/menu/MenuBytes.h"
#include "tests/support/MessageRecorder.h"

namespace batch_tests {
namespace {

using testing_support::MessageRecorder;
using testing_support::RecordedMessage;

constexpr UINT RightSoftKey = 0x71;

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

TEST_F(PickedScriptTest, ACapturedKeyReachesTheShellWhileTheScriptWaits) {
    ASSERT_TRUE(writeFile(u"\\Program Files\\Pomodan\\toolkit\\test.btr", scriptBytes({u"s1000", u"b"})));
    openPopup();
    if (HasFatalFailure()) return;
    HWND tray = findWindow(u"Tray", u"Tray");
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(tray, nullptr);
    ASSERT_NE(editor, nullptr);

    down(VK_RETURN);
    up(VK_RETURN);
    size_t from = logLines().size();
    DWORD waiting = tick();
    MessageRecorder shell(tray, {WM_HOTKEY});
    MessageRecorder launcher(editor, {WM_HOTKEY});
    // A long press of the captured key while the script waits.
    down(RightSoftKey);
    wait(600);
    up(RightSoftKey);
    // The shell's own hot key of the right soft key: the press, its repeats while held, the release.
    const LPARAM key = LPARAM(RightSoftKey) << 16;
    std::vector<RecordedMessage> seen = shell.messages();
    ASSERT_GE(seen.size(), 2u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].wParam, 1u);
        EXPECT_EQ(seen[i].lParam, i + 1 < seen.size() ? key : key | MOD_KEYUP);
    }

    // The script ends; only then does the launcher take the key back. It never saw the press, so
    // no second popup follows.
    wait(400);
    EXPECT_TRUE(launcher.matches({}));
    std::vector<std::string> after = linesSince(from, waiting, {"beep", "hotkey-register", "popup"});
    EXPECT_EQ(after, (std::vector<std::string>{"+1000 beep 0", "+1000 hotkey-register \"Dialog\" 0 4096 113 ok"}))
        << logText();

    // And once the popup's host has gone, the key is the launcher's again: a long press opens the
    // popup.
    wait(200);
    press(RightSoftKey, 600);
    EXPECT_EQ(linesSince(from, waiting, {"popup"}).size(), 1u) << logText();
}

}  // namespace
}  // namespace batch_tests
