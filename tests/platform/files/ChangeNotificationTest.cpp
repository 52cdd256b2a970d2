// Change notifications on device folders: a change by the phone or by the host (a program writing
// into the device folder) signals the handle until FindNextChangeNotification; a subtree watch sees
// folders below, made later ones included; the filter leaves out what it does not name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/windows.h"
#include "tests/support/ProgramDevice.h"

namespace change_notification_test {

namespace {

using testing_support::ProgramDevice;

constexpr DWORD Names = FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_DIR_NAME;
constexpr DWORD Writes = FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE;

class ChangeNotification : public ::testing::Test {
protected:
    ProgramDevice phone{ProgramDevice::Options{}};

    void hostWrite(const std::string& devicePathUnderRoot, const std::string& bytes) {
        std::ofstream(phone.folder() + "/files/" + devicePathUnderRoot, std::ios::binary) << bytes;
    }
    static bool signalled(HANDLE handle) { return WaitForSingleObject(handle, 0) == WAIT_OBJECT_0; }
};

TEST_F(ChangeNotification, AChangeSignalsUntilTheNextCall) {
    ASSERT_TRUE(phone.booted()) << phone.error();
    phone.run([&](HINSTANCE) {
        EXPECT_TRUE(CreateDirectoryW(u"\\Watched", nullptr));
        HANDLE watch = FindFirstChangeNotificationW(u"\\watched", FALSE, Names | Writes);
        EXPECT_NE(watch, INVALID_HANDLE_VALUE);
        EXPECT_FALSE(signalled(watch));
        // The phone's own write.
        EXPECT_TRUE(ReplaceFileContentsW(u"\\Watched\\a.txt", "a", 1));
        EXPECT_TRUE(signalled(watch));
        EXPECT_TRUE(signalled(watch)) << "it stays signalled";
        EXPECT_TRUE(FindNextChangeNotification(watch));
        EXPECT_FALSE(signalled(watch));
        // A program of the host writing into the device folder: rewritten in place, then new.
        hostWrite("Watched/a.txt", "bb");
        EXPECT_TRUE(signalled(watch));
        EXPECT_TRUE(FindNextChangeNotification(watch));
        hostWrite("Watched/b.txt", "b");
        EXPECT_TRUE(signalled(watch));
        EXPECT_TRUE(FindCloseChangeNotification(watch));
        EXPECT_EQ(WaitForSingleObject(watch, 0), WAIT_FAILED);
        return 0;
    });
}

TEST_F(ChangeNotification, ASubtreeAndAFilter) {
    ASSERT_TRUE(phone.booted()) << phone.error();
    phone.run([&](HINSTANCE) {
        EXPECT_TRUE(CreateDirectoryW(u"\\Top", nullptr));
        EXPECT_TRUE(CreateDirectoryW(u"\\Top\\Below", nullptr));
        HANDLE subtree = FindFirstChangeNotificationW(u"\\Top", TRUE, Names | Writes);
        HANDLE flat = FindFirstChangeNotificationW(u"\\Top", FALSE, Names | Writes);
        HANDLE namesOnly = FindFirstChangeNotificationW(u"\\Top", FALSE, Names);
        hostWrite("Top/Below/x.txt", "x");
        EXPECT_TRUE(signalled(subtree));
        EXPECT_FALSE(signalled(flat)) << "a flat watch sees nothing below its folder";
        FindNextChangeNotification(subtree);
        // A folder made later is watched too.
        EXPECT_TRUE(CreateDirectoryW(u"\\Top\\Later", nullptr));
        EXPECT_TRUE(signalled(flat));
        EXPECT_TRUE(signalled(namesOnly));
        FindNextChangeNotification(subtree);
        FindNextChangeNotification(flat);
        FindNextChangeNotification(namesOnly);
        hostWrite("Top/Later/y.txt", "y");
        EXPECT_TRUE(signalled(subtree));
        // A file rewritten in place changes no name.
        hostWrite("Top/z.txt", "z");
        FindNextChangeNotification(namesOnly);
        hostWrite("Top/z.txt", "zz");
        EXPECT_FALSE(signalled(namesOnly));
        EXPECT_TRUE(signalled(flat));
        for (HANDLE each : {subtree, flat, namesOnly}) FindCloseChangeNotification(each);

        EXPECT_EQ(FindFirstChangeNotificationW(u"\\None", FALSE, Names), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_PATH_NOT_FOUND));
        EXPECT_TRUE(ReplaceFileContentsW(u"\\Top\\file.txt", "f", 1));
        EXPECT_EQ(FindFirstChangeNotificationW(u"\\Top\\file.txt", FALSE, Names), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
        EXPECT_EQ(FindFirstChangeNotificationW(u"\\Top", FALSE, 0), INVALID_HANDLE_VALUE);
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
        return 0;
    });
}

}  // namespace

}  // namespace change_notification_test
