// The kernel's synchronisation objects: mutexes and events, waited on with WaitForSingleObject.
#pragma once

#include "platform/base/Types.h"
#include "platform/kernel/KernelObject.h"

namespace platform {

class Thread;

class MutexObject : public KernelObject {
public:
    Thread* owner = nullptr;
    int count = 0;
};

class EventObject : public KernelObject {
public:
    bool manualReset = false;
    bool signalled = false;
};

}  // namespace platform
