// The host's error numbers and times in the phone's terms, for the file calls.
#pragma once

#include <cstdint>

#include "platform/base/Types.h"

namespace platform {

// The phone's error code for a host errno; fallback for those without a closer match.
DWORD errorFromHost(int hostErrno, DWORD fallback);

// Host seconds and nanoseconds since 1970 as the phone's FILETIME (100 ns units since 1601).
FILETIME fileTimeFromHost(int64_t seconds, int64_t nanoseconds);

}  // namespace platform
