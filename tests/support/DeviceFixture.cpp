/*
 * Runs a simulated phone in a temporary host folder for each test, and lets the test drive and
 * inspect it. SetUp() makes the folder, lets the test put files there and boots; TearDown() shuts
 * the phone down and removes the folder. Key presses, program starts and waits go to the device
 * and end in idle(), which waits for it to settle before the test looks. Registry values come from
 * the running device, file contents straight from the host folder. To see what one action logged,
 * take mark() before it and pass that number to linesSince(), hasSince() or dumpSince().
 */
#include "tests/support/DeviceFixture.h"

#include "platform/kernel/Kernel.h"
#include "platform/windows/WindowManager.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/files/FileSystem.h"
#include "platform/kernel/Device.h"
#include "platform/registry/Registry.h"
#include "platform/text/Utf.h"
#include "platform/text/WideText.h"
#include "platform/windows/WindowManager.h"
#include "sim/DeviceFolder.h"

namespace fs = std::filesystem;

namespace testing_support {

void DeviceFixture::SetUp() {
    std::string pattern = (fs::temp_directory_path() / "pomodan-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "cannot make a temporary device folder";
    // mkdtemp has put the real name in place of the X's. The member is set only after it succeeds,
    // so a failure leaves it empty and TearDown() removes nothing.
    folder_ = pattern;

    sim::PhoneOptions options;
    options.folder = folder_;
    configure(options.device);
    // Set after configure(), so it holds whatever the test chose there.
    options.device.realTimeClock = false;

    std::string error;
    ASSERT_TRUE(sim::DeviceFolder::prepare(folder_, false, &error)) << error;
    // The folder layout exists but the phone does not: files written here go through the second
    // half of hostPath() and are in place when the device boots.
    prepare();
    phone_ = std::make_unique<sim::Phone>(options);
    ASSERT_TRUE(phone_->boot(&error)) << error;
    idle();
}

void DeviceFixture::TearDown() {
    // Null when SetUp() stopped early. The phone goes before its folder does.
    if (phone_) phone_->shutdown();
    phone_.reset();
    if (!folder_.empty()) {
        std::error_code code;
        fs::remove_all(folder_, code);
    }
}

DWORD DeviceFixture::start(std::u16string_view commandLine) {
    DWORD pid = device().startProcess(sim::Phone::programPath, commandLine);
    idle();
    return pid;
}

bool DeviceFixture::launch(std::u16string_view path, std::u16string_view arguments) {
    // A string_view need not end in a null, but lpFile and lpParameters must; these copies also
    // live until the call returns.
    std::u16string file(path), parameters(arguments);
    SHELLEXECUTEINFO execute{};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_FLAG_NO_UI;
    execute.lpVerb = u"Open";
    execute.lpFile = file.c_str();
    execute.lpParameters = parameters.c_str();
    execute.nShow = SW_SHOW;
    bool ok = ShellExecuteEx(&execute) != FALSE;
    idle();
    return ok;
}

void DeviceFixture::press(UINT virtualKey, uint32_t milliseconds) {
    // The key-down is handled before device time moves, so the program sees the key held for the
    // whole interval.
    device().keyEvent(virtualKey, true);
    idle();
    device().advance(milliseconds);
    device().keyEvent(virtualKey, false);
    idle();
}

void DeviceFixture::down(UINT virtualKey) {
    device().keyEvent(virtualKey, true);
    idle();
}

void DeviceFixture::up(UINT virtualKey) {
    device().keyEvent(virtualKey, false);
    idle();
}

void DeviceFixture::wait(uint32_t milliseconds) {
    device().advance(milliseconds);
    idle();
}

void DeviceFixture::idle() {
    // Does nothing before the phone exists or while it is not running.
    if (phone_ && phone_->running()) device().waitIdle();
}

void DeviceFixture::reboot() {
    std::string error;
    ASSERT_TRUE(phone_->reboot(&error)) << error;
    idle();
}

// A null class name or title matches any window; the first match in the device's list is returned.
HWND DeviceFixture::findWindow(const char16_t* className, const char16_t* title) {
    // Looked up here rather than through FindWindowW, so a test of FindWindowW has something to
    // compare with: class names match without regard to case, titles exactly.
    for (HWND window : device().windows().topLevelWindows()) {
        if (!IsWindow(window)) continue;
        WCHAR name[256] = {};
        GetClassNameW(window, name, 256);
        if (className && !platform::equalsNoCase(name, className)) continue;
        if (title && windowTitle(window) != title) continue;
        return window;
    }
    return nullptr;
}

bool DeviceFixture::isVisible(HWND window) { return IsWindowVisible(window) != FALSE; }

std::u16string DeviceFixture::windowText(HWND window) {
    WCHAR text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

std::u16string DeviceFixture::windowTitle(HWND window) {
    // Read as the window system keeps it: asking the window (WM_GETTEXT) from the test's thread
    // would wait for a program that may be in the middle of a pause of device time.
    auto found = device().windows().find(window);
    if (!found) return u"";
    // Guards the text against a change while it is copied; the return value is made before the
    // guard lets go.
    std::lock_guard<platform::KernelLock> guard(device().kernel().mutex);
    return found->text;
}

RECT DeviceFixture::windowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

std::optional<std::u16string> DeviceFixture::registryText(HKEY root, std::u16string_view path,
                                                          std::u16string_view name) {
    // Asks the running registry, not registry.reg, so after a failed save this can differ from the
    // disk.
    std::optional<platform::RegistryValue> value = device().registry().value(root, path, name);
    if (!value) return std::nullopt;
    return value->asText();
}

std::optional<DWORD> DeviceFixture::registryNumber(HKEY root, std::u16string_view path, std::u16string_view name) {
    std::optional<platform::RegistryValue> value = device().registry().value(root, path, name);
    if (!value) return std::nullopt;
    return value->asDword();
}

std::string DeviceFixture::hostPath(std::u16string_view devicePath) const {
    // A running device maps the path as its programs see it (names without regard to case).
    if (phone_ && phone_->running()) {
        if (std::optional<std::string> mapped = phone_->device().files().hostPath(devicePath, true)) return *mapped;
    }
    // Before boot (prepare()): the files folder plus the path as written.
    std::string relative = platform::toUtf8(devicePath);
    // "\Windows\off.exe" becomes "Windows/off.exe". The leading slashes must go, because joining
    // an absolute path to the files folder would discard the folder.
    for (char& c : relative) {
        if (c == '\\') c = '/';
    }
    while (!relative.empty() && relative.front() == '/') relative.erase(relative.begin());
    return (fs::path(sim::DeviceFolder::filesFolder(folder_)) / relative).string();
}

std::optional<std::string> DeviceFixture::readFile(std::u16string_view devicePath) const {
    std::ifstream in(hostPath(devicePath), std::ios::binary);
    // A file that cannot be opened gives nullopt, an empty one an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DeviceFixture::writeFile(std::u16string_view devicePath, std::string_view bytes) const {
    fs::path path = hostPath(devicePath);
    std::error_code code;
    fs::create_directories(path.parent_path(), code);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    // Closed before the result is taken, so a failed flush counts as a failure too.
    out.close();
    return bool(out);
}

bool DeviceFixture::fileExists(std::u16string_view devicePath) const {
    std::error_code code;
    // Links are followed: a symbolic link to nothing counts as absent.
    return fs::exists(hostPath(devicePath), code);
}

std::vector<std::string> DeviceFixture::logLines() { return device().log().lines(); }

std::string DeviceFixture::logText() { return device().log().text(); }

// Searches every line the log still holds, including those from boot; hasSince() limits the search
// to one action.
bool DeviceFixture::logHas(std::string_view fragment) {
    for (const std::string& line : logLines()) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

std::vector<std::string> DeviceFixture::eventsNamed(std::string_view event) {
    std::vector<std::string> out;
    for (const std::string& line : logLines()) {
        size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        std::string_view rest = std::string_view(line).substr(blank + 1);
        // The event is matched after the line's first word and must end there or at a blank:
        // "message-box" does not match "message-box-end".
        if (rest.substr(0, event.size()) == event && (rest.size() == event.size() || rest[event.size()] == ' ')) {
            out.emplace_back(rest);
        }
    }
    return out;
}

// Marks count every line recorded, so they stay right when the log lets its oldest lines go.
size_t DeviceFixture::mark() { return size_t(device().log().recorded()); }

std::vector<std::string> DeviceFixture::linesSince(size_t from) { return device().log().linesFrom(from); }

bool DeviceFixture::hasSince(size_t from, std::string_view fragment) {
    for (const std::string& line : linesSince(from))
        if (line.find(fragment) != std::string::npos) return true;
    return false;
}

std::string DeviceFixture::dumpSince(size_t from) {
    std::string text;
    for (const std::string& line : linesSince(from)) text += line + "\n";
    return text;
}

}  // namespace testing_support
