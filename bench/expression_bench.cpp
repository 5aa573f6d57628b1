#include "expression/evaluator.h"
#include "tests/expression/fraction_search_reference.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Values that match no fraction, so the search spends its whole budget of a million candidates:
// either sign, below 1 (two candidates a denominator), above 1 (a climb of the numerator first),
// just above the magnitude below which no candidate can match, and a subnormal value.
const double kNoFraction[] = {
    3.14159265358979, -3.14159265358979, 1.4142135623731,       0.999999999999,
    -0.1234567890123, 80.1909812413959,  0x1.0000000000001p-21, 4.94065645841247E-324,
};

// Times the search on each value, keeps each value's quickest run (a busy machine only slows a
// run down), and reports the slowest value beside the plain search on it, run once in the same
// process.
void BM_GetFractionStr_WorstCase(benchmark::State& state)
{
    std::vector<double> fastSeconds(std::size(kNoFraction), HUGE_VAL);
    for (auto _ : state) {
        for (std::size_t i = 0; i < fastSeconds.size(); ++i) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(vq::GetFractionStr(kNoFraction[i]));
            fastSeconds[i] = std::min(fastSeconds[i], secondsSince(start));
        }
    }
    const auto slowest = std::max_element(fastSeconds.begin(), fastSeconds.end());
    const double worst = kNoFraction[slowest - fastSeconds.begin()];
    const double fastPerRun = *slowest;

    const Clock::time_point plainStart = Clock::now();
    benchmark::DoNotOptimize(vq::reference::plainFractionSearch(worst));
    const double plainSeconds = secondsSince(plainStart);

    state.SetLabel("slowest for " + vq::GetFractionStr(worst));
    state.counters["worst_ms"] = fastPerRun * 1e3;
    state.counters["plain_ms"] = plainSeconds * 1e3;
    state.counters["plain/worst"] = plainSeconds / fastPerRun;
}
BENCHMARK(BM_GetFractionStr_WorstCase)->Unit(benchmark::kMillisecond);

void BM_EvaluateExpression_Typical(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            vq::EvaluateExpression("Sin(30)+Cos(60)*2^2-Log(100)/4", "", vq::AngleUnit::Degrees));
    }
}
BENCHMARK(BM_EvaluateExpression_Typical)->Unit(benchmark::kMicrosecond);

// 1+1+...+1 with the given number of characters.
void BM_EvaluateExpression_LongSum(benchmark::State& state)
{
    std::string expression = "1";
    while (expression.size() + 2 <= static_cast<std::size_t>(state.range(0))) {
        expression += "+1";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::EvaluateExpression(expression, "", vq::AngleUnit::Degrees));
    }
}
BENCHMARK(BM_EvaluateExpression_LongSum)
    ->Arg(10'000)
    ->Arg(64 * 1024)
    ->Unit(benchmark::kMillisecond);

// 64 KiB of random bytes (0), or of the characters an expression is made of (1).
void BM_EvaluateExpression_Junk64KiB(benchmark::State& state)
{
    constexpr std::string_view kExpressionCharacters = "0123456789.+-*/^%!()eEmodsincotaqrlgxpb ";
    std::mt19937 random(64);
    std::string junk(64 * 1024, ' ');
    for (char& c : junk) {
        c = state.range(0) == 0 ? static_cast<char>(random())
                                : kExpressionCharacters[random() % kExpressionCharacters.size()];
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::EvaluateExpression(junk, "", vq::AngleUnit::Degrees));
    }
}
BENCHMARK(BM_EvaluateExpression_Junk64KiB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
