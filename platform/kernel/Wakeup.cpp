#include "platform/kernel/Wakeup.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

namespace platform {

namespace {

// Sleeps while the word says Sleeping; returns at once when it no longer does, on a wake, on a
// signal or when `timeout` (relative) runs out.
void sleepWhileSleeping(std::atomic<uint32_t>& word, uint32_t sleeping, const timespec* timeout) {
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, sleeping, timeout, nullptr, 0);
}

}  // namespace

// Takes a waiting signal, or else marks the owner as going to sleep.
bool Wakeup::take() {
    uint32_t seen = state_.load(std::memory_order_relaxed);
    for (;;) {
        if (seen == Signalled) {
            if (state_.compare_exchange_weak(seen, Clear, std::memory_order_acquire)) return true;
        } else if (seen == Clear) {
            if (state_.compare_exchange_weak(seen, Sleeping, std::memory_order_relaxed)) return false;
        } else {
            return false;  // Sleeping already: a wait that ended for nothing
        }
    }
}

void Wakeup::wait() {
    while (!take()) sleepWhileSleeping(state_, Sleeping, nullptr);
}

bool Wakeup::waitUntil(std::chrono::steady_clock::time_point deadline) {
    while (!take()) {
        auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) {
            uint32_t sleeping = Sleeping;
            state_.compare_exchange_strong(sleeping, Clear, std::memory_order_relaxed);
            // A signal that came just now still counts.
            uint32_t signalled = Signalled;
            return state_.compare_exchange_strong(signalled, Clear, std::memory_order_acquire);
        }
        auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
        timespec timeout{time_t(seconds.count()),
                         long(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
        sleepWhileSleeping(state_, Sleeping, &timeout);
    }
    return true;
}

void Wakeup::signal() {
    if (state_.exchange(Signalled, std::memory_order_release) == Sleeping)
        syscall(SYS_futex, reinterpret_cast<uint32_t*>(&state_), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace platform
