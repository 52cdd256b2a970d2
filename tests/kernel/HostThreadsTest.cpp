// Device threads run on host threads that are kept and handed the next device thread: a device
// thread must still start as a new thread does, whatever ran on its host thread before.
#include <gtest/gtest.h>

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
    for (DWORD i = 0; i < 3; ++i) {
        phone.run([&seen, i] {
            seen.push_back({GetLastError(), wcstok(nullptr, u" ") != nullptr, std::this_thread::get_id(),
                            GetCurrentThreadId()});
            SetLastError(1234 + i);  // left behind on the host thread
            wcstok(words, u" ");      // and a position inside `words`
            return 0;
        });
    }
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& each : seen) {
        EXPECT_EQ(each.errorAtStart, DWORD(ERROR_SUCCESS));
        EXPECT_FALSE(each.tokenAtStart);
    }
    // One after another, the processes' threads share a host thread, yet each is a thread of its own.
    EXPECT_EQ(seen[1].host, seen[0].host);
    EXPECT_EQ(seen[2].host, seen[0].host);
    EXPECT_NE(seen[1].threadId, seen[0].threadId);
    EXPECT_NE(seen[2].threadId, seen[1].threadId);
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
