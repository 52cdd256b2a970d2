// A device that runs test code as a program: a temporary device folder (with a new device's
// default content or bare), one executable installed whose entry runs the body handed to run(),
// the folder removed with everything in it afterwards. No shell is started; the device is idle
// and ready once it has booted.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/kernel/Device.h"

namespace testing_support {

class ProgramDevice {
public:
    struct Options {
        std::u16string program = u"\\test.exe";  // the device path the body runs as
        platform::ResourceBlob resources;        // the resource image linked into it
        bool defaultContent = false;             // a new device's default content in the folder
        uint32_t startTick = 0;
        int dpi = 96;
        int screenWidth = 240, screenHeight = 320;
    };

    explicit ProgramDevice(Options options);
    ~ProgramDevice();
    ProgramDevice(const ProgramDevice&) = delete;
    ProgramDevice& operator=(const ProgramDevice&) = delete;

    bool booted() const { return booted_; }
    const std::string& error() const { return error_; }  // why the device did not boot
    platform::Device& device() { return *device_; }
    const std::string& folder() const { return folder_; }
    // The host path of a device path ("\Program Files\Pomodan\default.menu").
    std::string hostPath(std::u16string_view devicePath) const;

    // Starts a process whose main thread runs body (given the program's instance), waits until
    // the device is idle again and returns the process id. Body may still be inside a modal loop.
    DWORD run(std::function<int(HINSTANCE)> body);

private:
    std::string folder_;
    std::unique_ptr<platform::Device> device_;
    std::u16string program_;
    std::string error_;
    bool booted_ = false;
};

}  // namespace testing_support
