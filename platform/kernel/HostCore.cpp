#include "platform/kernel/HostCore.h"

#include <pthread.h>
#include <sched.h>

namespace platform {

int currentHostCore() {
    int core = sched_getcpu();
    return core >= 0 && core < CPU_SETSIZE ? core : -1;
}

bool keepHostThreadOn(int core) {
    if (core < 0 || core >= CPU_SETSIZE) return false;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    return pthread_setaffinity_np(pthread_self(), sizeof set, &set) == 0;
}

}  // namespace platform
