#include "platform/kernel/KernelLock.h"

namespace platform {

void KernelLock::unlock() {
    if (signals_.empty()) {
        mutex_.unlock();
        return;
    }
    // Taken out while still held; the swap hands the lock this thread's spare buffer, so a steady
    // stream of wakes allocates nothing.
    thread_local std::vector<std::shared_ptr<Wakeup>> signals;
    signals.swap(signals_);
    mutex_.unlock();
    for (auto& wakeup : signals) wakeup->signal();
    signals.clear();
}

const std::shared_ptr<Wakeup>& hostThreadWakeup() {
    thread_local std::shared_ptr<Wakeup> wakeup = std::make_shared<Wakeup>();
    return wakeup;
}

}  // namespace platform
