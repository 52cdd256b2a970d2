// Runs test code as a program on a bare device (no shell), so kernel and window behaviour can be
// checked without the rest of the phone.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>

#include "platform/kernel/Device.h"
#include "platform/windows.h"

namespace testing_support {

class BareDevice {
public:
    explicit BareDevice(uint32_t startTick = 0) {
        char pattern[] = "/tmp/pomodan-kernel-XXXXXX";
        folder_ = mkdtemp(pattern);
        platform::DeviceConfig config;
        config.folder = folder_;
        config.startTick = startTick;
        device_ = std::make_unique<platform::Device>(config);
        device_->install({u"\\test.exe", &BareDevice::entry, {}});
        std::string error;
        booted_ = device_->boot(&error);
    }
    ~BareDevice() {
        device_.reset();
        std::string command = "rm -rf '" + folder_ + "'";
        (void)std::system(command.c_str());
    }

    bool booted() const { return booted_; }
    platform::Device& device() { return *device_; }

    // Starts a process whose main thread runs body; returns its process id.
    DWORD run(std::function<int()> body) {
        pending() = std::move(body);
        DWORD id = device_->startProcess(u"\\test.exe", u"");
        device_->waitIdle();
        return id;
    }

private:
    static std::function<int()>& pending() {
        static std::function<int()> body;
        return body;
    }
    static int WINAPI entry(HINSTANCE, HINSTANCE, LPWSTR, int) {
        std::function<int()> body = std::move(pending());
        return body ? body() : 0;
    }

    std::string folder_;
    std::unique_ptr<platform::Device> device_;
    bool booted_ = false;
};

}  // namespace testing_support
