// Composing the screen from the windows' pictures, with the title bar: the work behind every
// screenshot and every frame of the desk window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/gdi/Surface.h"
#include "platform/kernel/Device.h"
#include "sim/Phone.h"

namespace {

void ComposeScreen(benchmark::State& state) {
    char pattern[] = "/tmp/pomodan-bench-XXXXXX";
    std::string folder = mkdtemp(pattern);
    {
        sim::PhoneOptions options;
        options.folder = folder;
        options.fresh = true;
        sim::Phone phone(options);
        std::string error;
        if (!phone.boot(&error)) {
            state.SkipWithError(error.c_str());
        } else {
            // The editor in front of the home screen: two full-screen windows and the menu bar.
            phone.device().startProcess(sim::Phone::programPath, u"");
            phone.device().waitIdle();
            for (auto _ : state) {
                auto screen = phone.device().screen();
                benchmark::DoNotOptimize(screen->data());
            }
            phone.shutdown();
        }
    }
    std::string command = "rm -rf '" + folder + "'";
    (void)std::system(command.c_str());
}
BENCHMARK(ComposeScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
