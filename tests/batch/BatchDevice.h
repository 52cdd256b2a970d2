// A phone with a small helper program beside the launcher ("\Program Files\Pomodan\scripthost.exe"),
// so that test code runs on a device thread whose program folder is the launcher's: the script
// readers and the runner then work as they do inside the launcher.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/DeviceFixture.h"

namespace batch_tests {

inline constexpr const char16_t* HostProgram = u"\\Program Files\\Pomodan\\scripthost.exe";
// The script the tests write and run.
inline constexpr const char16_t* ScriptPath = u"\\Program Files\\Pomodan\\toolkit\\test.btr";

// The bytes of a script file: FF FE, then each line in UTF-16LE with CR LF after it.
std::string scriptBytes(std::initializer_list<std::u16string_view> lines);
// Any UTF-16 text as little-endian bytes.
std::string utf16Bytes(std::u16string_view text);

// One event of the log: its tick and the rest of its line.
struct LoggedEvent {
    uint32_t tick;
    std::string line;
};

class BatchDevice : public testing_support::DeviceFixture {
protected:
    void SetUp() override;

    // Starts the helper program running `body` on its main thread and waits for idle (the body
    // may still be asleep then). Returns the process id.
    DWORD runOnDevice(std::function<void()> body);

    // The events whose name is one of `names`, in log order.
    std::vector<LoggedEvent> events(std::initializer_list<std::string_view> names);
};

}  // namespace batch_tests
