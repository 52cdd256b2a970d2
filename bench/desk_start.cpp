// The desk window's start: from launching pomodan-phone to its first frame on the screen, and
// the most memory the process held on the way (its peak resident set, from wait4).
//
// The phone runs on an X display of its own (Xvfb, 1280 x 1400, so 2x fits), or on the one
// POMODAN_BENCH_DISPLAY names. POMODAN_PHONE names the binary; by default the pomodan-phone
// beside this build's bench/ folder. Without Xvfb, or when it does not start, each benchmark
// ends at once as "skipped" (reported through SkipWithError, the only way this Google Benchmark
// has), which is not a failure of the run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const char* const finishLine = "pomodan: the first frame is on the screen";
constexpr int launchPatienceMs = 30000;  // a phone that has not shown a frame by then has failed

std::string phoneBinary() {
    if (const char* named = std::getenv("POMODAN_PHONE"); named && *named) return named;
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    if (error) return "pomodan-phone";
    return (self.parent_path().parent_path() / "pomodan-phone").string();
}

std::vector<std::string> environmentWith(const std::string& display) {
    std::vector<std::string> out;
    for (char** each = environ; *each; ++each) {
        std::string entry = *each;
        if (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY=") ||
            entry.starts_with("POMODAN_EXIT_AFTER_FIRST_FRAME="))
            continue;
        out.push_back(entry);
    }
    out.push_back("DISPLAY=" + display);
    out.push_back("POMODAN_EXIT_AFTER_FIRST_FRAME=1");
    return out;
}

// Starts `argv` with standard output to /dev/null and its descriptor `piped` into a pipe whose
// reading end comes back in *readEnd (standard error too goes to /dev/null unless piped); -1 on
// failure.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& environment, int piped,
            int* readEnd, std::string* why) {
    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        *why = std::string("pipe: ") + std::strerror(errno);
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (piped != 2) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], piped);
    std::vector<char*> args, env;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const std::string& e : environment) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (failed) {
        close(pipeEnds[0]);
        *why = "cannot start " + argv[0] + ": " + std::strerror(failed);
        return -1;
    }
    *readEnd = pipeEnds[0];
    return pid;
}

// Reads from `fd` until `wanted` has been seen (true) or the stream ends or the time is up (false).
bool readUntil(int fd, const std::string& wanted, Clock::time_point until, std::string* seen) {
    char buffer[4096];
    while (seen->find(wanted) == std::string::npos) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count());
        if (left <= 0) return false;
        pollfd waiting{fd, POLLIN, 0};
        int ready = poll(&waiting, 1, left);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        seen->append(buffer, size_t(got));
    }
    return true;
}

// An X server of our own for the whole run, ended when the process ends.
class OwnDisplay {
public:
    static OwnDisplay& get() {
        static OwnDisplay display;
        return display;
    }
    const std::string& name() const { return name_; }
    const std::string& problem() const { return problem_; }

    ~OwnDisplay() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }

private:
    OwnDisplay() {
        // -displayfd: Xvfb picks a free display number and writes it once it takes connections.
        // -noreset: like a desktop's server, it does not start over each time its last client
        // leaves (which would compile its keymap again while the next phone waits for it).
        std::vector<std::string> argv = {"/usr/bin/Xvfb", "-displayfd", "3", "-noreset", "-nolisten", "tcp",
                                         "-screen", "0", "1280x1400x24"};
        if (access(argv[0].c_str(), X_OK) != 0) {
            problem_ = "skipped: no Xvfb at /usr/bin/Xvfb and no POMODAN_BENCH_DISPLAY";
            return;
        }
        std::vector<std::string> environment;
        for (char** each = environ; *each; ++each) environment.push_back(*each);
        int output = -1;
        std::string why;
        pid_ = spawn(argv, environment, 3, &output, &why);
        if (pid_ < 0) {
            problem_ = "skipped: " + why;
            return;
        }
        std::string seen;
        bool said = readUntil(output, "\n", Clock::now() + std::chrono::seconds(10), &seen);
        close(output);
        seen.resize(seen.find_first_not_of("0123456789"));
        if (!said || seen.empty()) {
            problem_ = "skipped: Xvfb did not start within 10 s";
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            pid_ = -1;
            return;
        }
        name_ = ":" + seen;
    }

    pid_t pid_ = -1;
    std::string name_;
    std::string problem_;
};

std::string howItEnded(int status) {
    if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) return "killed by signal " + std::to_string(WTERMSIG(status));
    return "wait status " + std::to_string(status);
}

