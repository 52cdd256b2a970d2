// The device's kernel: the clock, the scheduler that knows when every device thread waits, the
// processes and threads, and the kernel objects that HANDLEs name.
//
// Lock order, for the whole platform, outermost first:
//   1. The kernel lock (Kernel::mutex, a KernelLock: wakes asked for under it happen as it is let
//      go). It guards the scheduler, the processes and threads, and all window state (the window
//      system's queues on each thread, the window tree). Code that holds it never calls a window
//      procedure, a program callback or another subsystem that locks (input, menus, clipboard,
//      files, registry, drawing, the event log); helpers that need it held are named ...Locked.
//   2. The handle tables' own mutexes (HandleTable) and the host thread pool's (Kernel): leaves,
//      held for one look-up or one hand-over only, so they may be taken under the kernel lock or
//      under any lock below.
// Every other lock is taken on its own, never together with the kernel lock, and holds at most a
// handle-table mutex inside it: the input lock (Input), the menu registry's, the clipboard's, the
// registry's, the event log's, the screen listener's (WindowManager) and the drawing state's (whose
// own order is in gdi/Gdi.h).
// Callbacks between subsystems (a window gone, a thread ended) run without the kernel lock.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Mutex.h"
#include "platform/base/Types.h"
#include "platform/handles/HandleTable.h"
#include "platform/kernel/Device.h"
#include "platform/kernel/KernelLock.h"
#include "platform/kernel/KernelObject.h"

namespace platform {

class Kernel;
class Process;
class Thread;
class Device;

// Unwinds a device thread whose process is ending; caught where the thread started.
struct ThreadExit {};

class ThreadAttachment;  // below Kernel, whose lock its hook needs held

class Thread : public KernelObject {
public:
    DWORD id = 0;
    std::shared_ptr<Process> process;
    std::shared_ptr<Wakeup> wakeup = std::make_shared<Wakeup>();
    bool waiting = false;     // counted as not running
    bool terminating = false; // its process is ending: unwind at the next wait
    bool behindOthers = false; // waits for the other threads to wait (blockBehindOthersLocked)
    bool finished = false;
    DWORD exitCode = STILL_ACTIVE_CODE;

    std::unique_ptr<ThreadAttachment> attachment;

    static constexpr DWORD STILL_ACTIVE_CODE = 0x103;
};

class Process : public KernelObject {
public:
    DWORD id = 0;
    const Executable* executable = nullptr;
    std::u16string commandLine;
    HINSTANCE instance = nullptr;
    std::vector<std::weak_ptr<Thread>> threads;  // the first is the main thread
    DWORD exitCode = Thread::STILL_ACTIVE_CODE;
    bool ended = false;
};

class Kernel {
public:
    explicit Kernel(Device& device);
    ~Kernel();

    KernelLock mutex;  // the kernel lock

    // --- The clock ---
    uint64_t now() const { return now_.load(); }  // milliseconds since boot; written under the lock
    DWORD tickCount() const;
    void advance(uint32_t milliseconds);   // virtual time
    void advanceTo(uint64_t time);         // real-time mode: the ticker moves the clock
    // Runs `action` on the clock's thread once device time reaches `due` (the hardware's own
    // timers, such as a held key's repeat). The action runs without the kernel lock.
    void at(uint64_t due, std::function<void()> action);
    void waitIdle();
    bool idle();
    // Runs `action` on a host thread with every device thread at rest: once none runs, none is let
    // go again until `action` returns (a wake meanwhile takes effect after it), so what the threads
    // draw holds still while it is read. False, without running it, when the device did not come
    // to rest within `patience` of host time. `action` must not wait for a device thread.
    bool atRest(const std::function<void()>& action, std::chrono::milliseconds patience);
    // The earliest time a waiting thread or a hardware timer wakes, if any.
    std::optional<uint64_t> nextDeadline();

    // --- Scheduling (lock held) ---
    // Waits until woken or until the deadline (device time) passes. Throws ThreadExit when the
    // thread's process is ending. Host threads (not device threads) must not call it.
    void blockLocked(std::unique_lock<KernelLock>& lock, Thread& thread, std::optional<uint64_t> deadline = {})
        REQUIRES(mutex);
    // Makes a waiting thread run again; harmless if it runs already.
    void wakeLocked(Thread& thread) REQUIRES(mutex);
    // Lets the other device threads go first: waits as blockLocked does, until woken or until the
    // deadline, and besides until no other device thread runs, or at most `patience` of host time
    // (so a thread that never waits cannot hold it back for good). True in those last two cases,
    // and at once when no other thread runs: what the thread has left to do is the next thing.
    bool blockBehindOthersLocked(std::unique_lock<KernelLock>& lock, Thread& thread, std::optional<uint64_t> deadline,
                                 std::chrono::milliseconds patience) REQUIRES(mutex);
    // Waits for a kernel object to change (a thread ending, an event set, a mutex released).
    void waitForObjectsLocked(std::unique_lock<KernelLock>& lock, Thread& thread, std::optional<uint64_t> deadline = {})
        REQUIRES(mutex);
    void wakeObjectWaitersLocked() REQUIRES(mutex);

    // --- The processor ---
    // The host core the device's threads run on, chosen as the kernel starts (the core its host
    // thread ran on then); -1 when the host does not say.
    int hostCore() const { return hostCore_; }
    // The calling host thread runs on that core from now on (see platform/kernel/HostCore.h).
    void keepHostThreadOnCore();

