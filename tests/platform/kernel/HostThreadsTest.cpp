// Device threads run on host threads that are kept and handed the next device thread: a device
// thread must still start as a new thread does, whatever ran on its host thread before.
#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

#include "platform/kernel/Kernel.h"
#include "tests/platform/kernel/DeviceProgram.h"

using testing_support::BareDevice;

TEST(HostThreads, EachDeviceThreadStartsAfreshOnAHostThreadUsedBefore) {
    BareDevice phone;
    ASSERT_TRUE(phone.booted());
    struct Seen {
        DWORD errorAtStart;
        bool tokenAtStart;  // a wcstok(nullptr) that found a position left by an earlier thread
        std::thread::id host;
        DWORD threadId;
    };
    std::vector<Seen> seen;
    static WCHAR words[] = u"one two three";
    constexpr DWORD Runs = 12;
    for (DWORD i = 0; i < Runs; ++i) {
        // The host thread of the run before parks a moment after its device thread ended: once
        // it has, the next device thread must go to it.
        if (i > 0) {
            auto patience = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (phone.device().kernel().parkedHostThreads() == 0 && std::chrono::steady_clock::now() < patience)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            ASSERT_GT(phone.device().kernel().parkedHostThreads(), 0u) << "run " << i;
        }
        phone.run([&seen, i] {
            seen.push_back({GetLastError(), wcstok(nullptr, u" ") != nullptr, std::this_thread::get_id(),
                            GetCurrentThreadId()});
            SetLastError(1234 + i);  // left behind on the host thread
            wcstok(words, u" ");      // and a position inside `words`
            return 0;
        });
    }
    ASSERT_EQ(seen.size(), size_t(Runs));
    std::set<std::thread::id> hosts;
    std::set<DWORD> threads;
    for (const Seen& each : seen) {
        EXPECT_EQ(each.errorAtStart, DWORD(ERROR_SUCCESS));
        EXPECT_FALSE(each.tokenAtStart);
        hosts.insert(each.host);
        threads.insert(each.threadId);
    }
    // One after another, the processes' threads come to the host thread used before, yet each
    // is a thread of its own.
    EXPECT_EQ(hosts.size(), 1u);
    EXPECT_EQ(threads.size(), size_t(Runs));
}

TEST(HostThreads, ThreadsRunningTogetherHaveHostThreadsOfTheirOwn) {
    BareDevice phone;
    ASSERT_TRUE(phone.booted());
    std::thread::id mainHost, workerHost;
    DWORD workerResult = 0;
    phone.run([&] {
        mainHost = std::this_thread::get_id();
        HANDLE worker = CreateThread(
            nullptr, 0,
            [](LPVOID parameter) -> DWORD {
                *static_cast<std::thread::id*>(parameter) = std::this_thread::get_id();
                return 5;
            },
            &workerHost, 0, nullptr);
        if (!worker) return 1;
        WaitForSingleObject(worker, INFINITE);
        GetExitCodeThread(worker, &workerResult);
        CloseHandle(worker);
        return 0;
    });
    EXPECT_EQ(workerResult, 5u);
    EXPECT_NE(workerHost, std::thread::id());
    EXPECT_NE(workerHost, mainHost);
}

// The phone has one processor: every device thread, whichever host thread carries it, runs on the
// host core the device chose as it started, and so does a host thread that joins them.
TEST(HostThreads, TheDevicesThreadsShareOneHostCore) {
    BareDevice phone;
    ASSERT_TRUE(phone.booted());
    platform::Device& device = phone.device();
    int core = device.kernel().hostCore();
    if (core < 0) GTEST_SKIP() << "the host does not say which core a thread runs on";
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
    if (CPU_COUNT(&allowed) < 2) GTEST_SKIP() << "this process may use one core only";
    std::vector<int> cores;
    for (int run = 0; run < 3; ++run) {
        phone.run([&cores] {
            HANDLE worker = CreateThread(
                nullptr, 0,
                [](LPVOID parameter) -> DWORD {
                    static_cast<std::vector<int>*>(parameter)->push_back(sched_getcpu());
                    return 0;
                },
                &cores, 0, nullptr);
            if (!worker) return 1;
            WaitForSingleObject(worker, INFINITE);
            CloseHandle(worker);
            cores.push_back(sched_getcpu());
            return 0;
        });
    }
    EXPECT_EQ(cores, std::vector<int>(6, core));
    // A host thread joins them when asked, and only then.
    std::thread host([&] {
        cpu_set_t before;
        CPU_ZERO(&before);
        pthread_getaffinity_np(pthread_self(), sizeof before, &before);
        EXPECT_GT(CPU_COUNT(&before), 1);
        device.keepHostThreadOnCore();
        EXPECT_EQ(sched_getcpu(), core);
    });
    host.join();
}

// While the device is held at rest (its screen being read), a process started from a host thread
// does not run yet: it starts once the hold ends.
TEST(HostThreads, AThreadStartedWhileTheDeviceIsHeldAtRestWaitsForTheHoldToEnd) {
    BareDevice phone;
    ASSERT_TRUE(phone.booted());
    platform::Device& device = phone.device();
    static std::atomic<bool> ran;
    ran = false;
    device.install(platform::Executable{u"\\Windows\\late.exe", [](HINSTANCE, HINSTANCE, LPWSTR, int) {
                                            ran = true;
                                            return 0;
                                        }});
    bool ranDuringHold = true;
    bool held = device.kernel().atRest(
        [&] {
            device.startProcess(u"\\Windows\\late.exe", u"");
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            ranDuringHold = ran.load();
        },
        std::chrono::milliseconds(2000));
    ASSERT_TRUE(held);
    EXPECT_FALSE(ranDuringHold);
    device.waitIdle();
    EXPECT_TRUE(ran.load());
}
