#include "platform/registry/NoCase.h"

#include <algorithm>

#include "platform/text/WideText.h"

namespace platform::registry {

int compareNoCase(std::u16string_view a, std::u16string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        char16_t x = towupper(a[i]);
        char16_t y = towupper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace platform::registry