    // --- Threads and processes ---
    static Thread* currentThread();  // null on host threads
    Process* currentProcess();
    DWORD startProcess(const Executable& executable, std::u16string_view commandLine);
    std::shared_ptr<Thread> createThread(const std::shared_ptr<Process>& process, std::function<DWORD()> body);
    std::shared_ptr<Process> processOfInstance(HINSTANCE instance);
    std::shared_ptr<Process> process(DWORD id);
    std::shared_ptr<Thread> thread(DWORD id);
    std::vector<std::shared_ptr<Process>> processes();
    // Ends every process: stragglers unwind at their next wait; joins every host thread.
    void stopAll();

    // --- Kernel objects ---
    HANDLE addObject(std::shared_ptr<KernelObject> object);
    std::shared_ptr<KernelObject> object(HANDLE handle);
    template <typename T>
    std::shared_ptr<T> objectAs(HANDLE handle) {
        return std::dynamic_pointer_cast<T>(object(handle));
    }
    bool closeHandle(HANDLE handle);

    // Named objects are device-wide.
    std::shared_ptr<KernelObject> namedObject(const std::u16string& name);
    void nameObject(const std::u16string& name, const std::shared_ptr<KernelObject>& object);

    Device& device() { return device_; }

    // Called by the window system when a thread ends, to drop its windows.
    std::function<void(Thread&)> onThreadEnd;
    // Makes each new thread's attachment (set before the first thread starts).
    std::function<std::unique_ptr<ThreadAttachment>()> makeThreadAttachment;

    // Host threads parked, waiting for the next device thread to carry (a worker parks a moment
    // after its device thread ended).
    size_t parkedHostThreads();

private:
    // A host thread that runs device threads one after another: a start of a device thread hands
    // its body to a parked one instead of making a host thread of its own.
    struct HostWorker {
        std::thread host;
        Wakeup wake;
        std::function<void()> job;
        bool quit = false;
    };
    void runOnHostThread(std::function<void()> job);
    void workerLoop(HostWorker& worker);
    void stopHostThreads();  // waits for every job to end, then joins the host threads

    void runThread(std::shared_ptr<Thread> thread, std::function<DWORD()> body);
    void endProcess(const std::shared_ptr<Process>& process, DWORD code, Thread* self);
    std::optional<uint64_t> earliestDeadlineLocked(uint64_t limit) REQUIRES(mutex);

    Device& device_;
    const int hostCore_;
    std::atomic<uint64_t> now_{0};
    int running_ GUARDED_BY(mutex) = 0;
    int heldAtRest_ GUARDED_BY(mutex) = 0;  // atRest is running: woken threads wait until it ends
    // Host threads waiting for the device to come to rest, woken when it does.
    std::vector<std::shared_ptr<Wakeup>> idleWaiters_ GUARDED_BY(mutex);
    void cameToRestLocked() REQUIRES(mutex);
    // A thread waits or has ended: the device comes to rest when it was the last that ran, unless
    // a thread waits behind the others, which then goes on.
    void stoppedRunningLocked() REQUIRES(mutex);
    std::vector<Thread*> behindOthers_ GUARDED_BY(mutex);
    // False when `deadline` (host time) passed first.
    bool waitForRestLocked(std::unique_lock<KernelLock>& lock,
                           std::optional<std::chrono::steady_clock::time_point> deadline = {}) REQUIRES(mutex);
    std::map<Thread*, uint64_t> deadlines_ GUARDED_BY(mutex);
    std::vector<Thread*> objectWaiters_ GUARDED_BY(mutex);
    std::multimap<uint64_t, std::function<void()>> hardwareTimers_ GUARDED_BY(mutex);
    void runDueHardwareTimersLocked(std::unique_lock<KernelLock>& lock) REQUIRES(mutex);  // waiting threads with a deadline
    DWORD nextId_ GUARDED_BY(mutex) = 0x40;
    std::map<DWORD, std::shared_ptr<Process>> processes_ GUARDED_BY(mutex);
    std::map<DWORD, std::shared_ptr<Thread>> threads_ GUARDED_BY(mutex);
    std::vector<std::shared_ptr<Thread>> allThreads_ GUARDED_BY(mutex);  // to stop them all
    platform::Mutex poolMutex_;
    std::condition_variable_any poolIdle_;
    std::vector<std::unique_ptr<HostWorker>> workers_ GUARDED_BY(poolMutex_);
    std::vector<HostWorker*> parkedWorkers_ GUARDED_BY(poolMutex_);
    int busyWorkers_ GUARDED_BY(poolMutex_) = 0;
    HandleTable<KernelObject> objects_{0x4B};
    std::map<uintptr_t, DWORD> handleOwners_ GUARDED_BY(mutex);
    std::map<std::u16string, std::weak_ptr<KernelObject>> names_ GUARDED_BY(mutex);
};

// What a subsystem above the kernel keeps for each thread (the window system's message queue).
// The kernel makes it with the thread, through the maker the device hands it, and drops it with
// the thread; it knows nothing of what is inside.
class ThreadAttachment {
public:
    virtual ~ThreadAttachment() = default;
    // Called under the kernel lock as the thread finishes, to let go of whoever waits on it.
    virtual void threadFinishedLocked(Kernel& kernel) REQUIRES(kernel.mutex) {}
};

}  // namespace platform
