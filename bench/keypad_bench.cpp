/*
 * Times the Roman numeral codecs on the largest 32-bit value against a plain fill of a buffer of
 * the same length. It also times the keypad's power and factorial keys on small and huge operands,
 * driving a new keypad through typed keys each time.
 */
#include "keypad/keypad_state.h"
#include "keypad/radix_codecs.h"

#include <benchmark/benchmark.h>
#include <string>
#include <string_view>

// The baseline: one pass over a buffer of the largest numeral's length, the least that writing
// it can cost.
static void BM_FillBaseline(benchmark::State& state)
{
    for (auto _ : state) {
        // Allocation is timed along with the fill on every iteration.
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
    // The numeral is built once, outside the loop, so only the parsing back is timed.
    const std::string roman = vq::GetDecRomanStr(2147483647);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::GetRomanDecNum(roman));
    }
}
BENCHMARK(BM_GetRomanDecNumLargest)->Unit(benchmark::kMillisecond);

// Key scripts from a fresh keypad: the small power is the baseline for the huge one. Digits and
// "." are typed; other keys go by name.
static void pressAll(vq::Keypad& keypad, std::string_view digits, vq::KeyAction last)
{
    for (const char digit : digits) {
        // A character with no key of its own is skipped without error.
        if (const auto key = keypad.keyButton(static_cast<unsigned char>(digit))) {
            keypad.dispatch(*key);
        }
    }
    keypad.dispatch(last);
}

static void pressAll(vq::Keypad& keypad, std::string_view first, vq::KeyAction operation,
                     std::string_view second, vq::KeyAction last)
{
    // The operation key ends the first operand, and the last key ends the second.
    pressAll(keypad, first, operation);
    pressAll(keypad, second, last);
}

static void BM_KeypadPowerSmall(benchmark::State& state)
{
    for (auto _ : state) {
        // A new keypad each iteration, so no state carries over between runs and its construction
        // is timed too.
        vq::Keypad keypad;
        pressAll(keypad, "2", vq::KeyAction::Power, "0.5", vq::KeyAction::Equals);
        benchmark::DoNotOptimize(keypad.display().data());
    }
}
BENCHMARK(BM_KeypadPowerSmall);

static void BM_KeypadPowerHugeExponent(benchmark::State& state)
{
    for (auto _ : state) {
        vq::Keypad keypad;
        // The same script as the small power, so the exponent's size is the only difference.
        pressAll(keypad, "1", vq::KeyAction::Power, "999999999999999", vq::KeyAction::Equals);
        benchmark::DoNotOptimize(keypad.display().data());
    }
}
BENCHMARK(BM_KeypadPowerHugeExponent);

static void BM_KeypadFactorial(benchmark::State& state)
{
    for (auto _ : state) {
        vq::Keypad keypad;
        pressAll(keypad, "170.5", vq::KeyAction::Factorial);
        benchmark::DoNotOptimize(keypad.display().data());
    }
}
BENCHMARK(BM_KeypadFactorial);

static void BM_KeypadFactorialHuge(benchmark::State& state)
{
    for (auto _ : state) {
        vq::Keypad keypad;
        // gives the overflow error at once
        pressAll(keypad, "999999999999999", vq::KeyAction::Factorial);
        benchmark::DoNotOptimize(keypad.display().data());
    }
}
BENCHMARK(BM_KeypadFactorialHuge);
