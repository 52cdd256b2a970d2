#include "platform/kernel/Kernel.h"

#include <algorithm>

#include "platform/base/Errors.h"
#include "platform/kernel/HostCore.h"
#include "platform/text/Utf.h"
#include "platform/text/WideText.h"

namespace platform {

namespace {
thread_local Thread* currentDeviceThread = nullptr;

HINSTANCE instanceFor(DWORD processId) {
    // Instances look like module base addresses; one per process.
    return reinterpret_cast<HINSTANCE>(uintptr_t(0x00010000) + uintptr_t(processId) * 0x10000);
}
}  // namespace

Kernel::Kernel(Device& device) : device_(device), hostCore_(currentHostCore()) {}

void Kernel::keepHostThreadOnCore() { keepHostThreadOn(hostCore_); }

Kernel::~Kernel() { stopAll(); }

DWORD Kernel::tickCount() const { return DWORD(device_.config().startTick + now_); }

Thread* Kernel::currentThread() { return currentDeviceThread; }

Process* Kernel::currentProcess() {
    Thread* thread = currentThread();
    return thread ? thread->process.get() : nullptr;
}

// --- Scheduling ---

void Kernel::blockLocked(std::unique_lock<KernelLock>& lock, Thread& thread, std::optional<uint64_t> deadline) {
    if (thread.terminating) throw ThreadExit{};
    if (deadline && *deadline <= now_) return;
    thread.waiting = true;
    if (deadline) deadlines_[&thread] = *deadline;
    stoppedRunningLocked();
    sleepUntil(lock, *thread.wakeup, [&] {
        mutex.assertHeld();
        return !thread.waiting && heldAtRest_ == 0;
    });
    deadlines_.erase(&thread);
    if (thread.terminating) throw ThreadExit{};
}

bool Kernel::blockBehindOthersLocked(std::unique_lock<KernelLock>& lock, Thread& thread,
                                     std::optional<uint64_t> deadline, std::chrono::milliseconds patience) {
    if (thread.terminating) throw ThreadExit{};
    if (running_ <= 1) return true;
    if (deadline && *deadline <= now_) return false;
    thread.waiting = true;
    thread.behindOthers = false;
    if (deadline) deadlines_[&thread] = *deadline;
    behindOthers_.push_back(&thread);
    stoppedRunningLocked();
    auto until = std::chrono::steady_clock::now() + patience;
    bool patient = true;
    while (thread.waiting || heldAtRest_ != 0) {
        lock.unlock();
        bool signalled = patient ? thread.wakeup->waitUntil(until) : (thread.wakeup->wait(), true);
        lock.lock();
        if (!signalled) {
            patient = false;
            if (thread.waiting) {
                thread.behindOthers = true;
                wakeLocked(thread);
            }
        }
    }
    behindOthers_.erase(std::find(behindOthers_.begin(), behindOthers_.end(), &thread));
    deadlines_.erase(&thread);
    if (thread.terminating) throw ThreadExit{};
    return thread.behindOthers;
}

void Kernel::stoppedRunningLocked() {
    if (--running_ != 0) return;
    bool woke = false;
    for (Thread* waiter : behindOthers_) {
        if (!waiter->waiting) continue;
        waiter->behindOthers = true;
        wakeLocked(*waiter);
        woke = true;
    }
    if (!woke) cameToRestLocked();
}

void Kernel::wakeLocked(Thread& thread) {
    if (!thread.waiting) return;
    thread.waiting = false;
    ++running_;
    // While the threads are held at rest the thread could not go on: atRest lets it go after.
    if (heldAtRest_ == 0) mutex.signalOnUnlock(thread.wakeup);
}

void Kernel::cameToRestLocked() {
    for (const std::shared_ptr<Wakeup>& waiter : idleWaiters_) mutex.signalOnUnlock(waiter);
}

bool Kernel::waitForRestLocked(std::unique_lock<KernelLock>& lock,
                               std::optional<std::chrono::steady_clock::time_point> deadline) {
    if (running_ == 0) return true;
    const std::shared_ptr<Wakeup>& self = hostThreadWakeup();
    idleWaiters_.push_back(self);
    bool inTime = true;
    while (running_ != 0 && inTime) {
        lock.unlock();
        inTime = deadline ? self->waitUntil(*deadline) : (self->wait(), true);
        lock.lock();
    }
    idleWaiters_.erase(std::find(idleWaiters_.begin(), idleWaiters_.end(), self));
    return running_ == 0;
}

bool Kernel::idle() {
    platform::LockGuard guard(mutex);
    return running_ == 0;
}

void Kernel::waitIdle() {
    platform::UniqueLock<KernelLock> lock(mutex);
    waitForRestLocked(lock);
}

bool Kernel::atRest(const std::function<void()>& action, std::chrono::milliseconds patience) {
    {
        platform::UniqueLock<KernelLock> lock(mutex);
        if (!waitForRestLocked(lock, std::chrono::steady_clock::now() + patience)) return false;
        ++heldAtRest_;
    }
    action();
    platform::LockGuard guard(mutex);
    if (--heldAtRest_ == 0)
        for (auto& [id, thread] : threads_)
            if (!thread->waiting) mutex.signalOnUnlock(thread->wakeup);  // only those woken meanwhile
    return true;
}

void Kernel::wakeObjectWaitersLocked() {
    for (Thread* waiter : objectWaiters_) wakeLocked(*waiter);
}

void Kernel::waitForObjectsLocked(std::unique_lock<KernelLock>& lock, Thread& thread, std::optional<uint64_t> deadline) {
    objectWaiters_.push_back(&thread);
    try {
        blockLocked(lock, thread, deadline);
    } catch (...) {
        objectWaiters_.erase(std::remove(objectWaiters_.begin(), objectWaiters_.end(), &thread), objectWaiters_.end());
        throw;
    }
    objectWaiters_.erase(std::remove(objectWaiters_.begin(), objectWaiters_.end(), &thread), objectWaiters_.end());
}

void Kernel::at(uint64_t due, std::function<void()> action) {
    platform::LockGuard guard(mutex);
    hardwareTimers_.emplace(due, std::move(action));
}

void Kernel::runDueHardwareTimersLocked(std::unique_lock<KernelLock>& lock) {
    while (!hardwareTimers_.empty() && hardwareTimers_.begin()->first <= now_) {
        std::function<void()> action = std::move(hardwareTimers_.begin()->second);
        hardwareTimers_.erase(hardwareTimers_.begin());
        lock.unlock();
        action();
        lock.lock();
    }
}

std::optional<uint64_t> Kernel::earliestDeadlineLocked(uint64_t limit) {
    std::optional<uint64_t> best;
    if (!hardwareTimers_.empty() && hardwareTimers_.begin()->first <= limit) best = hardwareTimers_.begin()->first;
    for (auto& [thread, due] : deadlines_) {
        if (due <= limit && (!best || due < *best)) best = due;
    }
    return best;
}

std::optional<uint64_t> Kernel::nextDeadline() {
    platform::LockGuard guard(mutex);
    return earliestDeadlineLocked(UINT64_MAX);
}

void Kernel::advance(uint32_t milliseconds) {
    platform::UniqueLock<KernelLock> lock(mutex);
    uint64_t target = now_ + milliseconds;
    for (;;) {
        waitForRestLocked(lock);
        std::optional<uint64_t> next = earliestDeadlineLocked(target);
        if (!next) {
            now_ = target;
            break;
        }
        now_ = std::max(now_.load(), *next);
        for (auto& [thread, due] : deadlines_) {
            if (due <= now_) wakeLocked(*thread);
        }
        runDueHardwareTimersLocked(lock);
    }
    waitForRestLocked(lock);
}

void Kernel::advanceTo(uint64_t time) {
    platform::UniqueLock<KernelLock> lock(mutex);
    if (time <= now_) return;
    now_ = time;
    for (auto& [thread, due] : deadlines_) {
        if (due <= now_) wakeLocked(*thread);
    }
    runDueHardwareTimersLocked(lock);
}

// --- Threads and processes ---

std::shared_ptr<Thread> Kernel::createThread(const std::shared_ptr<Process>& process, std::function<DWORD()> body) {
    auto thread = std::make_shared<Thread>();
    if (makeThreadAttachment) thread->attachment = makeThreadAttachment();
    {
        platform::LockGuard guard(mutex);
        // Threads that have ended are let go of here, so a long session does not keep them all.
        allThreads_.erase(std::remove_if(allThreads_.begin(), allThreads_.end(),
                                         [](const std::shared_ptr<Thread>& t) { return t->finished; }),
                          allThreads_.end());
        thread->id = (nextId_ += 4);
        thread->process = process;
        process->threads.push_back(thread);
        threads_[thread->id] = thread;
        allThreads_.push_back(thread);
        ++running_;  // it runs from now on, so the device is not idle before it starts
    }
    runOnHostThread([this, thread, body = std::move(body)]() mutable { runThread(thread, std::move(body)); });
    return thread;
}

void Kernel::runOnHostThread(std::function<void()> job) {
    HostWorker* parked = nullptr;
    {
        platform::LockGuard guard(poolMutex_);
        ++busyWorkers_;
        if (parkedWorkers_.empty()) {
            auto worker = std::make_unique<HostWorker>();
            worker->job = std::move(job);
            HostWorker* raw = worker.get();
            workers_.push_back(std::move(worker));
            raw->host = std::thread([this, raw] { workerLoop(*raw); });
            return;
        }
        parked = parkedWorkers_.back();
        parkedWorkers_.pop_back();
        parked->job = std::move(job);
    }
    // Once the pool's lock is free, so the worker does not wake only to wait for it.
    parked->wake.signal();
}

size_t Kernel::parkedHostThreads() {
    platform::LockGuard guard(poolMutex_);
    return parkedWorkers_.size();
}

void Kernel::workerLoop(HostWorker& worker) {
    keepHostThreadOnCore();
    platform::UniqueLock<platform::Mutex> lock(poolMutex_);
    for (;;) {
        sleepUntil(lock, worker.wake, [&] { return worker.job || worker.quit; });
        if (!worker.job) return;
        std::function<void()> job = std::move(worker.job);
        worker.job = nullptr;
        lock.unlock();
        // Each device thread starts as a fresh thread would.
        SetLastError(ERROR_SUCCESS);
        resetTokenPosition();
        job();
        job = nullptr;  // what the body holds goes before the worker counts as parked
        lock.lock();
        parkedWorkers_.push_back(&worker);
        if (--busyWorkers_ <= 1) poolIdle_.notify_all();
    }
}

void Kernel::stopHostThreads() {
    std::vector<std::unique_ptr<HostWorker>> workers;
    {
        platform::UniqueLock<platform::Mutex> lock(poolMutex_);
        // Called on a device thread, the caller's own host thread is the one still busy.
        int self = currentDeviceThread ? 1 : 0;
        poolIdle_.wait(lock, [&] {
            poolMutex_.assertHeld();
            return busyWorkers_ <= self;
        });
        workers = std::move(workers_);
        workers_.clear();
        parkedWorkers_.clear();
        for (auto& worker : workers) {
            worker->quit = true;
            worker->wake.signal();
        }
    }
    for (auto& worker : workers) {
        if (!worker->host.joinable()) continue;
        if (worker->host.get_id() == std::this_thread::get_id()) worker->host.detach();
        else worker->host.join();
    }
}

void Kernel::runThread(std::shared_ptr<Thread> thread, std::function<DWORD()> body) {
    currentDeviceThread = thread.get();
    {
        // A thread started (from a host thread) while the device is held at rest starts after.
        platform::UniqueLock<KernelLock> lock(mutex);
        sleepUntil(lock, *thread->wakeup, [&] {
            mutex.assertHeld();
            return heldAtRest_ == 0;
        });
    }
    DWORD code = 0;
    bool unwound = false;
    try {
        code = body();
    } catch (const ThreadExit&) {
        unwound = true;
    }
    if (onThreadEnd) {
        try {
            onThreadEnd(*thread);
        } catch (const ThreadExit&) {
        }
    }
    std::shared_ptr<Process> process = thread->process;
    bool isMain = false;
    {
        platform::LockGuard guard(mutex);
        isMain = !process->threads.empty() && process->threads.front().lock() == thread;
    }
    if (isMain && !unwound) endProcess(process, code, thread.get());
    {
        platform::UniqueLock<KernelLock> lock(mutex);
        thread->finished = true;
        thread->exitCode = unwound ? 0 : code;
        if (thread->attachment) thread->attachment->threadFinishedLocked(*this);
        threads_.erase(thread->id);
        wakeObjectWaitersLocked();
        stoppedRunningLocked();
    }
    currentDeviceThread = nullptr;
}

void Kernel::endProcess(const std::shared_ptr<Process>& process, DWORD code, Thread* self) {
    std::vector<std::shared_ptr<Thread>> others;
    {
        platform::UniqueLock<KernelLock> lock(mutex);
        if (process->ended) return;
        process->ended = true;
        process->exitCode = code;
        for (auto& weak : process->threads) {
            std::shared_ptr<Thread> thread = weak.lock();
            if (!thread || thread.get() == self || thread->finished) continue;
            thread->terminating = true;
            wakeLocked(*thread);
            others.push_back(thread);
        }
        // The process's handles close with it.
        std::vector<uintptr_t> owned;
        for (auto& [handle, owner] : handleOwners_) {
            if (owner == process->id) owned.push_back(handle);
        }
        for (uintptr_t handle : owned) {
            handleOwners_.erase(handle);
            objects_.remove(handle);
        }
        // Wait for the other threads to unwind, so none of them runs program code of a process
        // that is gone.
        if (self) {
            for (auto& thread : others) {
                while (!thread->finished) {
                    objectWaiters_.push_back(self);
                    blockLocked(lock, *self);
                    objectWaiters_.erase(std::remove(objectWaiters_.begin(), objectWaiters_.end(), self),
                                         objectWaiters_.end());
                }
            }
        }
        processes_.erase(process->id);
    }
    device_.log().event("process-exit").number(process->id).number(int64_t(code));
}

DWORD Kernel::startProcess(const Executable& executable, std::u16string_view commandLine) {
    auto process = std::make_shared<Process>();
    {
        platform::LockGuard guard(mutex);
        process->id = (nextId_ += 4);
        process->executable = &executable;
        process->commandLine = std::u16string(commandLine);
        process->instance = instanceFor(process->id);
        processes_[process->id] = process;
    }
    device_.log().event("process-start").number(process->id).text(executable.path).text(process->commandLine);
    createThread(process, [process]() -> DWORD {
        std::u16string line = process->commandLine;
        line.push_back(u'\0');
        int code = process->executable->entry(process->instance, nullptr, line.data(), 5 /* SW_SHOW */);
        return DWORD(code);
    });
    return process->id;
}

std::shared_ptr<Process> Kernel::processOfInstance(HINSTANCE instance) {
    platform::LockGuard guard(mutex);
    for (auto& [id, process] : processes_) {
        if (process->instance == instance) return process;
    }
    return nullptr;
}

std::shared_ptr<Process> Kernel::process(DWORD id) {
    platform::LockGuard guard(mutex);
    auto it = processes_.find(id);
    return it == processes_.end() ? nullptr : it->second;
}

std::shared_ptr<Thread> Kernel::thread(DWORD id) {
    platform::LockGuard guard(mutex);
    auto it = threads_.find(id);
    return it == threads_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Process>> Kernel::processes() {
    platform::LockGuard guard(mutex);
    std::vector<std::shared_ptr<Process>> out;
    for (auto& [id, process] : processes_) out.push_back(process);
    return out;
}

void Kernel::stopAll() {
    std::vector<std::shared_ptr<Process>> live;
    {
        platform::LockGuard guard(mutex);
        for (auto& [id, process] : processes_) live.push_back(process);
        for (auto& thread : allThreads_) {
            if (!thread->finished) {
                thread->terminating = true;
                wakeLocked(*thread);
            }
        }
    }
    for (auto& process : live) {
        // A process stopped from outside has no exit code of its own.
        platform::LockGuard guard(mutex);
        if (!process->ended) {
            process->ended = true;
            process->exitCode = 0;
        }
    }
    for (auto& process : live) {
        bool log = false;
        {
            platform::LockGuard guard(mutex);
            log = processes_.erase(process->id) > 0;
        }
        if (log) device_.log().event("process-exit").number(process->id).number(int64_t(process->exitCode));
    }
    stopHostThreads();
    platform::LockGuard guard(mutex);
    allThreads_.clear();
    threads_.clear();
    handleOwners_.clear();
    objects_.clear();
    names_.clear();
    hardwareTimers_.clear();
}

// --- Kernel objects ---

HANDLE Kernel::addObject(std::shared_ptr<KernelObject> object) {
    uintptr_t handle = objects_.add(std::move(object));
    platform::LockGuard guard(mutex);
    if (Process* process = currentProcess()) handleOwners_[handle] = process->id;
    return reinterpret_cast<HANDLE>(handle);
}

std::shared_ptr<KernelObject> Kernel::object(HANDLE handle) { return objects_.find(reinterpret_cast<uintptr_t>(handle)); }

bool Kernel::closeHandle(HANDLE handle) {
    std::shared_ptr<KernelObject> object = objects_.remove(reinterpret_cast<uintptr_t>(handle));
    if (!object) return false;
    platform::LockGuard guard(mutex);
    handleOwners_.erase(reinterpret_cast<uintptr_t>(handle));
    return true;
}

std::shared_ptr<KernelObject> Kernel::namedObject(const std::u16string& name) {
    platform::LockGuard guard(mutex);
    auto it = names_.find(name);
    if (it == names_.end()) return nullptr;
    auto object = it->second.lock();
    if (!object) names_.erase(it);
    return object;
}

void Kernel::nameObject(const std::u16string& name, const std::shared_ptr<KernelObject>& object) {
    platform::LockGuard guard(mutex);
    names_[name] = object;
}

}  // namespace platform
