// The device's storage itself: no write through a second link, shortcuts and scripts replaced
// whole whatever step a power cut hits, the registry's leftovers and a registry file cut short.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

using namespace std::string_literals;

#include "batch/BatchScript.h"
#include "batch/BatchStep.h"
#include "platform/registry/Registry.h"
#include "platform/text/Utf.h"
#include "tests/storage/StorageFixture.h"

using namespace storage_testing;
using Effect = FileFaults::Effect;

namespace {

std::string hostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void putHostFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class DeviceStorage : public StorageTest {};

}  // namespace

TEST_F(DeviceStorage, AFileWithASecondLinkIsNeverOpenedForWriting) {
    const std::string outside = folder() + "/outside.txt";
    putHostFile(outside, "outside");
    const std::u16string linked = u"\\Program Files\\Pomodan\\linked.txt";
    ASSERT_EQ(::link(outside.c_str(), host(linked).c_str()), 0);
    struct Case {
        const char* what;
        DWORD access, disposition;
        bool opens;
    } cases[] = {
        {"replace", GENERIC_WRITE, CREATE_ALWAYS, false},      {"open to write", GENERIC_WRITE, OPEN_EXISTING, false},
        {"open always", GENERIC_WRITE, OPEN_ALWAYS, false},    {"truncate", GENERIC_WRITE, TRUNCATE_EXISTING, false},
        {"read and write", GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING, false},
        {"read", GENERIC_READ, OPEN_EXISTING, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HANDLE file = CreateFileW(linked.c_str(), c.access, FILE_SHARE_READ, nullptr, c.disposition, 0, nullptr);
        EXPECT_EQ(file != INVALID_HANDLE_VALUE, c.opens);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        else EXPECT_EQ(GetLastError(), DWORD(ERROR_ACCESS_DENIED));
    }
    for (const char16_t* mode : {u"w", u"a", u"r+", u"wb"}) {
        SCOPED_TRACE(platform::toUtf8(mode));
        FILE* stream = _wfopen(linked.c_str(), mode);
        EXPECT_EQ(stream, nullptr);
        if (stream) std::fclose(stream);
    }
    FILE* reading = _wfopen(linked.c_str(), u"r");
    EXPECT_NE(reading, nullptr);
    if (reading) std::fclose(reading);
    EXPECT_EQ(hostFile(outside), "outside");
    // Saving it whole gives the device's name a file of its own.
    ASSERT_TRUE(ReplaceFileContentsW(linked.c_str(), "inside", 6));
    EXPECT_EQ(hostFile(outside), "outside");
    EXPECT_EQ(readFile(linked), "inside");
}

// SHCreateShortcut and the script writer replace what was there: after a power cut at any step
// of the save, and the cut's loss of what was not synced, the file is the old one or the new one.
TEST_F(DeviceStorage, ShortcutsAndScriptsAreOldOrNewAfterACutAnywhere) {
    const std::u16string lnk = u"\\Windows\\StartUp\\pomo.lnk";
    const std::u16string script = u"\\Program Files\\Pomodan\\toolkit\\cut.btr";
    const std::string oldScript = std::string("\xFF\xFE") + "b\0\r\0\n\0"s;
    auto newScript = [] {
        std::string out = "\xFF\xFE";
        for (char16_t c : std::u16string(u"s250\r\nr\\Windows\\calc.exe\r\n")) out += char(c & 0xFF), out += char(c >> 8);
        return out;
    }();
    struct Writer {
        const char* what;
        std::u16string path;
        std::string part, before, after;
        std::function<void()> write;
    } writers[] = {
        {"shortcut", lnk, "pomo.lnk", "21#\\Windows\\contacts.exe", "17#\\Windows\\calc.exe",
         [&] {
             WCHAR path[] = u"\\Windows\\StartUp\\pomo.lnk";
             WCHAR target[] = u"\\Windows\\calc.exe";
             SHCreateShortcut(path, target);
         }},
        {"script", script, "cut.btr", oldScript, newScript,
         [&] {
             BatchScriptWriter writer(script.c_str());
             BatchStep wait, run;
             wait.setStep(u's', u"250");
             run.setStep(u'r', u"\\Windows\\calc.exe");
             writer.write(wait);
             writer.write(run);
             writer.close();
         }},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.what);
        ASSERT_TRUE(writeFile(w.path, w.before));
        faults().arm(fault(FileStep::Open, 0, Effect::Fail, EIO, false, w.part));
        w.write();
        ASSERT_EQ(readFile(w.path), w.after) << "the writer works";
        std::vector<std::pair<FileStep, unsigned>> points;
        for (FileStep step : {FileStep::Open, FileStep::Write, FileStep::Sync, FileStep::Close, FileStep::Rename})
            for (unsigned n = 1; n <= faults().seen(step); ++n) points.emplace_back(step, n);
        EXPECT_GE(points.size(), 6u) << "open, write, two syncs, close, rename";
        for (auto [step, n] : points) {
            for (Effect effect : {Effect::Fail, Effect::PowerCut}) {
                SCOPED_TRACE(std::to_string(int(step)) + "/" + std::to_string(n) + (effect == Effect::PowerCut ? " cut" : " fail"));
                faults().powerOn();
                ASSERT_TRUE(writeFile(w.path, w.before));
                faults().arm(fault(step, n, effect, EIO, false, w.part));
                w.write();
                EXPECT_TRUE(faults().struck());
                std::optional<std::string> now = readFile(w.path);
                EXPECT_TRUE(now == w.before || now == w.after) << (now ? *now : "<missing>");
            }
        }
        faults().disarm();
        faults().powerOn();
    }
}

