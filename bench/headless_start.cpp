// Whole runs of the phone as a user starts it from the shell: pomodan-phone --headless on a
// device whose right menu holds N entries, with a script that starts the editor (`start`), or
// that asks for the popup (`start -showmenu`) and takes its first frame (`shot`); and
// `pomodan-phone --help`, the process's own start. Each run is timed from its launch to its end,
// shutdown included. The menu's entries are shortcuts to programs of one folder, half of which
// are there, each spelled in other case than on the storage, as a menu typed by hand has them.
//
// Each figure is the best of the runs (the machine's other work only ever adds to a run), with
// the median beside it; the ratio is of the best runs: 1,000 entries over 10. Beside the wall
// time, the processor time the run took (user and system, from its exit), which neither waiting
// for a busy machine's processors nor the host kernel's own waits add to.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "bench/ProcessLaunch.h"
#include "tests/menu/MenuBytes.h"

namespace {

namespace fs = std::filesystem;

constexpr double GoalOverTen = 1.3;

// Runs the phone with `arguments` to its end; its time in milliseconds, or a negative number with
// *problem said. `processor`, when given, gets the processor time it took, in milliseconds.
double runOnce(const std::vector<std::string>& arguments, std::string* problem, double* processor = nullptr) {
    std::vector<std::string> argv = {bench::phoneBinary()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int output = -1;
    auto started = bench::Clock::now();
    pid_t pid = bench::spawn(argv, bench::environmentWithout({"DISPLAY=", "WAYLAND_DISPLAY="}, {}), 2, &output, problem);
    if (pid < 0) return -1;
    std::string said;
    bench::readUntil(output, std::string(1, '\0'), started + std::chrono::seconds(30), &said);
    close(output);
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    double took = std::chrono::duration<double, std::milli>(bench::Clock::now() - started).count();
    auto milliseconds = [](const timeval& t) { return double(t.tv_sec) * 1000 + double(t.tv_usec) / 1000; };
    if (processor) *processor = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        *problem = "the phone ended with " + bench::howItEnded(status) + ": " + said;
        return -1;
    }
    return took;
}

void writeFile(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// A device made once for each size of menu, kept for the whole run.
struct BenchDevice {
    fs::path folder;
    std::string problem;
};

// The devices made, removed when the run ends.
struct Devices : std::map<int, BenchDevice> {
    ~Devices() {
        std::error_code error;
        for (auto& [entries, device] : *this)
            if (!device.folder.empty()) fs::remove_all(device.folder, error);
    }
};

BenchDevice& deviceWith(int entries) {
    static Devices devices;
    auto found = devices.find(entries);
    if (found != devices.end()) return found->second;
    BenchDevice& made = devices[entries];
    char pattern[] = "/tmp/pomodan-bench-start-XXXXXX";
    if (!mkdtemp(pattern)) {
        made.problem = "cannot make a folder for the device";
        return made;
    }
    made.folder = pattern;
    std::string device = (made.folder / "device").string();
    writeFile(made.folder / "nothing.scn", "wait 0\n");
    if (runOnce({"--headless", "--device", device, "--new", "--script", (made.folder / "nothing.scn").string()},
                &made.problem) < 0)
        return made;
    fs::path files = made.folder / "device" / "files";
    using namespace menu_testing;
    Bytes menu = record(1, u"Pomodan");
    for (int i = 0; i < entries; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "tool%04d.exe", i);
        if (i % 2 == 0) writeFile(files / "Programs" / ("T" + std::string(name + 1)), "");
        std::u16string target = u"\\programs\\";
        for (const char* c = name; *c; ++c) target += char16_t(*c);
        Bytes one = record(0, u"程序 " + std::u16string(1, char16_t(u'0' + i % 10)), target);
        menu.insert(menu.end(), one.begin(), one.end());
    }
    menu = join({menu, end(), end()});
    writeFile(files / "Program Files" / "Pomodan" / "default.menu", std::string(menu.begin(), menu.end()));
    writeFile(made.folder / "editor.scn", "start\n");
    writeFile(made.folder / "showmenu.scn", "start -showmenu\nshot " + (made.folder / "shown.png").string() + "\n");
    return made;
}

struct BestRuns {
    double wall = 0, processor = 0;
};
std::map<std::string, BestRuns>& bestOfTen() {  // by script, the best runs with 10 entries
    static std::map<std::string, BestRuns> figures;
    return figures;
}

void timeRuns(benchmark::State& state, const std::vector<std::string>& arguments, std::vector<double>* times,
              std::vector<double>* processorTimes = nullptr) {
    for (auto _ : state) {
        std::string problem;
        double processor = 0;
        double took = runOnce(arguments, &problem, &processor);
        if (took < 0) {
            state.SkipWithError(problem.c_str());
            return;
        }
        state.SetIterationTime(took / 1000);
        times->push_back(took);
        if (processorTimes) processorTimes->push_back(processor);
    }
}

void wholeRun(benchmark::State& state, const std::string& script) {
    const int entries = int(state.range(0));
    BenchDevice& device = deviceWith(entries);
    if (!device.problem.empty()) {
        state.SkipWithError(device.problem.c_str());
        return;
    }
    std::vector<double> times, processorTimes;
    timeRuns(state,
             {"--headless", "--device", (device.folder / "device").string(), "--script",
              (device.folder / (script + ".scn")).string(), "--log", "/dev/null"},
             &times, &processorTimes);
    if (times.empty()) return;
    BestRuns best{*std::min_element(times.begin(), times.end()),
                  *std::min_element(processorTimes.begin(), processorTimes.end())};
    state.counters["run_ms_min"] = best.wall;
    state.counters["run_ms_median"] = bench::median(times);
    state.counters["cpu_ms_min"] = best.processor;
    if (entries == 10) bestOfTen()[script] = best;
    auto ten = bestOfTen().find(script);
    if (entries != 10 && ten != bestOfTen().end()) {
        state.counters["over_ten_entries"] = best.wall / ten->second.wall;
        state.counters["cpu_over_ten_entries"] = best.processor / ten->second.processor;
        char label[64];
        std::snprintf(label, sizeof label, "goal: over ten entries <= %.1fx", GoalOverTen);
        state.SetLabel(label);
    }
}

void BM_EditorStart(benchmark::State& state) { wholeRun(state, "editor"); }
void BM_ShowMenuStart(benchmark::State& state) { wholeRun(state, "showmenu"); }

// The process alone: its libraries loaded, the arguments read, the usage printed.
void BM_HelpStart(benchmark::State& state) {
    std::vector<double> times;
    timeRuns(state, {"--help"}, &times);
    if (times.empty()) return;
    state.counters["run_ms_min"] = *std::min_element(times.begin(), times.end());
    state.counters["run_ms_median"] = bench::median(times);
}

}  // namespace

BENCHMARK(BM_EditorStart)->Arg(10)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_ShowMenuStart)->Arg(10)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_HelpStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
