// Scenario scripts as the runner reads them: any bytes give steps or a message naming a line,
// never a crash; every step read has a line number inside the text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sim/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<sim::ScriptStep> steps;
    std::string error;
    bool ok = sim::Script::parse(text, "fuzz.txt", &steps, &error);
    if (!ok && error.rfind("fuzz.txt:", 0) != 0) std::abort();
    int lines = 1;
    for (char c : text) lines += c == '\n';
    int previous = 0;
    for (const sim::ScriptStep& step : steps) {
        if (step.line <= previous || step.line > lines) std::abort();
        previous = step.line;
    }
    return 0;
}
