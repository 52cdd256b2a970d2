// Base lines for the device: a boot until every thread waits, and a second start of the program
// from its start to the moment the resident process has handled its request.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchPhone.h"
#include "platform/kernel/Device.h"
#include "sim/Phone.h"

namespace {

void BootToIdle(benchmark::State& state) {
    bench::TempFolder folder;
    for (auto _ : state) {
        std::unique_ptr<sim::Phone> phone = bench::bootPhone(state, folder.path(), true);
        if (!phone) break;
        phone->device().waitIdle();
        state.PauseTiming();
        phone->shutdown();
        state.ResumeTiming();
    }
}
BENCHMARK(BootToIdle)->Unit(benchmark::kMillisecond);

void SecondStartRoundTrip(benchmark::State& state) {
    bench::TempFolder folder;
    std::unique_ptr<sim::Phone> phone = bench::bootPhone(state, folder.path(), true);
    if (!phone) return;
    platform::Device& device = phone->device();
    device.startProcess(sim::Phone::programPath, u"-startup");
    device.waitIdle();
    for (auto _ : state) {
        // The second process posts its request and ends; idle means the resident one handled it.
        device.startProcess(sim::Phone::programPath, u"-startup");
        device.waitIdle();
    }
    phone->shutdown();
}
BENCHMARK(SecondStartRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace
