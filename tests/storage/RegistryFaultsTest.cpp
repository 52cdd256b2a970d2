// The registry and the binding's shortcut in the running editor when the storage fails: an
// options OK saves the registry once; a failed save is told once per run of failures, tried
// again at the next OK, and what stays unsaved is named at shutdown; pomo.lnk is replaced only
// when it changes, and a failure to make it is told.
#include <cstring>
#include <filesystem>
#include <iostream>

#include "platform/registry/Registry.h"
#include "tests/storage/StorageFixture.h"

namespace registry_faults_test {

using namespace storage_testing;
using Effect = FileFaults::Effect;

namespace {

constexpr const char16_t* PomoKey = u"software\\pomo";
constexpr const char16_t* Shortcut = u"\\Program Files\\Pomodan\\pomo.lnk";
constexpr int DelayEdit = 1024;
constexpr int KeyChoiceList = 1111;
const std::string RegistryNotSaved = "无法保存注册表（设置和软键）：";

class RegistryFaults : public StorageTest {
protected:
    // 选项, the delay set, OK: the texts of the boxes shown on the way.
    std::vector<std::string> confirmDelay(int delay) {
        size_t from = mark();
        PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_OPTIONS, 0), 0);
        idle();
        HWND dialog = findWindow(u"Dialog", u"选项");
        EXPECT_NE(dialog, nullptr);
        if (!dialog) return {};
        std::u16string text;
        for (char c : std::to_string(delay)) text += char16_t(c);
        SetDlgItemTextW(dialog, DelayEdit, text.c_str());
        // Both keys from now on: the binding is taken off and made again with the settings.
        SendDlgItemMessageW(dialog, KeyChoiceList, LB_SETCURSEL, delay % 2 ? 2 : 0, 0);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDM_OK, 0), 0);
        idle();
        EXPECT_FALSE(IsWindow(dialog));
        return answerBoxes(from);
    }
    // The delay registry.reg holds now, read as the next boot would.
    std::optional<DWORD> delayOnDisk() {
        platform::Registry file;
        std::string error;
        if (!file.open(folder() + "/registry.reg", &error)) return std::nullopt;
        auto value = file.value(HKEY_CURRENT_USER, PomoKey, u"Delay");
        return value ? std::optional<DWORD>(value->asDword()) : std::nullopt;
    }
    static bool tells(const std::vector<std::string>& told, const std::string& start) {
        return told.size() == 1 && told.front().rfind(start, 0) == 0;
    }
};

}  // namespace

// One OK changes a dozen settings and, with the soft keys switched, takes the binding off and
// makes it again: the registry file is replaced once for all of it.
TEST_F(RegistryFaults, AnOptionsOkReplacesTheRegistryOnce) {
    EXPECT_TRUE(startEditor().empty());
    faults().arm(fault(FileStep::Open, 0, Effect::Fail, EIO, false, "registry.reg"));
    EXPECT_TRUE(confirmDelay(901).empty());
    EXPECT_EQ(faults().seen(FileStep::Rename), 1u) << "replacements of registry.reg for one OK";
    EXPECT_EQ(delayOnDisk(), 901u);
    faults().arm(fault(FileStep::Open, 0, Effect::Fail, EIO, false, "registry.reg"));
    EXPECT_TRUE(confirmDelay(800).empty());
    EXPECT_EQ(faults().seen(FileStep::Rename), 1u);
    EXPECT_EQ(delayOnDisk(), 800u);
}

