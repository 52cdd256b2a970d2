// Feeds arbitrary bytes to the batch script reader on a device. Every line it takes must have a
// step letter and an argument without a line end, within the longest line; every step the loader
// makes must write out and read back as the very same steps.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "batch/BatchScript.h"
#include "batch/BatchStepKind.h"
#include "platform/kernel/Device.h"
#include "platform/windows.h"
#include "sim/DeviceFolder.h"
#include "sim/Phone.h"

namespace {

const char16_t* const InputPath = u"\\Program Files\\Pomodan\\toolkit\\fuzz.btr";
const char16_t* const CopyPath = u"\\Program Files\\Pomodan\\toolkit\\copy.btr";

struct Input {
    const uint8_t* data = nullptr;
    size_t size = 0;
};
Input input;

void fail(const char* what) {
    std::fprintf(stderr, "batch_script: %s\n", what);
    std::abort();
}

struct Step {
    WCHAR letter;
    bool hasText;
    std::u16string text;
    bool operator==(const Step&) const = default;
};

std::vector<Step> loadSteps(const char16_t* path) {
    std::vector<Step> steps;
    BatchScriptReader reader(path);
    if (!reader.isOpen()) fail("a script on the device does not open");
    while (std::unique_ptr<BatchStep> step = reader.nextStep())
        steps.push_back({step->letter, step->hasText(), step->text ? step->text : u""});
    return steps;
}

void runInput() {
    CreateDirectoryW(u"\\Program Files\\Pomodan\\toolkit", nullptr);
    HANDLE file = CreateFileW(InputPath, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE || (input.size && !WriteFile(file, input.data, DWORD(input.size), &written, nullptr)))
        fail("the input cannot be put on the device");
    CloseHandle(file);

    // The lines as the runner takes them.
    {
        BatchScriptReader reader(InputPath);
        if (!reader.isOpen()) fail("the input does not open");
        while (reader.nextLine()) {
            if (stepLetterOf(reader.letter()) != reader.letter()) fail("a line without a step letter");
            size_t length = wcslen(reader.argument());
            if (length >= BatchScriptReader::LongestLine) fail("an argument beyond the longest line");
            if (wcschr(reader.argument(), u'\r') || wcschr(reader.argument(), u'\n')) fail("a line end in an argument");
            StepParts parts = splitStepArgument(reader.argument());
            if (parts.second && !parts.first) fail("a second part without a first");
        }
    }

    std::vector<Step> first = loadSteps(InputPath);
    for (const Step& step : first) {
        if (step.hasText == (step.letter == StepBeep)) fail("a beep with a text, or another step without one");
        if (stepTakesNumber(step.letter) && wcstol(step.text.c_str(), nullptr, 10) == 0) fail("a step of number 0");
    }
    {
        BatchScriptWriter writer(CopyPath);
        for (const Step& step : first) {
            BatchStep record;
            record.setStep(step.letter, step.hasText ? step.text.c_str() : nullptr);
            writer.write(record);
        }
        if (!writer.close()) fail("the steps cannot be written");
    }
    if (loadSteps(CopyPath) != first) fail("written steps read back different");
}

int WINAPI entry(HINSTANCE, HINSTANCE, LPWSTR, int) {
    runInput();
    return 0;
}

// One device for many inputs, its folder removed at the end.
struct FuzzDevice {
    FuzzDevice() {
        char pattern[] = "/tmp/pomodan-fuzz-XXXXXX";
        folder = mkdtemp(pattern);
        std::string error;
        if (!sim::DeviceFolder::prepare(folder, false, &error)) fail(error.c_str());
        platform::DeviceConfig config;
        config.folder = folder;
        device = std::make_unique<platform::Device>(config);
        device->install({sim::Phone::programPath, entry, {}});
        if (!device->boot(&error)) fail(error.c_str());
    }
    ~FuzzDevice() {
        device.reset();
        std::string command = "rm -rf '" + folder + "'";
        (void)std::system(command.c_str());
    }
    std::string folder;
    std::unique_ptr<platform::Device> device;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A fresh device now and then: the device keeps the host threads of ended processes until
    // it shuts down.
    static std::unique_ptr<FuzzDevice> phone;
    static int runs = 0;
    if (!phone || ++runs % 1000 == 0) {
        phone.reset();
        phone = std::make_unique<FuzzDevice>();
    }
    input = {data, size};
    phone->device->startProcess(sim::Phone::programPath, u"");
    phone->device->waitIdle();
    return 0;
}
