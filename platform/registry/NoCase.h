// Name comparison for registry keys and values: without regard to letter case, the way the
// phone's registry compares them (both sides upper-cased, so "_" sorts after the letters), so
// names keep the case they were written with but match and sort in any case.
#pragma once

#include <string_view>

namespace platform::registry {

int compareNoCase(std::u16string_view a, std::u16string_view b);
inline bool equalsNoCase(std::u16string_view a, std::u16string_view b) {
    return a.size() == b.size() && compareNoCase(a, b) == 0;
}

struct NoCaseLess {
    using is_transparent = void;
    bool operator()(std::u16string_view a, std::u16string_view b) const { return compareNoCase(a, b) < 0; }
};

}  // namespace platform::registry
