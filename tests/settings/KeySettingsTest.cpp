// The settings record and its key "\software\pomo": the first start on a new phone, the second
// start, the range and size rules of the stored values, and saving.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "app/AppCore.h"
#include "settings/KeySettings.h"
#include "platform/kernel/Device.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Shortcut.h"
#include "platform/text/Utf.h"
#include "tests/support/DeviceFixture.h"

namespace key_settings_test {

namespace {

using platform::RegistryValue;
using testing_support::DeviceFixture;

// The running program's settings record; none outside the resident process.
KeySettings* keySettings() {
    AppCore* app = runningApp();
    return app ? app->keySettings.get() : nullptr;
}

constexpr const char16_t* SettingsPath = u"software\\pomo";
constexpr const char16_t* StartMenuShortcut = u"\\Windows\\Start Menu\\Pomodan.lnk";
constexpr const char16_t* QuotedProgram = u"\"\\Program Files\\Pomodan\\pomo.exe\"";

// The number of values under the settings key, or nothing when the key does not exist.
std::optional<DWORD> settingsValueCount() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, SettingsPath, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
    DWORD values = 0xFFFF;
    LONG status = RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                                   nullptr, nullptr);
    RegCloseKey(key);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return values;
}

// Every stored field of a record, so that two records compare in one go with a readable message.
std::string describe(const KeySettings& s) {
    auto text = [](const OwnedString& t) { return platform::toUtf8(std::u16string(t.c_str())); };
    return "Enabled " + std::to_string(s.Enabled[Right]) + "," + std::to_string(s.Enabled[Left]) +
           " MultiRowsEnabled " + std::to_string(s.MultiRowsEnabled) + " Key " + std::to_string(s.Key[Right]) + "," +
           std::to_string(s.Key[Left]) + " Delay " + std::to_string(s.Delay) + " RowsNum " +
           std::to_string(s.RowsNum) + " AutoRegister " + std::to_string(s.AutoRegister) + " OwnerDrawEnabled " +
           std::to_string(s.OwnerDrawEnabled[Right]) + "," + std::to_string(s.OwnerDrawEnabled[Left]) +
           " UsingLeftKey " + std::to_string(s.UsingLeftKey) + " SkinName \"" + text(s.SkinName[Right]) + "\",\"" +
           text(s.SkinName[Left]) + "\"";
}

const char* defaultsWithOwnerDraw(int ownerDraw) {
    return ownerDraw ? "Enabled 0,0 MultiRowsEnabled 0 Key 0,0 Delay 500 RowsNum 10 AutoRegister 1 "
                       "OwnerDrawEnabled 1,1 UsingLeftKey 0 SkinName \"\",\"\""
                     : "Enabled 0,0 MultiRowsEnabled 0 Key 0,0 Delay 500 RowsNum 10 AutoRegister 1 "
                       "OwnerDrawEnabled 0,0 UsingLeftKey 0 SkinName \"\",\"\"";
}

class NewPhone : public DeviceFixture {};

TEST_F(NewPhone, FirstStartCreatesTheEmptyKeyAndTheStartMenuShortcut) {
    ASSERT_FALSE(device().registry().hasKey(HKEY_CURRENT_USER, SettingsPath));
    ASSERT_FALSE(fileExists(StartMenuShortcut));
    ASSERT_NE(start(u""), 0u);

    EXPECT_EQ(settingsValueCount(), std::optional<DWORD>(0));
    std::optional<std::string> bytes = readFile(StartMenuShortcut);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(platform::Shortcut::parse(*bytes), std::optional<std::u16string>(QuotedProgram)) << *bytes;

    ASSERT_NE(keySettings(), nullptr);
    EXPECT_EQ(describe(*keySettings()), defaultsWithOwnerDraw(1));
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(keySettings()->hotkeyWindow, editor);
}

TEST_F(NewPhone, SecondStartReadsTheEmptyKeyAndUsesTheMissingValueDefaults) {
    ASSERT_NE(start(u""), 0u);
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    PostMessageW(editor, WM_CLOSE, 0, 0);
    idle();
    ASSERT_FALSE(IsWindow(editor));
    EXPECT_EQ(keySettings(), nullptr) << "the record goes with the editor window";
    // The user removes the Start menu shortcut: a later start does not make it again.
    ASSERT_EQ(std::remove(hostPath(StartMenuShortcut).c_str()), 0);

    ASSERT_NE(start(u"-startup"), 0u);
    ASSERT_NE(keySettings(), nullptr);
    EXPECT_EQ(describe(*keySettings()), "Enabled 0,0 MultiRowsEnabled 0 Key 0,0 Delay 1000 RowsNum 10 AutoRegister 1 "
                                      "OwnerDrawEnabled 1,1 UsingLeftKey 0 SkinName \"\",\"\"");
    EXPECT_EQ(settingsValueCount(), std::optional<DWORD>(0)) << "loading writes nothing";
    EXPECT_FALSE(fileExists(StartMenuShortcut));
}

