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

// What a new device's first start writes: the right menu (with the contacts entry when the
// phone has the shortcut) and the left menu.
inline Bytes defaultRight(bool withContacts) {
    Bytes out = join({record(1, u"Pomodan"), record(0, u"Pomodan编辑界面", u"\\Program Files\\Pomodan\\pomo.exe")});
    if (withContacts) {
        Bytes contacts = record(0, u"联系人", u"\\Windows\\Start Menu\\Contacts.lnk");
        out.insert(out.end(), contacts.begin(), contacts.end());
    }
    return join({out, end(), end()});
}

inline Bytes defaultLeft() {
    return join({record(1, u"Lomodan"), record(0, u"Pomodan编辑界面", u"\\Program Files\\Pomodan\\pomo.exe"), end(), end()});
}

}  // namespace menu_testing
