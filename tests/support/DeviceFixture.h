// A fresh phone for each test: a temporary device folder, the virtual clock, the shell booted.
// Tests act (start the program, press keys, move the clock), wait for idle, and look (windows,
// registry, files, the event log). One binary boots and shuts down many devices in a row.
//
// To change the device, override configure(); to put files on it before it boots, override
// prepare() (the folder already has the new device's default content then).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/windows.h"
#include "sim/Phone.h"

namespace testing_support {

class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    virtual void configure(platform::DeviceConfig& config) {}
    virtual void prepare() {}

    sim::Phone& phone() { return *phone_; }
    platform::Device& device() { return phone_->device(); }
    const std::string& folder() const { return folder_; }

    // Starts "\Program Files\Pomodan\pomo.exe" with a command line, as the shell would, and waits
    // for idle. Returns the process id (0 when nothing started).
    DWORD start(std::u16string_view commandLine);
    // Opens a file through the shell (ShellExecuteEx) and waits for idle.
    bool launch(std::u16string_view path, std::u16string_view arguments = u"");
    // Keys as the hardware gives them; each waits for idle afterwards.
    void press(UINT virtualKey, uint32_t milliseconds = 100);
    void down(UINT virtualKey);
    void up(UINT virtualKey);
    // Moves the device clock and waits for idle.
    void wait(uint32_t milliseconds);
    void idle();
    void reboot();
    DWORD tick() { return device().tickCount(); }

    // Windows.
    HWND findWindow(const char16_t* className, const char16_t* title = nullptr);
    bool isVisible(HWND window);
    std::u16string windowText(HWND window);   // WM_GETTEXT: the window must be free to answer
    std::u16string windowTitle(HWND window);  // the title the window system keeps, read directly
    RECT windowRect(HWND window);

    // The registry, read on the host side.
    std::optional<std::u16string> registryText(HKEY root, std::u16string_view path, std::u16string_view name);
    std::optional<DWORD> registryNumber(HKEY root, std::u16string_view path, std::u16string_view name);

    // Files, by device path.
    std::string hostPath(std::u16string_view devicePath) const;
    std::optional<std::string> readFile(std::u16string_view devicePath) const;
    bool writeFile(std::u16string_view devicePath, std::string_view bytes) const;
    bool fileExists(std::u16string_view devicePath) const;

    // The event log.
    std::vector<std::string> logLines();
    std::string logText();
    // Whether some line holds the fragment, e.g. logHas("show \"Dialog\" \"Pomodan\"").
    bool logHas(std::string_view fragment);
    // The lines of one event, e.g. eventsNamed("process-exit"), each without its tick.
    std::vector<std::string> eventsNamed(std::string_view event);
    // Lines logged from a point on: mark() now, then what came after it.
    size_t mark();
    std::vector<std::string> linesSince(size_t from);
    bool hasSince(size_t from, std::string_view fragment);
    std::string dumpSince(size_t from);  // for a failure message

private:
    std::string folder_;
    std::unique_ptr<sim::Phone> phone_;
};

}  // namespace testing_support