// A registry save cut short leaves its temporary beside registry.reg; the next boot removes it
// once the file has read well, and leaves it beside a file that did not.
TEST_F(DeviceStorage, RegistryLeftoversGoOnceTheFileIsGood) {
    const std::string leftover = folder() + "/registry.reg.tmp-Ab12Cd";
    const std::string registry = folder() + "/registry.reg";
    device().shutdown();
    std::string good = hostFile(registry);
    putHostFile(leftover, good.substr(0, good.size() / 2));
    putHostFile(registry, good + "[HKEY_NOWHERE\\x]\r\n");
    std::string error;
    EXPECT_FALSE(device().boot(&error));
    EXPECT_NE(hostFile(leftover), "<missing>") << "kept beside a damaged file";
    putHostFile(registry, good);
    ASSERT_TRUE(device().boot(&error)) << error;
    EXPECT_EQ(hostFile(leftover), "<missing>");
}

// A registry file that ends inside a value was cut short: its last value would come back with
// fewer bytes or a smaller number and be written back so. It is refused with its line, and left.
TEST_F(DeviceStorage, ARegistryFileCutInsideAValueIsRefused) {
    const std::string head = "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\pomo]\r\n";
    struct Case {
        const char* what;
        std::string tail;
        int line;  // 0: accepted
    } cases[] = {
        {"a hex list cut after an item", "\"Bin\"=hex:01,02,03", 4},
        {"a hex list cut inside an item", "\"Bin\"=hex:01,02,0", 4},
        {"a number cut short", "\"Delay\"=dword:0000", 4},
        {"a text at the very end", "\"Name\"=\"abc\"", 4},
        {"a continuation with nothing after", "\"Bin\"=hex:01,02,\\\r\n", 5},
        {"a continuation onto an empty line", "\"Bin\"=hex:01,02,\\\r\n\r\n\"Delay\"=dword:1\r\n", 5},
        {"a continuation cut on its next line", "\"Bin\"=hex:01,02,\\\r\n  03", 5},
        {"whole", "\"Bin\"=hex:01,02,03,04,05\r\n\"Delay\"=dword:00000001\r\n", 0},
        {"whole, continued", "\"Bin\"=hex:01,02,\\\r\n  03\r\n", 0},
        {"whole, the last line without a value", "\"Bin\"=hex:01\r\n\r\n; end", 0},
    };
    const std::string registry = folder() + "/registry.reg";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        device().shutdown();
        putHostFile(registry, head + c.tail);
        std::string error;
        bool booted = device().boot(&error);
        EXPECT_EQ(booted, c.line == 0) << error;
        if (c.line) {
            EXPECT_NE(error.find("registry.reg:" + std::to_string(c.line) + ":"), std::string::npos) << error;
            EXPECT_EQ(hostFile(registry), head + c.tail) << "left as it was";
        }
    }
    device().shutdown();
    putHostFile(registry, head);
    std::string error;
    ASSERT_TRUE(device().boot(&error)) << error;
}
