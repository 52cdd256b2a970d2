// The soft-key binding in the shell's registry values: what a start with AutoRegister set binds,
// the backups of what the phone had, removal, and the 520-byte reads.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/SoftKeyBinding.h"
#include "platform/kernel/Device.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shortcut.h"
#include "platform/text/Utf.h"
#include "tests/support/DeviceFixture.h"

namespace soft_key_binding_test {

namespace {

using platform::RegistryValue;
using testing_support::DeviceFixture;

constexpr const char16_t* RightKey = u"Software\\Microsoft\\home\\keys\\113";
constexpr const char16_t* LeftKey = u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart";
constexpr const char16_t* SettingsPath = u"software\\pomo";
constexpr const char16_t* BindingShortcut = u"\\Program Files\\Pomodan\\pomo.lnk";
constexpr const char16_t* RightCommand = u"\"\\Program Files\\Pomodan\\pomo.exe\" -showmenu";
constexpr const char16_t* LeftCommand = u"\"\\Program Files\\Pomodan\\pomo.exe\" -showmenul";
constexpr const char16_t* ShellCommand = u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart";

// The phone's own soft-key values before the program ever ran.
constexpr const char16_t* PhoneCaption = u"联系人";
constexpr const char16_t* PhoneOpen = u"\\Windows\\Start Menu\\Contacts.lnk";

class Binding : public DeviceFixture {
protected:
    void setText(HKEY root, const char16_t* path, const char16_t* name, std::u16string_view text) {
        ASSERT_TRUE(device().registry().setValue(root, path, name, RegistryValue::text(text)));
    }
    void setNumber(const char16_t* name, DWORD number) {
        ASSERT_TRUE(device().registry().setValue(HKEY_CURRENT_USER, SettingsPath, name, RegistryValue::dword(number)));
    }
    std::optional<std::u16string> right(const char16_t* name) { return registryText(HKEY_CURRENT_USER, RightKey, name); }
    std::optional<std::u16string> left(const char16_t* name) { return registryText(HKEY_LOCAL_MACHINE, LeftKey, name); }

