// The harness's message-sequence check on a real window of the phone: it records in order while
// the window keeps working, and a wrong expectation fails with a readable table.
#include <gtest/gtest.h>

#include "tests/support/DeviceFixture.h"
#include "tests/support/MessageRecorder.h"

namespace {

using testing_support::DeviceFixture;
using testing_support::ExpectedMessage;
using testing_support::MessageRecorder;

class Recorder : public DeviceFixture {};

TEST_F(Recorder, RecordsInOrderAndPassesMessagesOn) {
    ASSERT_TRUE(launch(u"tmail"));
    HWND window = findWindow(u"tmail");
    ASSERT_NE(window, nullptr);
    {
        MessageRecorder all(window);
        EXPECT_EQ(SendMessageW(window, WM_USER + 5, 7, 9), 0);
        SetWindowTextW(window, u"Inbox");
        idle();
        EXPECT_EQ(windowText(window), u"Inbox");  // the window's own procedure still ran
        EXPECT_TRUE(all.contains({{WM_USER + 5, 7, 9}, {WM_SETTEXT}}));
        EXPECT_FALSE(all.contains({{WM_SETTEXT}, {WM_USER + 5}}));  // order matters

        ::testing::AssertionResult wrong = all.matches({{WM_USER + 5, 8}});
        EXPECT_FALSE(wrong);
        std::string table = wrong.message();
        EXPECT_NE(table.find("! "), std::string::npos) << table;
        EXPECT_NE(table.find("WM_USER+5 0x8 *"), std::string::npos) << table;
        EXPECT_NE(table.find("WM_USER+5 0x7 0x9"), std::string::npos) << table;
        EXPECT_NE(table.find("WM_SETTEXT"), std::string::npos) << table;
    }
    // Gone, the recorder gave the window its procedure back; only filtered messages are kept.
    MessageRecorder closing(window, {WM_CLOSE, WM_DESTROY, WM_NCDESTROY});
    PostMessageW(window, WM_CLOSE, 0, 0);
    idle();
    EXPECT_TRUE(closing.matches({{WM_CLOSE, 0, 0}, {WM_DESTROY}, {WM_NCDESTROY}}));
    EXPECT_FALSE(IsWindow(window));
}

}  // namespace
