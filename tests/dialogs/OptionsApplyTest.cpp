// What the editor's 选项 applies after the dialog: skins, popups, the saved settings, the soft-key
// binding and the capture keys, and the Startup shortcut at the next power-on.
#include <gtest/gtest.h>

#include <string>

#include "app/AppCore.h"
#include "menu/MenuTree.h"
#include "resources/resource.h"
#include "settings/KeySettings.h"
#include "tests/support/DeviceFixture.h"

namespace options_apply_test {

namespace {

constexpr const char16_t* PomoKey = u"software\\pomo";
constexpr const char16_t* RightKeyPath = u"Software\\Microsoft\\home\\keys\\113";
constexpr const char16_t* LeftKeyPath = u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart";
constexpr const char16_t* LeftCommand = u"\"\\Program Files\\Pomodan\\pomo.exe\" -showmenul";
constexpr const char16_t* BlueSkin = u"\\Program Files\\Pomodan\\skins\\blue.cfg";

class OptionsApply : public testing_support::DeviceFixture {
protected:
    void prepare() override {
        ASSERT_TRUE(writeFile(u"\\Program Files\\Pomodan\\skins\\blue.cfg", "[Right Menu]\nTextColor=0,0,255\n"));
    }
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_NE(start(u""), 0u);
        editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        app = runningApp();
        ASSERT_NE(app, nullptr);
        ASSERT_NE(app->menuTree, nullptr);
    }

    // Opens 选项 and returns the dialog; the editor waits in it until confirm or cancel.
    HWND openOptions() {
        PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_OPTIONS, 0), 0);
        idle();
        HWND dialog = findWindow(u"Dialog", u"选项");
        EXPECT_NE(dialog, nullptr);
        return dialog;
    }
    void answer(HWND dialog, UINT command) {
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(command, 0), 0);
        idle();
    }
    static void check(HWND dialog, int id, bool on) {
        SendDlgItemMessageW(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    uint64_t menusBuilt() const { return app->menuTree->popupCommands.counts.menusCreated; }

    HWND editor = nullptr;
    AppCore* app = nullptr;
};

TEST_F(OptionsApply, OnlyTheDelayChangedSavesAndBindsAgainWithoutRebuilding) {
    uint64_t built = menusBuilt();
    COLORREF rightText = app->skins[Right].TextColor;
    // The binding's shortcut beside the program is made anew by every install.
    ASSERT_TRUE(DeleteFileW(u"\\Program Files\\Pomodan\\pomo.lnk"));
    HWND dialog = openOptions();
    SetDlgItemTextW(dialog, 1024, u"900");
    answer(dialog, IDM_OK);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(registryNumber(HKEY_CURRENT_USER, PomoKey, u"Delay"), 900u);
    EXPECT_EQ(app->keySettings->Delay, 900);
    EXPECT_EQ(menusBuilt(), built);
    EXPECT_EQ(app->skins[Right].TextColor, rightText);
    EXPECT_TRUE(fileExists(u"\\Program Files\\Pomodan\\pomo.lnk"));
}

TEST_F(OptionsApply, CancelAppliesNothingButTakesTheKeysAgain) {
    HWND dialog = openOptions();
    check(dialog, 1021, true);
    SetDlgItemTextW(dialog, 1022, u"53");
    answer(dialog, IDM_OK);  // the capture key is taken with the new settings
    size_t from = mark();
    dialog = openOptions();
    EXPECT_TRUE(hasSince(from, "hotkey-unregister \"Dialog\" 0")) << dumpSince(from);
    SetDlgItemTextW(dialog, 1024, u"900");
    answer(dialog, IDM_CANCEL);
    EXPECT_TRUE(hasSince(from, "hotkey-register \"Dialog\" 0 4096 53 ok")) << dumpSince(from);
    EXPECT_NE(registryNumber(HKEY_CURRENT_USER, PomoKey, u"Delay"), 900u);
}

TEST_F(OptionsApply, ASoftKeyChosenInTheKeyPromptIsNotAlsoPressedInTheOptions) {
    struct Case {
        const char* name;
        UINT key;
        const char16_t* code;
    };
    // The right soft key would cancel the options on its release, the left one confirm them.
    const Case cases[] = {{"right soft key", 0x71, u"113"}, {"left soft key", 0x70, u"112"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND dialog = openOptions();
        ASSERT_NE(dialog, nullptr);
        answer(dialog, 1030);  // "..." beside the right key's 热键: the prompt waits for a key
        HWND prompt = findWindow(u"Dialog", u"");
        ASSERT_NE(prompt, nullptr);
        size_t from = mark();
        press(c.key, 100);
        EXPECT_FALSE(IsWindow(prompt));
        EXPECT_TRUE(IsWindow(dialog)) << "the options are still open" << dumpSince(from);
        EXPECT_EQ(windowText(GetDlgItem(dialog, 1022)), c.code);
        EXPECT_EQ(GetForegroundWindow(), dialog);
        answer(dialog, IDM_CANCEL);
        EXPECT_FALSE(IsWindow(dialog));
    }
}

TEST_F(OptionsApply, TheLeftKeyInsteadOfTheRightRestoresTheShellAndBindsTheLeft) {
    ASSERT_EQ(registryText(HKEY_CURRENT_USER, RightKeyPath, u"Open"), u"\\Program Files\\Pomodan\\pomo.lnk");
    ASSERT_TRUE(launch(u"\\Windows\\appman.exe"));  // the Start menu program, open
    ASSERT_NE(findWindow(u"MSStart"), nullptr);
    HWND dialog = openOptions();
    SendDlgItemMessageW(dialog, 1111, LB_SETCURSEL, 1, 0);
    answer(dialog, IDM_OK);
    // The bare phone's right soft key had no values of its own: they go, no backups are left.
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, RightKeyPath, u"Open"), std::nullopt);
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, RightKeyPath, u""), std::nullopt);
    EXPECT_EQ(findWindow(u"MSStart"), nullptr);
    EXPECT_EQ(registryText(HKEY_LOCAL_MACHINE, LeftKeyPath, u"1"), LeftCommand);
    EXPECT_EQ(registryNumber(HKEY_CURRENT_USER, PomoKey, u"UsingLeftKey"), 1u);
}

