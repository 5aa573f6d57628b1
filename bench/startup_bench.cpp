// Start-up of the expression calculator against a bare Qt Widgets window with a menu bar and text,
// both started as new processes, alternately, in the same run: the medians of the time to the
// first window's map and to its first painted frame, and of the peak resident memory, and the
// program's ratio to the baseline for each. Without a display the windows are painted by Qt's
// offscreen platform.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

long long monotonicNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

struct Startup
{
    double mapMs = -1;   // from spawning the probe to its first window's exposure
    double paintMs = -1; // to its first painted and flushed frame
    double peakMiB = -1; // the probe's peak resident memory
    std::string failure; // what went wrong, when the figures are negative
};

Startup failed(const char* mode, const std::string& what)
{
    Startup none;
    none.failure = std::string("the start-up probe failed (") + mode + "): " + what;
    return none;
}

// One start of the probe.
Startup startup(const char* mode)
{
    int output[2];
    if (pipe(output) != 0) {
        return failed(mode, "no pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, output[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    char probe[] = VQ_STARTUP_PROBE;
    std::string modeArgument = mode;
    char* arguments[] = {probe, modeArgument.data(), nullptr};

    const long long start = monotonicNanoseconds();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, probe, &actions, nullptr, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string text;
    char buffer[64];
    for (ssize_t got; spawned == 0 && (got = read(output[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(output[0]);
    int status = 0;
    rusage usage{};
    long long mapped = 0;
    long long painted = 0;
    if (spawned != 0 || wait4(child, &status, 0, &usage) != child) {
        return failed(mode, "not started");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return failed(mode, WIFSIGNALED(status) ? "signal " + std::to_string(WTERMSIG(status))
                                                : "exit status " + std::to_string(status));
    }
    if (std::sscanf(text.c_str(), "%lld %lld", &mapped, &painted) != 2 || mapped == 0) {
        return failed(mode, "it printed \"" + text + "\"");
    }
    Startup one;
    one.mapMs = static_cast<double>(mapped - start) / 1e6;
    one.paintMs = static_cast<double>(painted - start) / 1e6;
    one.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux counts in KiB
    return one;
}

// A busy shared display refuses a connection now and then; a probe that fails twice in a row
// fails the benchmark.
Startup startupTwice(const char* mode)
{
    Startup one = startup(mode);
    return one.failure.empty() ? one : startup(mode);
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Series
{
    std::vector<double> map, paint, peak;

    void add(const Startup& one)
    {
        map.push_back(one.mapMs);
        paint.push_back(one.paintMs);
        peak.push_back(one.peakMiB);
    }
};

void BM_StartupToFirstPaint(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    Series bare;
    Series main;
    bool mainFirst = false;
    for (auto _ : state) {
        mainFirst = !mainFirst; // alternate, so that neither always starts with warm caches
        const Startup first = startupTwice(mainFirst ? "main" : "bare");
        const Startup second = startupTwice(mainFirst ? "bare" : "main");
        const Startup& mainRun = mainFirst ? first : second;
        const Startup& bareRun = mainFirst ? second : first;
        if (!mainRun.failure.empty() || !bareRun.failure.empty()) {
            state.SkipWithError((mainRun.failure + bareRun.failure).c_str());
            return;
        }
        main.add(mainRun);
        bare.add(bareRun);
        state.SetIterationTime(mainRun.paintMs / 1e3);
    }
    // The ratios are the medians of each pair's ratio: the two runs of a pair are next to each
    // other in time, so a load that comes and goes on the machine mostly cancels out.
    const auto report = [&state](const std::string& name, const std::string& unit,
                                 const std::vector<double>& bareValues,
                                 const std::vector<double>& mainValues) {
        std::vector<double> ratios;
        for (std::size_t i = 0; i < mainValues.size(); ++i) {
            ratios.push_back(mainValues[i] / bareValues[i]);
        }
        state.counters["bare_" + name + "_" + unit] = median(bareValues);
        state.counters["main_" + name + "_" + unit] = median(mainValues);
        state.counters[name + "_ratio"] = median(ratios);
    };
    report("map", "ms", bare.map, main.map);
    report("paint", "ms", bare.paint, main.paint);
    report("peak", "MiB", bare.peak, main.peak);
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
