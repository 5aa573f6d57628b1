// Start-up to the first painted expression calculator against an empty Qt Widgets window, both
// started as new processes, alternately, in the same run. Without a display the windows are
// painted by Qt's offscreen platform.
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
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

// Milliseconds from spawning the probe to its first painted frame; negative on failure.
double startupMilliseconds(const char* mode)
{
    int output[2];
    if (pipe(output) != 0) {
        return -1;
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
    if (spawned != 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0 || text.empty()) {
        return -1;
    }
    return static_cast<double>(std::atoll(text.c_str()) - start) / 1e6;
}

double median(std::vector<double> values)
{
    std::ranges::sort(values);
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_StartupToFirstPaint(benchmark::State& state)
{
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    std::vector<double> bare;
    std::vector<double> main;
    bool mainFirst = false;
    for (auto _ : state) {
        mainFirst = !mainFirst; // alternate, so that neither always starts with warm caches
        const double first = startupMilliseconds(mainFirst ? "main" : "bare");
        const double second = startupMilliseconds(mainFirst ? "bare" : "main");
        const double mainMs = mainFirst ? first : second;
        const double bareMs = mainFirst ? second : first;
        if (mainMs < 0 || bareMs < 0) {
            state.SkipWithError("the start-up probe failed");
            return;
        }
        main.push_back(mainMs);
        bare.push_back(bareMs);
        state.SetIterationTime(mainMs / 1e3);
    }
    state.counters["bare_median_ms"] = median(bare);
    state.counters["main_median_ms"] = median(main);
    state.counters["ratio_main_to_bare"] = median(main) / median(bare);
}
BENCHMARK(BM_StartupToFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