TEST_F(OptionsApply, AutoRegisterSwitchedOffUnbindsAndInstallsNothing) {
    HWND dialog = openOptions();
    check(dialog, 1015, false);
    answer(dialog, IDM_OK);
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, RightKeyPath, u"Open"), std::nullopt);
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, RightKeyPath, u""), std::nullopt);
    EXPECT_NE(registryText(HKEY_LOCAL_MACHINE, LeftKeyPath, u"1"), LeftCommand);
    EXPECT_EQ(registryNumber(HKEY_CURRENT_USER, PomoKey, u"AutoRegister"), 0u);
}

TEST_F(OptionsApply, ARightSkinChangeReloadsOnlyThatSkinAndRebuildsBothPopups) {
    uint64_t built = menusBuilt();
    COLORREF leftText = app->skins[Left].TextColor;
    HWND dialog = openOptions();
    HWND rightList = GetDlgItem(dialog, 1045);
    ASSERT_EQ(SendMessageW(rightList, LB_GETCOUNT, 0, 0), 4);  // 默认, blue, ocean, paper
    SendMessageW(rightList, LB_SETCURSEL, 1, 0);
    answer(dialog, IDM_OK);
    EXPECT_EQ(registryText(HKEY_CURRENT_USER, PomoKey, u"SkinName"), BlueSkin);
    EXPECT_EQ(app->skins[Right].TextColor, COLORREF(255 * 65536));
    EXPECT_EQ(app->skins[Left].TextColor, leftText);
    // Each bare menu is its root alone: one popup each.
    EXPECT_EQ(menusBuilt(), built + 2);
}

TEST_F(OptionsApply, ARefusedConfirmKeepsWhatItWroteWhenCancelled) {
    // The right hot key switched on without a key stops OK after the delay was written.
    HWND dialog = openOptions();
    SetDlgItemTextW(dialog, 1024, u"900");
    SendDlgItemMessageW(dialog, 1111, LB_SETCURSEL, 2, 0);
    check(dialog, 1021, true);
    answer(dialog, IDM_OK);
    ASSERT_TRUE(IsWindow(dialog));
    answer(dialog, IDM_CANCEL);
    EXPECT_EQ(app->keySettings->Delay, 900);
    EXPECT_EQ(app->keySettings->UsingLeftKey, 2);
    EXPECT_EQ(app->keySettings->Enabled[Right], 0u);
    EXPECT_NE(registryNumber(HKEY_CURRENT_USER, PomoKey, u"Delay"), 900u);
}

TEST_F(OptionsApply, StartAtPowerOnStartsQuietlyAndCapturesTheKeysLater) {
    HWND dialog = openOptions();
    check(dialog, 1040, true);
    check(dialog, 1021, true);
    SetDlgItemTextW(dialog, 1022, u"53");
    answer(dialog, IDM_OK);
    std::string shortcut = readFile(u"\\Windows\\StartUp\\pomo.lnk").value_or("");
    EXPECT_NE(shortcut.find("\"\\Program Files\\Pomodan\\pomo.exe\" -startup"), std::string::npos) << shortcut;
    reboot();
    size_t from = mark();
    EXPECT_TRUE(logHas("\"\\\\Program Files\\\\Pomodan\\\\pomo.exe\" \"-startup\"")) << logText();
    HWND startedEditor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(startedEditor, nullptr);
    EXPECT_FALSE(isVisible(startedEditor));
    wait(24000);
    EXPECT_FALSE(hasSince(from, "hotkey-register \"Dialog\" 0 4096 53")) << dumpSince(from);
    wait(2000);
    EXPECT_TRUE(hasSince(from, "hotkey-register \"Dialog\" 0 4096 53 ok")) << dumpSince(from);
}

}  // namespace

}  // namespace options_apply_test
