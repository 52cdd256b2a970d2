// The one-line text prompt as the batch list uses it for a script's new name: the caller's
// prompt in the title and the label, the caller's buffer written only on OK.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "base/ResidentProgram.h"
#include "dialogs/SmsNumberDialog.h"
#include "platform/windows.h"
#include "resources/ResourceImage.h"
#include "resources/resource.h"
#include "sim/Phone.h"
#include "tests/support/ProgramDevice.h"

namespace text_prompt_test {

namespace {

class TestProgram : public ResidentProgram {
public:
    explicit TestProgram(HINSTANCE instance) : ResidentProgram(instance) {}
    ~TestProgram() { publishResidentProgram(nullptr); }
};

testing_support::ProgramDevice::Options programOptions() {
    testing_support::ProgramDevice::Options options;
    options.program = sim::Phone::programPath;
    options.resources = pomoResources();
    return options;
}

TEST(TextPrompt, ShowsTheCallersPromptAndWritesTheBufferOnlyOnOk) {
    struct Case {
        const char* name;
        UINT command;  // what the menu bar's soft key sends
        INT_PTR result;
        std::u16string buffer;  // afterwards
    };
    const Case cases[] = {
        {"cancel", IDM_CANCEL, 2, u"old.btr"},
        {"OK", IDM_OK, 1, u"old.btrx"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::ProgramDevice device(programOptions());
        ASSERT_TRUE(device.booted()) << device.error();
        std::atomic<INT_PTR> result{-2};
        WCHAR buffer[260] = u"old.btr";
        device.run([&](HINSTANCE instance) {
            TestProgram program(instance);
            publishResidentProgram(&program);
            SmsNumberDialog prompt(buffer, 260, IDS_BATCH_NAME_PROMPT, false);
            result = prompt.run(nullptr);
            return 0;
        });
        HWND window = FindWindowW(u"Dialog", u"请输入批处理名称");
        ASSERT_NE(window, nullptr) << "the prompt is the title";
        WCHAR label[64] = {};
        GetWindowTextW(GetDlgItem(window, 1049), label, 64);
        EXPECT_EQ(std::u16string(label), u"请输入批处理名称");
        HWND edit = GetDlgItem(window, 1028);
        EXPECT_EQ(SendMessageW(edit, EM_GETINPUTMODE, 0, 0), EIM_TEXT) << "not the number mode";
        // The caller's text, selected; End then x appends.
        device.device().keyEvent(0x23, true);
        device.device().keyEvent(0x23, false);
        device.device().typeText(u"x");
        device.device().waitIdle();
        PostMessageW(window, WM_COMMAND, c.command, 0);
        device.device().waitIdle();
        EXPECT_EQ(result.load(), c.result);
        EXPECT_EQ(std::u16string(buffer), c.buffer);
    }
}

}  // namespace

}  // namespace text_prompt_test
