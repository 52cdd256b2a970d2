// Anything a kernel HANDLE can name (threads, processes, mutexes, events, files, find searches).
#pragma once

namespace platform {

class KernelObject {
public:
    virtual ~KernelObject() = default;
};

}  // namespace platform
