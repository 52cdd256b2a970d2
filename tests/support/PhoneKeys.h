// The phone's keys by name, for the tests that press them. The values are written out rather than
// taken from the runtime's key codes, so that a wrong code there fails a test instead of moving
// the test along with it.
#pragma once

#include "platform/windows.h"

namespace phone_keys {

inline constexpr UINT SoftLeft = 0x70;   // the left soft key
inline constexpr UINT SoftRight = 0x71;  // the right soft key
inline constexpr UINT Action = 0x0D;     // the centre of the navigation pad (Enter)
inline constexpr UINT Back = 0x1B;
inline constexpr UINT Left = 0x25;
inline constexpr UINT Up = 0x26;
inline constexpr UINT Right = 0x27;
inline constexpr UINT Down = 0x28;
inline constexpr UINT End = 0x23;

}  // namespace phone_keys
