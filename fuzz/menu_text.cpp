// The menu text reader on any bytes: a refusal names a line of the text, never a crash; a text it
// accepts goes into a menu file that reads back whole to the same entries and writes out as the
// very same text. The same bytes taken as a menu file: whatever the phone's loader reads of it
// comes back through the text to the bytes the phone itself would write for it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sim/menutext/MenuBinary.h"
#include "sim/menutext/MenuText.h"

namespace {

void textRoundTrip(std::string_view text) {
    sim::MenuEntries entries;
    std::string error;
    if (!sim::readMenuText(text, "fuzz.txt", &entries, &error)) {
        if (error.rfind("fuzz.txt:", 0) != 0 || !entries.empty()) std::abort();
        return;
    }
    std::string bytes;
    if (!sim::encodeMenuFile(entries, &bytes, nullptr)) std::abort();  // the reader let through what cannot be kept
    sim::MenuFileContent content = sim::decodeMenuFile(bytes);
    if (!content.whole || content.entries != entries) std::abort();
    if (sim::writeMenuText(content.entries) != text) std::abort();
}

void fileRoundTrip(std::string_view bytes) {
    sim::MenuFileContent content = sim::decodeMenuFile(bytes);
    std::string text = sim::writeMenuText(content.entries);
    sim::MenuEntries entries;
    std::string error;
    // What the phone reads but would not write (a record over the limit, a target too long to
    // open) is refused, with its line.
    if (!sim::readMenuText(text, "export", &entries, &error)) {
        bool limit = error.find(": the target has ") != std::string::npos ||
                     error.find(": the entry takes ") != std::string::npos;
        if (error.rfind("export:", 0) != 0 || !limit) std::abort();
        return;
    }
    if (entries != content.entries) std::abort();
    std::string again;
    if (!sim::encodeMenuFile(entries, &again, nullptr)) std::abort();
    sim::MenuFileContent reread = sim::decodeMenuFile(again);
    if (!reread.whole || reread.entries != entries) std::abort();
    // A file as the phone writes it comes back byte for byte.
    std::string third;
    if (!sim::encodeMenuFile(reread.entries, &third, nullptr) || third != again) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    textRoundTrip(input);
    fileRoundTrip(input);
    return 0;
}
