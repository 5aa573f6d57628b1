#include "keypad/keypad_state.h"
#include "keypad/radix_codecs.h"

#include <benchmark/benchmark.h>
#include <initializer_list>
#include <string>

// The baseline: one pass over a buffer of the largest numeral's length, the least that writing
// it can cost.
static void BM_FillBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        std::string text(2147490, 'M');
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_FillBaseline)->Unit(benchmark::kMillisecond);

static void BM_GetDecRomanStrLargest(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::GetDecRomanStr(2147483647));
    }
}
BENCHMARK(BM_GetDecRomanStrLargest)->Unit(benchmark::kMillisecond);

static void BM_GetRomanDecNumLargest(benchmark::State& state)
{
    const std::string roman = vq::GetDecRomanStr(2147483647);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::GetRomanDecNum(roman));
    }
}
BENCHMARK(BM_GetRomanDecNumLargest)->Unit(benchmark::kMillisecond);

// Key scripts from a fresh keypad: the small power is the baseline for the huge one.
static void pressAll(vq::Keypad& keypad, std::initializer_list<int> keys)
{
    for (const int key : keys) {
        keypad.dispatch(key);
    }
}

static void BM_KeypadPowerSmall(benchmark::State& state)
{
    for (auto _ : state) {
        vq::Keypad keypad;
        pressAll(keypad, {43, 26, 49, 37, 51}); // 2 X^Y 0.5 =
        benchmark::DoNotOptimize(keypad.display().data());
    }
}
BENCHMARK(BM_KeypadPowerSmall);

static void BM_KeypadPowerHugeExponent(benchmark::State& state)
{
    for (auto _ : state) {
        vq::Keypad keypad;
        // 1 X^Y 999999999999999 =
        pressAll(keypad, {42, 26, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 51});
        benchmark::DoNotOptimize(keypad.display().data());
    }
}
BENCHMARK(BM_KeypadPowerHugeExponent);

static void BM_KeypadFactorial(benchmark::State& state)
{
    for (auto _ : state) {
        vq::Keypad keypad;
        pressAll(keypad, {42, 30, 49, 50, 37, 18}); // 170.5 X!
        benchmark::DoNotOptimize(keypad.display().data());
    }
}
BENCHMARK(BM_KeypadFactorial);

static void BM_KeypadFactorialHuge(benchmark::State& state)
{
    for (auto _ : state) {
        vq::Keypad keypad;
        // 999999999999999 X! gives the overflow error at once
        pressAll(keypad, {32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 32, 18});
        benchmark::DoNotOptimize(keypad.display().data());
    }
}
BENCHMARK(BM_KeypadFactorialHuge);
