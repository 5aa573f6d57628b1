/*
 * Holds the two pieces the fuzz targets share: a guard that times one input and a check macro. The
 * guard starts a steady clock when built and compares when destroyed, so it must be a local that
 * spans all the work of one input. FUZZ_CHECK prints the failed condition with its file and line,
 * then aborts.
 */
#pragma once

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string_view>

// Aborts, so the fuzzer keeps the input, when one input runs longer than VQ_FUZZ_SLOW_MS
// milliseconds. Off unless set: a bounded run on a shared machine must not fail on noise.
class SlowInputGuard
{
public:
    SlowInputGuard()
        : m_start(std::chrono::steady_clock::now())
    {}
    SlowInputGuard(const SlowInputGuard&) = delete;
    SlowInputGuard& operator=(const SlowInputGuard&) = delete;

    ~SlowInputGuard()
    {
        // Read once, at the first destruction; an unset or non-numeric variable gives 0, which
        // turns the check off.
        static const long limit = [] {
            const char* text = std::getenv("VQ_FUZZ_SLOW_MS");
            return text != nullptr ? std::atol(text) : 0L;
        }();
        if (limit <= 0) {
            return;
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                                 std::chrono::steady_clock::now() - m_start)
                                 .count();
        if (elapsed > limit) {
            std::fprintf(stderr, "slow input: %lld ms\n", static_cast<long long>(elapsed));
            std::abort();
        }
    }

private:
    std::chrono::steady_clock::time_point m_start;
};

// do-while(false) makes the macro a single statement, so it fits after an unbraced if.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "check failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__);    \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)