    void givePhoneValues() {
        setText(HKEY_CURRENT_USER, RightKey, u"", PhoneCaption);
        setText(HKEY_CURRENT_USER, RightKey, u"Open", PhoneOpen);
        setText(HKEY_LOCAL_MACHINE, LeftKey, u"1", ShellCommand);
    }
    // Ends the resident program through its editor window.
    void closeProgram() {
        HWND editor = findWindow(u"Dialog", u"Pomodan");
        ASSERT_NE(editor, nullptr);
        PostMessageW(editor, WM_CLOSE, 0, 0);
        idle();
        ASSERT_FALSE(IsWindow(editor));
    }
    std::optional<std::u16string> shortcutCommand(const char16_t* path) {
        std::optional<std::string> bytes = readFile(path);
        if (!bytes) return std::nullopt;
        return platform::Shortcut::parse(*bytes);
    }
};

const std::optional<std::u16string> none;
std::optional<std::u16string> some(const char16_t* text) { return std::u16string(text); }

TEST_F(Binding, FirstStartBindsTheRightSoftKeyAndBacksUpThePhonesValues) {
    givePhoneValues();
    ASSERT_NE(start(u"-startup"), 0u);

    EXPECT_EQ(right(u""), some(u"Pomodan"));
    EXPECT_EQ(right(u"Open"), some(BindingShortcut));
    EXPECT_EQ(right(u"DefaultBak"), some(PhoneCaption));
    EXPECT_EQ(right(u"OpenBak"), some(PhoneOpen));
    EXPECT_EQ(shortcutCommand(BindingShortcut), some(RightCommand));
    // The left soft key stays the shell's.
    EXPECT_EQ(left(u"1"), some(ShellCommand));
    EXPECT_EQ(left(u"DefaultBak"), none);
    // Values are texts written with their terminator.
    std::optional<RegistryValue> open = device().registry().value(HKEY_CURRENT_USER, RightKey, u"Open");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->type, DWORD(REG_SZ));
    EXPECT_EQ(open->data.size(), (std::u16string_view(BindingShortcut).size() + 1) * 2);
}

TEST_F(Binding, LaterInstallsKeepTheFirstBackupsAndRecreateTheShortcut) {
    givePhoneValues();
    ASSERT_NE(start(u"-startup"), 0u);
    closeProgram();
    // Another program takes the key over meanwhile, and the shortcut is damaged.
    setText(HKEY_CURRENT_USER, RightKey, u"", u"Other");
    setText(HKEY_CURRENT_USER, RightKey, u"Open", u"\\other.lnk");
    ASSERT_TRUE(writeFile(BindingShortcut, "junk"));

    ASSERT_NE(start(u"-startup"), 0u);
    EXPECT_EQ(right(u""), some(u"Pomodan"));
    EXPECT_EQ(right(u"Open"), some(BindingShortcut));
    EXPECT_EQ(right(u"DefaultBak"), some(PhoneCaption));
    EXPECT_EQ(right(u"OpenBak"), some(PhoneOpen));
    EXPECT_EQ(shortcutCommand(BindingShortcut), some(RightCommand));
}

TEST_F(Binding, ValuesThatAlreadyMatchAreNotBackedUpAndComparisonsRespectCase) {
    setText(HKEY_CURRENT_USER, RightKey, u"", u"Pomodan");
    // Differs from the shortcut path in letter case only: a different text.
    setText(HKEY_CURRENT_USER, RightKey, u"Open", u"\\Program Files\\Pomodan\\POMO.lnk");
    ASSERT_NE(start(u"-startup"), 0u);
    EXPECT_EQ(right(u"DefaultBak"), none);
    EXPECT_EQ(right(u"OpenBak"), some(u"\\Program Files\\Pomodan\\POMO.lnk"));
}

TEST_F(Binding, UninstallPutsTheBackupsBackAndDeletesThem) {
    givePhoneValues();
    setNumber(u"UsingLeftKey", 2);
    ASSERT_NE(start(u"-startup"), 0u);
    ASSERT_EQ(left(u"1"), some(LeftCommand));
    ASSERT_EQ(left(u"DefaultBak"), some(ShellCommand));
    ASSERT_EQ(right(u"DefaultBak"), some(PhoneCaption));

    uninstallBinding(2);
    EXPECT_EQ(right(u""), some(PhoneCaption));
    EXPECT_EQ(right(u"Open"), some(PhoneOpen));
    EXPECT_EQ(right(u"DefaultBak"), none);
    EXPECT_EQ(right(u"OpenBak"), none);
    EXPECT_EQ(left(u"1"), some(ShellCommand));
    EXPECT_EQ(left(u"DefaultBak"), none);
    EXPECT_TRUE(fileExists(BindingShortcut)) << "the shortcut stays";
}

TEST_F(Binding, UninstallWithoutBackupsDeletesTheRightValuesAndGivesTheLeftKeyBackToTheShell) {
    ASSERT_NE(start(u"-startup"), 0u);  // a new phone: nothing to back up
    ASSERT_EQ(right(u""), some(u"Pomodan"));
    ASSERT_EQ(right(u"DefaultBak"), none);
    setText(HKEY_LOCAL_MACHINE, LeftKey, u"1", LeftCommand);

    uninstallBinding(2);
    EXPECT_EQ(right(u""), none);
    EXPECT_EQ(right(u"Open"), none);
    EXPECT_EQ(left(u"1"), some(ShellCommand));
}

TEST_F(Binding, UsingLeftKeyChoosesTheSoftKeys) {
    struct Case {
        DWORD usingLeftKey;
        bool rightBound;
        bool leftBound;
    } cases[] = {{0, true, false}, {1, false, true}, {2, true, true}, {3, false, false}, {DWORD(-1), false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("UsingLeftKey " + std::to_string(LONG(c.usingLeftKey)));
        RegDeleteKeyW(HKEY_CURRENT_USER, RightKey);
        RegDeleteKeyW(HKEY_LOCAL_MACHINE, LeftKey);
        givePhoneValues();
        setNumber(u"UsingLeftKey", c.usingLeftKey);
        ASSERT_NE(start(u"-startup"), 0u);
        EXPECT_EQ(right(u""), some(c.rightBound ? u"Pomodan" : PhoneCaption));
        EXPECT_EQ(right(u"OpenBak"), c.rightBound ? some(PhoneOpen) : none);
        EXPECT_EQ(left(u"1"), some(c.leftBound ? LeftCommand : ShellCommand));
        EXPECT_EQ(left(u"DefaultBak"), c.leftBound ? some(ShellCommand) : none);
        closeProgram();
    }
}

TEST_F(Binding, NothingIsBoundWhenAutoRegisterIsOff) {
    givePhoneValues();
    setNumber(u"AutoRegister", 0);
    setNumber(u"UsingLeftKey", 2);
    ASSERT_NE(start(u"-startup"), 0u);
    EXPECT_EQ(right(u""), some(PhoneCaption));
    EXPECT_EQ(right(u"Open"), some(PhoneOpen));
    EXPECT_EQ(left(u"1"), some(ShellCommand));
    EXPECT_FALSE(fileExists(BindingShortcut));
}

TEST_F(Binding, TextsOfTwoHundredSixtyCharactersAreUnreadable) {
    std::u16string fits(259, u'x');
    std::u16string tooLong(260, u'y');
    setText(HKEY_CURRENT_USER, RightKey, u"", tooLong);
    setText(HKEY_CURRENT_USER, RightKey, u"Open", fits);
    ASSERT_NE(start(u"-startup"), 0u);
    EXPECT_EQ(right(u"DefaultBak"), none) << "no backup of an unreadable value";
    EXPECT_EQ(right(u"OpenBak"), std::optional<std::u16string>(fits));
    EXPECT_EQ(right(u""), some(u"Pomodan"));

    // On removal a backup that cannot be read counts as missing.
    setText(HKEY_CURRENT_USER, RightKey, u"DefaultBak", tooLong);
    uninstallBinding(0);
    EXPECT_EQ(right(u""), none);
    EXPECT_EQ(right(u"DefaultBak"), std::optional<std::u16string>(tooLong)) << "left alone";
    EXPECT_EQ(right(u"Open"), std::optional<std::u16string>(fits));
    EXPECT_EQ(right(u"OpenBak"), none);
}

}  // namespace

}  // namespace soft_key_binding_test
