#include "tests/support/ProgramDevice.h"

#include <cstdlib>

#include "sim/DeviceFolder.h"

namespace testing_support {

namespace {

// The body the next start of the program runs; taken by its entry.
std::function<int(HINSTANCE)>& pending() {
    static std::function<int(HINSTANCE)> body;
    return body;
}

int WINAPI entry(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    std::function<int(HINSTANCE)> body = std::move(pending());
    return body ? body(instance) : 0;
}

}  // namespace

ProgramDevice::ProgramDevice(Options options) : program_(std::move(options.program)) {
    char pattern[] = "/tmp/pomodan-program-XXXXXX";
    folder_ = mkdtemp(pattern);
    bool prepared = !options.defaultContent || sim::DeviceFolder::prepare(folder_, false, &error_);
    platform::DeviceConfig config;
    config.folder = folder_;
    config.startTick = options.startTick;
    config.dpi = options.dpi;
    config.screenWidth = options.screenWidth;
    config.screenHeight = options.screenHeight;
    device_ = std::make_unique<platform::Device>(config);
    device_->install({program_, &entry, options.resources});
    booted_ = prepared && device_->boot(&error_);
}

ProgramDevice::~ProgramDevice() {
    device_.reset();
    std::string command = "rm -rf '" + folder_ + "'";
    (void)std::system(command.c_str());
}

std::string ProgramDevice::hostPath(std::u16string_view devicePath) const {
    std::string path = folder_ + "/files";
    for (char16_t c : devicePath) path += c == u'\\' ? '/' : char(c);
    return path;
}

DWORD ProgramDevice::run(std::function<int(HINSTANCE)> body) {
    pending() = std::move(body);
    DWORD id = device_->startProcess(program_, u"");
    device_->waitIdle();
    return id;
}

}  // namespace testing_support
