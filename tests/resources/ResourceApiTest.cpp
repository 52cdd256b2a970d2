// The resource calls as a program on the device makes them: its instance leads to the image
// linked into its executable.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "platform/resources/DialogTemplate.h"
#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"
#include "tests/support/ProgramDevice.h"

namespace {

// A bare device (no shell) with one program whose resources are Pomodan's; its entry runs the
// test's body on the program's main thread.
class ResourceProgram : public testing_support::ProgramDevice {
public:
    ResourceProgram() : ProgramDevice(options()) {}

    void run(std::function<void(HINSTANCE)> body) {
        ProgramDevice::run([body = std::move(body)](HINSTANCE instance) {
            if (body) body(instance);
            return 0;
        });
    }

private:
    static Options options() {
        Options options;
        options.program = u"\\res.exe";
        options.resources = pomoResources();
        return options;
    }
};

}  // namespace

TEST(ResourceCalls, AProgramFindsItsDialogsAndStrings) {
    ResourceProgram program;
    ASSERT_TRUE(program.booted());
    struct Seen {
        bool ran = false;
        bool found = false;
        DWORD size = 0;
        size_t items = 0;
        DWORD itemId = 0;
        int length = 0;
        std::u16string text, cut, fromNull;
        DWORD missingError = 0, missingTypeError = 0;
        HRSRC missing = reinterpret_cast<HRSRC>(1);
    } seen;
    program.run([&seen](HINSTANCE instance) {
        seen.ran = true;
        HRSRC resource = FindResourceW(instance, MAKEINTRESOURCE(IDD_EDITOR), RT_DIALOG);
        seen.found = resource != nullptr;
        seen.size = SizeofResource(instance, resource);
        auto* bytes = static_cast<const uint8_t*>(LockResource(LoadResource(instance, resource)));
        if (bytes) {
            auto dialog = platform::parseDialogTemplate(bytes, seen.size);
            if (dialog) {
                seen.items = dialog->items.size();
                seen.itemId = dialog->items.empty() ? 0 : dialog->items[0].id;
            }
        }
        WCHAR buffer[512];
        seen.length = LoadStringW(instance, IDS_TITLE, buffer, 512);
        seen.text = buffer;
        LoadStringW(instance, IDS_CONFIRM, buffer, 3);
        seen.cut = buffer;
        // No module: the calling process's own.
        LoadStringW(nullptr, IDS_WARNING, buffer, 512);
        seen.fromNull = buffer;

        seen.missing = FindResourceW(instance, MAKEINTRESOURCE(101), RT_DIALOG);
        seen.missingError = GetLastError();
        FindResourceW(instance, MAKEINTRESOURCE(1), RT_ACCELERATOR);
        seen.missingTypeError = GetLastError();
    });
    ASSERT_TRUE(seen.ran);
    EXPECT_TRUE(seen.found);
    EXPECT_GT(seen.size, 18u);
    EXPECT_EQ(seen.items, 1u);
    EXPECT_EQ(seen.itemId, 1007u);
    EXPECT_EQ(seen.length, 7);
    EXPECT_EQ(seen.text, u"Pomodan");
    EXPECT_EQ(seen.cut, u"确定");
    EXPECT_EQ(seen.fromNull, u"警告");
    EXPECT_EQ(seen.missing, nullptr);
    EXPECT_EQ(seen.missingError, static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    EXPECT_EQ(seen.missingTypeError, static_cast<DWORD>(ERROR_RESOURCE_TYPE_NOT_FOUND));
}
