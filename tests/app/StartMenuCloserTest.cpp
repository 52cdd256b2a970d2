// The Start-menu closer: it finds the shell's Start menu by its window class and closes it.
#include <gtest/gtest.h>

#include "app/StartupThreads.h"
#include "shell/ShellPrograms.h"
#include "tests/support/DeviceFixture.h"

namespace {

using testing_support::DeviceFixture;

class StartMenuCloser : public DeviceFixture {};

TEST_F(StartMenuCloser, ClosesAnOpenStartMenu) {
    ASSERT_TRUE(launch(shell::startMenuPath));
    HWND startMenu = findWindow(u"MSStart");
    ASSERT_NE(startMenu, nullptr);
    EXPECT_EQ(startMenuCloserThread(nullptr), 0u);
    idle();
    EXPECT_FALSE(IsWindow(startMenu));
    EXPECT_EQ(findWindow(u"MSStart"), nullptr);
}

}  // namespace
