#include "tests/batch/BatchDevice.h"

#include <cstdlib>

namespace batch_tests {

namespace {

std::function<void()>& pendingBody() {
    static std::function<void()> body;
    return body;
}

int WINAPI hostEntry(HINSTANCE, HINSTANCE, LPWSTR, int) {
    std::function<void()> body = std::move(pendingBody());
    if (body) body();
    return 0;
}

}  // namespace

std::string utf16Bytes(std::u16string_view text) {
    std::string bytes;
    for (char16_t unit : text) {
        bytes.push_back(char(unit & 0xFF));
        bytes.push_back(char(unit >> 8));
    }
    return bytes;
}

std::string scriptBytes(std::initializer_list<std::u16string_view> lines) {
    std::string bytes = "\xFF\xFE";
    for (std::u16string_view line : lines) bytes += utf16Bytes(std::u16string(line) + u"\r\n");
    return bytes;
}

void BatchDevice::SetUp() {
    DeviceFixture::SetUp();
    if (HasFatalFailure()) return;
    device().install({HostProgram, &hostEntry, {}});
}

DWORD BatchDevice::runOnDevice(std::function<void()> body) {
    pendingBody() = std::move(body);
    DWORD id = device().startProcess(HostProgram, u"");
    idle();
    return id;
}

std::vector<LoggedEvent> BatchDevice::events(std::initializer_list<std::string_view> names) {
    std::vector<LoggedEvent> out;
    for (const std::string& line : logLines()) {
        size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        std::string rest = line.substr(blank + 1);
        std::string name = rest.substr(0, rest.find(' '));
        for (std::string_view wanted : names) {
            if (name == wanted) {
                out.push_back({uint32_t(std::strtoul(line.c_str(), nullptr, 10)), rest});
                break;
            }
        }
    }
    return out;
}

}  // namespace batch_tests