// Each step of the save that follows an OK fails with each error: the box says so once, the file
// keeps the settings before, the next OK saves both; failing on, the box is not shown again, and
// what is still unsaved at shutdown is named there.
TEST_F(RegistryFaults, EveryFailedSaveIsToldOnceAndSavedAtTheNextChange) {
    EXPECT_TRUE(startEditor().empty());
    faults().arm(fault(FileStep::Open, 0, Effect::Fail, EIO, false, "registry.reg"));
    confirmDelay(700);
    const FileStep steps[] = {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Rename};
    std::vector<std::pair<FileStep, unsigned>> points;
    for (FileStep step : steps)
        for (unsigned n = 1; n <= faults().seen(step); ++n) points.push_back({step, n});
    faults().disarm();
    size_t tried = 0, lost = 0, unreported = 0;
    for (int hostError : {ENOENT, EIO, ENOSPC, EMFILE}) {
        for (auto [step, nth] : points) {
            SCOPED_TRACE(std::string(std::strerror(hostError)) + " at " + std::to_string(int(step)) + " " +
                         std::to_string(nth));
            ++tried;
            restart();
            EXPECT_TRUE(startEditor().empty());
            confirmDelay(600);
            faults().arm(fault(step, nth, Effect::Fail, hostError, false, "registry.reg"));
            std::vector<std::string> told = confirmDelay(501);
            bool said = tells(told, RegistryNotSaved);
            EXPECT_TRUE(said) << (told.empty() ? "no box" : told.front());
            std::optional<DWORD> kept = delayOnDisk();
            EXPECT_TRUE(kept == 600u || kept == 501u) << "the file is whole, old or new";
            // A sync of the folder that fails comes after the rename: the new file is there.
            faults().disarm();
            EXPECT_TRUE(confirmDelay(502).empty()) << "the next save works and says nothing";
            bool whole = delayOnDisk() == 502u;
            EXPECT_TRUE(whole);
            lost += !whole || !(kept == 600u || kept == 501u), unreported += !said;
        }
    }
    // A run of failures: told at its first, not again; at shutdown the unsaved registry is named.
    restart();
    EXPECT_TRUE(startEditor().empty());
    faults().arm(fault(FileStep::Write, 1, Effect::Fail, ENOSPC, true, "registry.reg"));
    EXPECT_TRUE(tells(confirmDelay(503), RegistryNotSaved + "存储空间已满"));
    EXPECT_TRUE(confirmDelay(504).empty()) << "the same run of failures";
    device().shutdown();
    const std::vector<std::string>& unsaved = device().unsavedAtShutdown();
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_NE(unsaved.front().find("registry.reg"), std::string::npos) << unsaved.front();
    EXPECT_NE(unsaved.front().find(std::strerror(ENOSPC)), std::string::npos) << unsaved.front();
    faults().disarm();
    std::cout << "[ NOTE     ] registry save: " << tried << " faults tried, " << lost << " lost, " << unreported
              << " unreported" << std::endl;
    EXPECT_EQ(lost, 0u);
    EXPECT_EQ(unreported, 0u);
    EXPECT_GE(tried, 16u) << "open, write, sync, rename with four errors";
}

// The binding's shortcut is written only when it would change: a start with it in place neither
// deletes nor replaces it, so no moment leaves the soft key pointing at nothing.
TEST_F(RegistryFaults, TheBindingShortcutIsReplacedOnlyWhenItChanges) {
    EXPECT_TRUE(startEditor().empty());
    ASSERT_TRUE(fileExists(Shortcut));
    const std::optional<std::string> made = readFile(Shortcut);
    restart();
    faults().arm(fault(FileStep::Open, 0, Effect::Fail, EIO, false, "pomo.lnk"));
    EXPECT_TRUE(startEditor().empty());
    EXPECT_EQ(faults().seen(FileStep::Rename), 0u);
    EXPECT_EQ(faults().seen(FileStep::Delete), 0u);
    EXPECT_EQ(readFile(Shortcut), made);
    // One that says something else is replaced whole, never deleted first.
    ASSERT_TRUE(writeFile(Shortcut, "9#\\elsewhere"));
    restart();
    faults().arm(fault(FileStep::Open, 0, Effect::Fail, EIO, false, "pomo.lnk"));
    EXPECT_TRUE(startEditor().empty());
    EXPECT_EQ(faults().seen(FileStep::Rename), 1u);
    EXPECT_EQ(faults().seen(FileStep::Delete), 0u);
    EXPECT_EQ(readFile(Shortcut), made);
}

