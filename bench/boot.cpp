// Base lines for the device: a boot until every thread waits, and a second start of the program
// from its start to the moment the resident process has handled its request.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/kernel/Device.h"
#include "sim/Phone.h"

namespace {

std::string makeFolder() {
    char pattern[] = "/tmp/pomodan-bench-XXXXXX";
    return mkdtemp(pattern);
}

void removeFolder(const std::string& folder) {
    std::string command = "rm -rf '" + folder + "'";
    (void)std::system(command.c_str());
}

void BootToIdle(benchmark::State& state) {
    std::string folder = makeFolder();
    for (auto _ : state) {
        sim::PhoneOptions options;
        options.folder = folder;
        options.fresh = true;
        sim::Phone phone(options);
        std::string error;
        if (!phone.boot(&error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        phone.device().waitIdle();
        state.PauseTiming();
        phone.shutdown();
        state.ResumeTiming();
    }
    removeFolder(folder);
}
BENCHMARK(BootToIdle)->Unit(benchmark::kMillisecond);

void SecondStartRoundTrip(benchmark::State& state) {
    std::string folder = makeFolder();
    sim::PhoneOptions options;
    options.folder = folder;
    options.fresh = true;
    sim::Phone phone(options);
    std::string error;
    if (!phone.boot(&error)) {
        state.SkipWithError(error.c_str());
        removeFolder(folder);
        return;
    }
    platform::Device& device = phone.device();
    device.startProcess(sim::Phone::programPath, u"-startup");
    device.waitIdle();
    for (auto _ : state) {
        // The second process posts its request and ends; idle means the resident one handled it.
        device.startProcess(sim::Phone::programPath, u"-startup");
        device.waitIdle();
    }
    phone.shutdown();
    removeFolder(folder);
}
BENCHMARK(SecondStartRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
