// Taking the capture keys and giving them back: a key another program holds, the shell's keys,
// and the close of the editor.
#include <gtest/gtest.h>

#include "app/KeyCapture.h"
#include "app/AppCore.h"
#include "settings/KeySettings.h"
#include "tests/app/KeyPhone.h"

namespace keys_test {
namespace {

class Grab : public KeyPhone {
protected:
    // The hot-key lines logged since `from`, in order.
    std::vector<std::string> hotKeyLinesSince(size_t from) {
        std::vector<std::string> out;
        for (const std::string& line : linesSince(from)) {
            size_t at = line.find("hotkey-");
            if (at != std::string::npos) out.push_back(line.substr(at));
        }
        return out;
    }
};

TEST_F(Grab, AKeyHeldByAnotherWindowSwitchesOnlyThatKeyOff) {
    // The home screen's program holds the star key before the launcher starts.
    ASSERT_TRUE(RegisterHotKey(home(), 50, MOD_KEYUP, Star));
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Enabled2", 1}, {u"Key2", Star}, {u"Delay", 500}});
    size_t from = mark();
    ASSERT_NE(start(u""), 0u);
    EXPECT_EQ(hotKeyLinesSince(from), (std::vector<std::string>{
                                          "hotkey-register \"Dialog\" 0 4096 113 ok",
                                          "hotkey-register \"Dialog\" 1 4096 119 refused",
                                      }));
    ASSERT_NE(keySettings(), nullptr);
    EXPECT_EQ(keySettings()->Enabled[Right], 1u);
    EXPECT_EQ(keySettings()->Enabled[Left], 0u);
    // Only the record in memory changes; the stored setting stays as it was.
    EXPECT_EQ(registryNumber(HKEY_CURRENT_USER, u"software\\pomo", u"Enabled2"), std::optional<DWORD>(1));

    // Later grabs leave the switched-off key alone.
    wait(1000);
    from = mark();
    press(RightSoftKey, 100);
    for (const std::string& line : hotKeyLinesSince(from))
        EXPECT_EQ(line.find("\"Dialog\" 1 4096"), std::string::npos) << line;
    EXPECT_TRUE(hasSince(from, "inject 113 0 4"));
}

TEST_F(Grab, ShellKeysAreTakenFromTheShellAndGivenBackUnderItsIds) {
    settings({{u"Enabled", 1}, {u"Key", VolumeDown}, {u"Enabled2", 1}, {u"Key2", LeftSoftKey}, {u"Delay", 500}});
    ASSERT_NE(start(u""), 0u);
    // The shell held both; both are the launcher's now.
    EXPECT_TRUE(logHas("hotkey-register \"Dialog\" 0 4096 118 ok"));
    EXPECT_TRUE(logHas("hotkey-register \"Dialog\" 1 4096 112 ok"));
    ASSERT_NE(keySettings(), nullptr);
    EXPECT_EQ(keySettings()->Enabled[Right], 1u);
    EXPECT_EQ(keySettings()->Enabled[Left], 1u);

    size_t from = mark();
    PostMessageW(editor(), WM_CLOSE, 0, 0);
    idle();
    // Left first, then right; each given back to the shell's window under the shell's own id,
    // and all of it while the editor window still exists (its class is still known).
    std::vector<std::string> lines = hotKeyLinesSince(from);
    std::vector<std::string> expected{
        "hotkey-unregister \"Dialog\" 1",
        "hotkey-register \"Tray\" 0 4096 112 ok",
        "hotkey-unregister \"Dialog\" 0",
        "hotkey-register \"Tray\" 4 4096 118 ok",
    };
    ASSERT_GE(lines.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + expected.size()), expected);
    EXPECT_EQ(findWindow(u"Dialog", u"Pomodan"), nullptr);
    EXPECT_FALSE(eventsNamed("process-exit").empty());

    // The keys work as the shell's again.
    from = mark();
    press(VolumeDown, 50);
    EXPECT_TRUE(hasSince(from, "volume 4")) << dumpSince(from);
}

TEST_F(Grab, ClosingTheEditorGivesTheRightSoftKeyBackToTheHomeScreen) {
    settings({{u"Enabled", 1}, {u"Key", RightSoftKey}, {u"Delay", 500}});
    ASSERT_NE(start(u""), 0u);
    PostMessageW(editor(), WM_CLOSE, 0, 0);
    idle();
    ASSERT_EQ(findWindow(u"Dialog", u"Pomodan"), nullptr);
    size_t from = mark();
    press(RightSoftKey, 1000);  // long, yet nobody but the shell sees it
    EXPECT_FALSE(hasSince(from, "inject")) << dumpSince(from);
    EXPECT_TRUE(hasSince(from, "launch \"\\\\Windows\\\\contacts.exe\"")) << dumpSince(from);
}

TEST(ShellKeys, TheShellsOwnIds) {
    struct Case {
        UINT virtualKey;
        int id;
    } cases[] = {{0x70, 0}, {0x71, 1}, {0x75, 3}, {0x76, 4}, {0x79, 5}, {0x77, -1}, {0x5B, -1}, {0x1B, -1}};
    for (const Case& c : cases) EXPECT_EQ(shellHotKeyId(c.virtualKey), c.id) << c.virtualKey;
}

}  // namespace
}  // namespace keys_test
