// Device threads run on host threads that are kept and handed the next device thread: a device
// thread must still start as a new thread does, whatever ran on its host thread before.
#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "tests/kernel/DeviceProgram.h"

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
    // One after another, the processes' threads come to host threads used before (which one is
    // free when the next starts is up to the host's scheduling), yet each is a thread of its own.
    EXPECT_LT(hosts.size(), size_t(Runs));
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