class OlderPhone : public DeviceFixture {
    void configure(platform::DeviceConfig& config) override { config.osMajor = 4; }
};

TEST_F(OlderPhone, OwnerDrawIsOffByDefaultBelowVersionFive) {
    ASSERT_NE(start(u""), 0u);
    ASSERT_NE(keySettings(), nullptr);
    EXPECT_EQ(describe(*keySettings()), defaultsWithOwnerDraw(0));

    // A key without the values gives the same default for the missing value.
    KeySettings loaded(nullptr);
    loaded.OwnerDrawEnabled[Right] = loaded.OwnerDrawEnabled[Left] = 7;
    ASSERT_EQ(loaded.loadSettings(), 1u);
    EXPECT_EQ(loaded.OwnerDrawEnabled[Right], 0u);
    EXPECT_EQ(loaded.OwnerDrawEnabled[Left], 0u);
}

class PhoneWithAStartMenuEntry : public DeviceFixture {
    void prepare() override { ASSERT_TRUE(writeFile(StartMenuShortcut, "5#\\x.exe")); }
};

TEST_F(PhoneWithAStartMenuEntry, FirstStartLeavesAnExistingShortcutAlone) {
    ASSERT_NE(start(u""), 0u);
    EXPECT_EQ(settingsValueCount(), std::optional<DWORD>(0));
    EXPECT_EQ(readFile(StartMenuShortcut), std::optional<std::string>("5#\\x.exe"));
}

class StoredSettings : public DeviceFixture {
protected:
    void store(const char16_t* name, RegistryValue value) {
        ASSERT_TRUE(device().registry().setValue(HKEY_CURRENT_USER, SettingsPath, name, std::move(value)));
    }
};

std::vector<uint8_t> bytesOf(std::u16string_view text) {
    std::vector<uint8_t> bytes;
    for (char16_t c : text) {
        bytes.push_back(uint8_t(c & 0xFF));
        bytes.push_back(uint8_t(c >> 8));
    }
    bytes.push_back(0);
    bytes.push_back(0);
    return bytes;
}

TEST_F(StoredSettings, NumbersFollowTheRangeAndSizeRules) {
    struct Case {
        const char16_t* name;
        RegistryValue stored;
        LONG KeySettings::*field;
        LONG expected;
    } cases[] = {
        {u"Delay", RegistryValue::dword(20), &KeySettings::Delay, 0},
        {u"Delay", RegistryValue::dword(0), &KeySettings::Delay, 0},
        {u"Delay", RegistryValue::dword(49), &KeySettings::Delay, 0},
        {u"Delay", RegistryValue::dword(50), &KeySettings::Delay, 50},
        {u"Delay", RegistryValue::dword(5000), &KeySettings::Delay, 5000},
        {u"Delay", RegistryValue::dword(5001), &KeySettings::Delay, 0},
        {u"Delay", RegistryValue::dword(DWORD(-100)), &KeySettings::Delay, 0},
        {u"RowsNum", RegistryValue::dword(1), &KeySettings::RowsNum, 10},
        {u"RowsNum", RegistryValue::dword(2), &KeySettings::RowsNum, 2},
        {u"RowsNum", RegistryValue::dword(20), &KeySettings::RowsNum, 20},
        {u"RowsNum", RegistryValue::dword(21), &KeySettings::RowsNum, 10},
        {u"RowsNum", RegistryValue::dword(DWORD(-5)), &KeySettings::RowsNum, 10},
        // The type is not looked at: four bytes of any type are a number.
        {u"RowsNum", RegistryValue::binary({7, 0, 0, 0}), &KeySettings::RowsNum, 7},
        // More than four bytes count as missing.
        {u"RowsNum", RegistryValue::text(u"12"), &KeySettings::RowsNum, 10},
        {u"Delay", RegistryValue::text(u"700"), &KeySettings::Delay, 1000},
        {u"Delay", RegistryValue::binary({0x20, 3, 0, 0, 0}), &KeySettings::Delay, 1000},
        // One character and its terminator are exactly four bytes.
        {u"Key", RegistryValue::text(u"A"), nullptr, u'A'},
        {u"Key", RegistryValue::text(u"AB"), nullptr, 0},
        {u"UsingLeftKey", RegistryValue::dword(7), &KeySettings::UsingLeftKey, 7},
        {u"UsingLeftKey", RegistryValue::dword(DWORD(-1)), &KeySettings::UsingLeftKey, -1},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(platform::toUtf8(c.name) + " case expecting " + std::to_string(c.expected));
        RegDeleteKeyW(HKEY_CURRENT_USER, SettingsPath);
        store(c.name, c.stored);
        KeySettings loaded(nullptr);
        ASSERT_EQ(loaded.loadSettings(), 1u);
        LONG value = c.field ? loaded.*c.field : loaded.Key[Right];
        EXPECT_EQ(value, c.expected);
    }
}

