// The phone's hardware keys by the names scripts use: softleft, softright, back, home, action,
// the arrows, 0-9, star, pound, volup, voldown, record, talk, end, or a decimal virtual-key code.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sim {

class KeyNames {
public:
    // The virtual-key code of a name or decimal code (1 to 255), or nothing.
    static std::optional<unsigned> find(std::string_view name);

    // What a key may be, for messages: "softleft, softright, ..., 0 to 9, or a virtual-key code ...".
    static std::string known();
};

}  // namespace sim
