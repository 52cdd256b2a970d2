// The notes program's reading of a document's bytes: any bytes give a text, never a crash.
#include <cstddef>
#include <cstdint>

#include "shell/NoteText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::u16string text = shell::NoteText::decode(data, size);
    // Every line end comes out as a pair.
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'\n' && (i == 0 || text[i - 1] != u'\r')) __builtin_trap();
    }
    return 0;
}
