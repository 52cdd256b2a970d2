// The home screen's soft keys follow the shell's registry values at every press and repaint:
// bound to the program they start it, unbound they open the phone's own programs.
#include <gtest/gtest.h>

#include <string>

#include "platform/kernel/Device.h"
#include "platform/registry/Registry.h"
#include "platform/text/Utf.h"
#include "platform/windows/WindowManager.h"
#include "shell/HomeScreen.h"
#include "shell/HomeSoftKeys.h"
#include "tests/support/DeviceFixture.h"

namespace home_screen_soft_keys_test {

namespace {

using platform::RegistryValue;
using shell::HomeScreen;
using shell::HomeSoftKeys;
using testing_support::DeviceFixture;

constexpr const char16_t* RightKey = u"Software\\Microsoft\\home\\keys\\113";
constexpr const char16_t* LeftKey = u"SOFTWARE\\Microsoft\\Shell\\Rai\\:MSStart";

class HomeSoftKeysTest : public DeviceFixture {
protected:
    HWND home() { return findWindow(u"DesktopExplorerWindow"); }
    void repaint() {
        InvalidateRect(home(), nullptr, FALSE);
        idle();
    }
    std::string caption(UINT key) { return platform::toUtf8(HomeScreen::shownCaption(home(), key)); }
    // The lines of an event that hold a fragment.
    std::vector<std::string> eventsWith(std::string_view event, std::string_view fragment) {
        std::vector<std::string> found;
        for (const std::string& line : eventsNamed(event))
            if (line.find(fragment) != std::string::npos) found.push_back(line);
        return found;
    }
};

TEST_F(HomeSoftKeysTest, TheBoundRightSoftKeyStartsTheProgramWhichForwardsToTheResidentOne) {
    ASSERT_EQ(caption(VK_TSOFT2), "Contacts") << "the phone's own caption before the program runs";
    DWORD resident = start(u"-startup");
    ASSERT_NE(resident, 0u);
    HWND editor = findWindow(u"Dialog", u"Pomodan");
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(device().windows().foreground(), home());
    repaint();
    EXPECT_EQ(caption(VK_TSOFT2), "Pomodan");

    ASSERT_EQ(eventsWith("process-start", "pomo.exe").size(), 1u) << logText();
    size_t hides = eventsWith("show", "\"Pomodan\" 0").size();
    press(VK_TSOFT2);
    EXPECT_EQ(eventsWith("launch", "Pomodan\\\\pomo.lnk\" \"\" \"\" ok").size(), 1u) << logText();
    std::vector<std::string> starts = eventsWith("process-start", "pomo.exe");
    ASSERT_EQ(starts.size(), 2u) << logText();
    EXPECT_NE(starts[1].find("-showmenu"), std::string::npos) << starts[1];
    // The new process handed its request on and ended; the resident one is still there.
    std::vector<std::string> exits = eventsNamed("process-exit");
    ASSERT_EQ(exits.size(), 1u) << logText();
    EXPECT_EQ(exits[0].find(" " + std::to_string(resident) + " "), std::string::npos) << exits[0];
    // The resident editor window took the RightMenu request: it hid itself for the popup.
    EXPECT_TRUE(IsWindow(editor));
    EXPECT_FALSE(isVisible(editor));
    EXPECT_EQ(eventsWith("show", "\"Pomodan\" 0").size(), hides + 1) << logText();
}

TEST_F(HomeSoftKeysTest, UnboundKeysOpenTheStartMenuAndTheContacts) {
    press(VK_TSOFT1);
    EXPECT_EQ(eventsWith("launch", "appman.exe").size(), 1u) << logText();
    EXPECT_TRUE(logHas("\"-s BootApps :MSStart tpcutil.dll AMStart\"")) << logText();
    HWND startMenu = findWindow(u"MSStart");
    ASSERT_NE(startMenu, nullptr);
    PostMessageW(startMenu, WM_CLOSE, 0, 0);
    idle();
    ASSERT_EQ(device().windows().foreground(), home());

    press(VK_TSOFT2);
    EXPECT_EQ(eventsWith("launch", "contacts.exe").size(), 1u) << logText();
}

TEST_F(HomeSoftKeysTest, TheKeysReadTheRegistryAtEveryPress) {
    device().registry().setValue(HKEY_CURRENT_USER, RightKey, u"", RegistryValue::text(u"消息"));
    device().registry().setValue(HKEY_CURRENT_USER, RightKey, u"Open", RegistryValue::text(u"\\Windows\\tmail.exe"));
    device().registry().setValue(HKEY_LOCAL_MACHINE, LeftKey, u"1",
                                 RegistryValue::text(u"\"\\Program Files\\Pomodan\\pomo.exe\" -showmenul"));
    repaint();
    EXPECT_EQ(caption(VK_TSOFT2), "消息");

    press(VK_TSOFT2);
    EXPECT_EQ(eventsWith("launch", "tmail.exe").size(), 1u) << logText();
    HWND messaging = findWindow(u"tmail");
    ASSERT_NE(messaging, nullptr);
    PostMessageW(messaging, WM_CLOSE, 0, 0);
    idle();

    press(VK_TSOFT1);
    std::vector<std::string> starts = eventsWith("process-start", "pomo.exe");
    ASSERT_EQ(starts.size(), 1u) << logText();
    EXPECT_NE(starts[0].find("-showmenul"), std::string::npos) << starts[0];
}

TEST(HomeSoftKeyCommand, SplitsAProgramFromItsArguments) {
    struct Case {
        std::u16string line, program, arguments;
    } cases[] = {
        {u"\"\\Program Files\\Pomodan\\pomo.exe\" -showmenul", u"\\Program Files\\Pomodan\\pomo.exe", u"-showmenul"},
        {u"appman.exe -s BootApps :MSStart tpcutil.dll AMStart", u"appman.exe",
         u"-s BootApps :MSStart tpcutil.dll AMStart"},
        {u"\\Windows\\contacts.exe", u"\\Windows\\contacts.exe", u""},
        {u"  a.exe   b  c", u"a.exe", u"b  c"},
        {u"\"\\a b.exe\"", u"\\a b.exe", u""},
        {u"\"\\open quote -x", u"\\open quote -x", u""},
        {u"", u"", u""},
        {u"   ", u"", u""},
    };
    for (const Case& c : cases) {
        HomeSoftKeys::Command command = HomeSoftKeys::split(c.line);
        EXPECT_EQ(command.program, c.program) << platform::toUtf8(c.line);
        EXPECT_EQ(command.arguments, c.arguments) << platform::toUtf8(c.line);
    }
}

}  // namespace

}  // namespace home_screen_soft_keys_test