struct Launch {
    std::string problem;  // empty when the phone showed its frame and ended well
    double firstFrameMs = 0;
    double peakMB = 0;
};

Launch launchOnce(const std::string& display, const std::vector<std::string>& arguments) {
    Launch launch;
    std::vector<std::string> argv = {phoneBinary()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    int errorOut = -1;
    Clock::time_point started = Clock::now();
    pid_t pid = spawn(argv, environmentWith(display), 2, &errorOut, &launch.problem);
    if (pid < 0) return launch;
    std::string seen;
    bool shown = readUntil(errorOut, finishLine, started + std::chrono::milliseconds(launchPatienceMs), &seen);
    Clock::time_point frame = Clock::now();
    bool late = !shown && frame - started >= std::chrono::milliseconds(launchPatienceMs);
    if (late) kill(pid, SIGKILL);
    // The rest of what it says, until it closes the stream as it ends (or ten seconds).
    std::string rest;
    readUntil(errorOut, std::string(1, '\0'), Clock::now() + std::chrono::seconds(10), &rest);
    close(errorOut);
    int status = 0;
    rusage usage{};
    // Its stream closes a moment before it can be waited for: ten seconds to end, then killed.
    bool hung = false;
    Clock::time_point until = Clock::now() + std::chrono::seconds(10);
    for (pid_t ended = 0; ended != pid;) {
        ended = wait4(pid, &status, hung ? 0 : WNOHANG, &usage);
        if (ended < 0 && errno != EINTR) break;
        if (ended == 0 && Clock::now() > until) {
            hung = true;
            kill(pid, SIGKILL);
        } else if (ended == 0) {
            usleep(500);
        }
    }
    if (hung && shown) {
        launch.problem = "the phone did not end after its first frame";
    } else if (!shown && !late) {
        launch.problem = "the phone ended before its first frame (" + howItEnded(status) + "): " + seen;
    } else if (!shown) {
        launch.problem = "no first frame within " + std::to_string(launchPatienceMs / 1000) + " s; it said: " + seen;
    } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        launch.problem = "the phone ended badly (" + howItEnded(status) + "): " + seen + rest;
    }
    launch.firstFrameMs = std::chrono::duration<double, std::milli>(frame - started).count();
    launch.peakMB = double(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    return launch;
}

std::string displayForRun(std::string* problem) {
    if (const char* given = std::getenv("POMODAN_BENCH_DISPLAY"); given && *given) return given;
    OwnDisplay& own = OwnDisplay::get();
    *problem = own.problem();
    return own.name();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// One iteration, one launch. freshDevice: every launch makes a new phone (--new), as the first
// start does; otherwise the device is made once, untimed, and every launch opens it again.
void startDesk(benchmark::State& state, bool freshDevice) {
    std::string problem;
    std::string display = displayForRun(&problem);
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    char folderTemplate[] = "/tmp/pomodan-bench-desk-XXXXXX";
    if (!mkdtemp(folderTemplate)) {
        state.SkipWithError("cannot make a folder for the device");
        return;
    }
    fs::path folder = folderTemplate;
    std::string device = (folder / "device").string();
    std::vector<std::string> arguments = {"--device", device, "--new"};
    if (!freshDevice) {
        Launch first = launchOnce(display, arguments);
        if (!first.problem.empty()) {
            state.SkipWithError(first.problem.c_str());
            fs::remove_all(folder);
            return;
        }
        arguments.pop_back();
    }
    std::vector<double> times, peaks;
    for (auto _ : state) {
        Launch launch = launchOnce(display, arguments);
        if (!launch.problem.empty()) {
            state.SkipWithError(launch.problem.c_str());
            break;
        }
        state.SetIterationTime(launch.firstFrameMs / 1000);
        times.push_back(launch.firstFrameMs);
        peaks.push_back(launch.peakMB);
    }
    fs::remove_all(folder);
    if (times.empty()) return;
    state.counters["frame_ms_min"] = *std::min_element(times.begin(), times.end());
    state.counters["frame_ms_median"] = median(times);
    state.counters["frame_ms_max"] = *std::max_element(times.begin(), times.end());
    state.counters["peak_MB_median"] = median(peaks);
    state.counters["peak_MB_max"] = *std::max_element(peaks.begin(), peaks.end());
    state.SetLabel("goal: first frame <= 50 ms, peak <= 40 MB");
}

void BM_DeskStart(benchmark::State& state) { startDesk(state, false); }
void BM_DeskStartNewPhone(benchmark::State& state) { startDesk(state, true); }

BENCHMARK(BM_DeskStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_DeskStartNewPhone)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
