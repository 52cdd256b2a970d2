// Composing the screen from the windows' pictures, with the title bar: the work behind every
// screenshot and every frame of the desk window.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/BenchPhone.h"
#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "sim/Phone.h"

namespace {

void ComposeScreen(benchmark::State& state) {
    bench::TempFolder folder;
    std::unique_ptr<sim::Phone> phone = bench::bootPhone(state, folder.path(), true);
    if (!phone) return;
    // The editor in front of the home screen: two full-screen windows and the menu bar.
    phone->device().startProcess(sim::Phone::programPath, u"");
    phone->device().waitIdle();
    for (auto _ : state) {
        auto screen = phone->device().screen();
        benchmark::DoNotOptimize(screen->data());
    }
    phone->shutdown();
}
BENCHMARK(ComposeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
