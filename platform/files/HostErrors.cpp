/*
 * Turns a host errno into the phone's error code and a Unix time into a FILETIME; both functions
 * only compute, leaving errno and the last error for the caller to handle.
 */
#include "platform/files/HostErrors.h"

#include <cerrno>

#include "platform/base/Errors.h"

namespace platform {

// Several errnos share one code, so the result cannot be mapped back.
DWORD errorFromHost(int hostErrno, DWORD fallback) {
    switch (hostErrno) {
        case ENOENT: return ERROR_FILE_NOT_FOUND;
        case ENOTDIR: return ERROR_PATH_NOT_FOUND;
        case EEXIST: return ERROR_ALREADY_EXISTS;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
        case ELOOP:  // a host link: never followed
            return ERROR_ACCESS_DENIED;
        case ENOTEMPTY: return ERROR_DIR_NOT_EMPTY;
        case ENAMETOOLONG: return ERROR_FILENAME_EXCED_RANGE;
        case ENOSPC:
        case EDQUOT:
            return ERROR_DISK_FULL;
        case EMFILE:
        case ENFILE:
            return ERROR_TOO_MANY_OPEN_FILES;
        case ENOMEM: return ERROR_NOT_ENOUGH_MEMORY;
        case EBADF: return ERROR_INVALID_HANDLE;
        case EINVAL: return ERROR_INVALID_PARAMETER;
        case EBUSY: return ERROR_SHARING_VIOLATION;
        default: return fallback;
    }
}

FILETIME fileTimeFromHost(int64_t seconds, int64_t nanoseconds) {
    constexpr int64_t kSecondsFrom1601To1970 = 11644473600;
    // Second 0 gives 116444736000000000 ticks; a remainder below 100 ns is dropped.
    int64_t ticks = (seconds + kSecondsFrom1601To1970) * 10000000 + nanoseconds / 100;
    // Times before 1601 become 0; the unsigned split below would turn a negative count into a far
    // future date.
    if (ticks < 0) ticks = 0;
    FILETIME time;
    time.dwLowDateTime = DWORD(uint64_t(ticks) & 0xFFFFFFFFu);
    time.dwHighDateTime = DWORD(uint64_t(ticks) >> 32);
    return time;
}

}  // namespace platform
