// Menu-file bytes built by hand for tests, from the format alone: records and end markers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace menu_testing {

using Bytes = std::vector<uint8_t>;

inline void word(Bytes& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(value >> (8 * i)));
}

inline void text(Bytes& out, const std::u16string& value) {
    for (char16_t c : value) {
        out.push_back(uint8_t(c));
        out.push_back(uint8_t(c >> 8));
    }
    out.push_back(0);
    out.push_back(0);
}

// One record: length, kind, caption, target (with "%arguments"), and the two counted zero
// bytes when there are no arguments.
inline Bytes record(uint32_t kind, const std::u16string& caption, const std::u16string& target = u"",
                    const std::u16string& arguments = u"") {
    Bytes body;
    word(body, kind);
    text(body, caption);
    if (arguments.empty()) {
        text(body, target);
        body.push_back(0);
        body.push_back(0);
    } else {
        text(body, target + u"%" + arguments);
    }
    Bytes out;
    word(out, uint32_t(body.size() + 4));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

inline Bytes end() { return Bytes{0, 0, 0, 0}; }

inline Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

}  // namespace menu_testing