// A shortcut that cannot be made is said once (the installer runs at every start and after every
// OK), and named at shutdown while it stays unmade.
TEST_F(RegistryFaults, ABindingShortcutThatCannotBeMadeIsTold) {
    ASSERT_TRUE(DeleteFileW(Shortcut) || !fileExists(Shortcut));
    restart();
    std::filesystem::remove(host(Shortcut));
    faults().arm(fault(FileStep::Write, 1, Effect::Fail, ENOSPC, true, "pomo.lnk"));
    EXPECT_EQ(startEditor(), std::vector<std::string>{"无法保存快捷方式pomo.lnk：存储空间已满"});
    EXPECT_TRUE(confirmDelay(900).empty()) << "the same run of failures";
    device().shutdown();
    const std::vector<std::string>& unsaved = device().unsavedAtShutdown();
    ASSERT_EQ(unsaved.size(), 1u);
    EXPECT_NE(unsaved.front().find("pomo.lnk"), std::string::npos) << unsaved.front();
    faults().disarm();
}

// The very first start's shortcut in the Start menu, when it cannot be made, is said too.
TEST_F(RegistryFaults, AStartMenuShortcutThatCannotBeMadeIsTold) {
    faults().arm(fault(FileStep::Write, 1, Effect::Fail, ENOSPC, true, "Pomodan.lnk"));
    EXPECT_EQ(startEditor(), std::vector<std::string>{"无法保存快捷方式Pomodan.lnk：存储空间已满"});
    EXPECT_FALSE(fileExists(u"\\Windows\\Start Menu\\Pomodan.lnk"));
    faults().disarm();
}

// The Startup folder's shortcut, ticked in the options: replaced whole (never deleted first), and
// a failure to make it is said while the options still apply.
TEST_F(RegistryFaults, TheStartupShortcutIsReplacedWholeAndAFailureSaid) {
    EXPECT_TRUE(startEditor().empty());
    auto confirmStartup = [&](bool on, int delay) {
        size_t from = mark();
        PostMessageW(editor, WM_COMMAND, MAKEWPARAM(IDM_OPTIONS, 0), 0);
        idle();
        HWND dialog = findWindow(u"Dialog", u"选项");
        EXPECT_NE(dialog, nullptr);
        SendDlgItemMessageW(dialog, 1040, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
        std::u16string text;
        for (char c : std::to_string(delay)) text += char16_t(c);
        SetDlgItemTextW(dialog, DelayEdit, text.c_str());
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDM_OK, 0), 0);
        idle();
        return answerBoxes(from);
    };
    constexpr const char16_t* Startup = u"\\Windows\\StartUp\\pomo.lnk";
    EXPECT_TRUE(confirmStartup(true, 900).empty());
    ASSERT_TRUE(fileExists(Startup));
    faults().arm(fault(FileStep::Open, 0, Effect::Fail, EIO, false, "StartUp"));
    EXPECT_TRUE(confirmStartup(true, 901).empty());
    EXPECT_EQ(faults().seen(FileStep::Delete), 0u) << "never deleted first";
    faults().arm(fault(FileStep::Write, 1, Effect::Fail, ENOSPC, true, "StartUp"));
    EXPECT_EQ(confirmStartup(true, 902), std::vector<std::string>{"无法保存快捷方式pomo.lnk：存储空间已满"});
    EXPECT_EQ(registryNumber(HKEY_CURRENT_USER, PomoKey, u"Delay"), 902u) << "the options still apply";
    faults().disarm();
    EXPECT_TRUE(confirmStartup(false, 903).empty());
    EXPECT_FALSE(fileExists(Startup));
}

}  // namespace registry_faults_test