TEST_F(StoredSettings, SkinNamesMustFitIntoTheTextBuffer) {
    struct Case {
        size_t length;
        bool kept;
    } cases[] = {{0, true}, {30, true}, {259, true}, {260, false}, {300, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("a skin name of " + std::to_string(c.length) + " characters");
        std::u16string name = u"\\Program Files\\Pomodan\\skins\\";
        name.resize(c.length, u'k');
        store(u"SkinName", RegistryValue::text(name));
        store(u"SkinName2", RegistryValue::text(u"\\left.cfg"));
        KeySettings loaded(nullptr);
        ASSERT_EQ(loaded.loadSettings(), 1u);
        EXPECT_EQ(std::u16string(loaded.SkinName[Right].c_str()), c.kept ? name : u"");
        EXPECT_EQ(std::u16string(loaded.SkinName[Left].c_str()), u"\\left.cfg") << "the other values are still read";
    }
    // A text stored without its terminator still reads as that text.
    store(u"SkinName", RegistryValue::binary({'a', 0, 'b', 0}, REG_SZ));
    KeySettings loaded(nullptr);
    ASSERT_EQ(loaded.loadSettings(), 1u);
    EXPECT_EQ(std::u16string(loaded.SkinName[Right].c_str()), u"ab");
}

TEST_F(StoredSettings, SaveWritesEveryFieldWithItsTypeAndSizeAndLoadGivesThemBack) {
    KeySettings saved(nullptr);
    saved.Enabled[Right] = 1;
    saved.Enabled[Left] = 3;
    saved.MultiRowsEnabled = 1;
    saved.Key[Right] = 0x72;
    saved.Key[Left] = 0x75;
    saved.Delay = 1234;
    saved.RowsNum = 7;
    saved.AutoRegister = 0;
    saved.OwnerDrawEnabled[Right] = 0;
    saved.OwnerDrawEnabled[Left] = 1;
    saved.UsingLeftKey = 2;
    saved.SkinName[Right].assign(u"\\Program Files\\Pomodan\\skins\\蓝色.cfg");
    saved.SkinName[Left].assign(u"\\Program Files\\Pomodan\\skins\\b.cfg");
    ASSERT_EQ(saved.saveSettings(), 1u);

    const struct {
        const char16_t* name;
        DWORD number;
    } numbers[] = {{u"UsingLeftKey", 2}, {u"Enabled", 1},      {u"Enabled2", 3}, {u"OwnerDrawEnabled", 0},
                   {u"OwnerDrawEnabled2", 1}, {u"Key", 0x72}, {u"Key2", 0x75},  {u"Delay", 1234},
                   {u"RowsNum", 7},     {u"AutoRegister", 0}, {u"MultiRowsEnabled", 1}};
    for (const auto& n : numbers) {
        std::optional<RegistryValue> value = device().registry().value(HKEY_CURRENT_USER, SettingsPath, n.name);
        ASSERT_TRUE(value) << platform::toUtf8(n.name);
        EXPECT_EQ(value->type, DWORD(REG_DWORD)) << platform::toUtf8(n.name);
        EXPECT_EQ(value->asDword(), std::optional<DWORD>(n.number)) << platform::toUtf8(n.name);
    }
    for (int key : {Right, Left}) {
        const char16_t* name = key == Right ? u"SkinName" : u"SkinName2";
        std::optional<RegistryValue> value = device().registry().value(HKEY_CURRENT_USER, SettingsPath, name);
        ASSERT_TRUE(value);
        EXPECT_EQ(value->type, DWORD(REG_SZ));
        EXPECT_EQ(value->data, bytesOf(saved.SkinName[key].c_str())) << "the text and its terminator";
    }
    EXPECT_EQ(settingsValueCount(), std::optional<DWORD>(13));

    KeySettings loaded(nullptr);
    ASSERT_EQ(loaded.loadSettings(), 1u);
    EXPECT_EQ(describe(loaded), describe(saved));

    // Empty skin names are written as the terminator alone.
    KeySettings plain(nullptr);
    ASSERT_EQ(plain.saveSettings(), 1u);
    std::optional<RegistryValue> empty = device().registry().value(HKEY_CURRENT_USER, SettingsPath, u"SkinName2");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->data, std::vector<uint8_t>({0, 0}));
}

}  // namespace

}  // namespace key_settings_test
