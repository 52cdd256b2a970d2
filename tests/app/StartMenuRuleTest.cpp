// Before major version 5 the shell's Start menu opens on the left soft key before this program
// does: when the left key is bound to the program, a request closes it, and a quiet start at boot
// watches for it for about 7.5 seconds.
#include <gtest/gtest.h>

#include <string>

#include "shell/ShellPrograms.h"
#include "tests/support/DeviceFixture.h"

namespace {

using testing_support::DeviceFixture;

struct RuleCase {
    int osMajor;
    DWORD usingLeftKey;
    bool closes;
};

class StartMenuRule : public DeviceFixture, public ::testing::WithParamInterface<RuleCase> {
protected:
    void configure(platform::DeviceConfig& config) override { config.osMajor = GetParam().osMajor; }

    void SetUp() override {
        DeviceFixture::SetUp();
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, u"software\\pomo", 0, nullptr, 0, 0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        setNumber(key, u"UsingLeftKey", GetParam().usingLeftKey);
        setNumber(key, u"AutoRegister", 0);  // keep the shell's own key bindings out of it
        RegCloseKey(key);
    }

    static void setNumber(HKEY key, const WCHAR* name, DWORD value) {
        RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
    }

    // These cases begin without the Start menu the shell may have loaded at boot.
    void closeBootStartMenu() {
        if (HWND startMenu = findWindow(u"MSStart")) PostMessageW(startMenu, WM_CLOSE, 0, 0);
        idle();
        ASSERT_EQ(findWindow(u"MSStart"), nullptr);
    }

    // Opens the Start menu and says whether it is still open after `ms` milliseconds.
    bool startMenuSurvives(uint32_t ms) {
        EXPECT_TRUE(launch(shell::startMenuPath));
        HWND startMenu = findWindow(u"MSStart");
        EXPECT_NE(startMenu, nullptr);
        wait(ms);
        bool open = IsWindow(startMenu) != FALSE;
        if (open) PostMessageW(startMenu, WM_CLOSE, 0, 0);
        idle();
        return open;
    }
};

TEST_P(StartMenuRule, RequestClosesAnOpenStartMenu) {
    start(u"-startup");
    // Before version 5 the shell loads its Start menu at boot; with the rule this start closes it.
    if (GetParam().osMajor < 5) EXPECT_EQ(findWindow(u"MSStart") == nullptr, GetParam().closes);
    if (HWND loaded = findWindow(u"MSStart")) PostMessageW(loaded, WM_CLOSE, 0, 0);
    wait(8000);
    ASSERT_TRUE(launch(shell::startMenuPath));
    HWND startMenu = findWindow(u"MSStart");
    ASSERT_NE(startMenu, nullptr);
    start(u"-showmenu");
    EXPECT_EQ(IsWindow(startMenu) == FALSE, GetParam().closes);
}

TEST_P(StartMenuRule, QuietStartWatchesForTheStartMenuForAboutSevenSeconds) {
    closeBootStartMenu();
    start(u"-startup");
    wait(2000);
    EXPECT_EQ(startMenuSurvives(600), !GetParam().closes);
    // Once it has closed one (or given up), the watch is over.
    wait(8000);
    EXPECT_TRUE(startMenuSurvives(1000));
}

TEST_P(StartMenuRule, QuietStartGivesUpAfterFifteenAttempts) {
    closeBootStartMenu();
    start(u"-startup");
    wait(8000);
    EXPECT_TRUE(startMenuSurvives(1000));
}

INSTANTIATE_TEST_SUITE_P(Versions, StartMenuRule,
                         ::testing::Values(RuleCase{4, 1, true}, RuleCase{4, 2, true}, RuleCase{4, 0, false},
                                           RuleCase{5, 1, false}, RuleCase{6, 2, false}));

}  // namespace
