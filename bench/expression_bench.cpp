#include "expression/evaluator.h"
#include "expression/more_math.h"
#include "tests/expression/fraction_search_reference.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Pi matches no fraction, so both searches spend the whole budget of a million candidates. The
// plain search runs once beside the fast one, and the counter gives how many times faster the
// fast one is.
void BM_GetFractionStr_Pi(benchmark::State& state)
{
    const double pi = vq::MoreMath::GetPi();
    const Clock::time_point plainStart = Clock::now();
    benchmark::DoNotOptimize(vq::reference::plainFractionSearch(pi));
    const double plainSeconds = secondsSince(plainStart);

    double fastSeconds = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(vq::GetFractionStr(pi));
        fastSeconds += secondsSince(start);
    }
    const double fastPerRun = fastSeconds / static_cast<double>(state.iterations());
    state.counters["plain_ms"] = plainSeconds * 1e3;
    state.counters["fast_ms"] = fastPerRun * 1e3;
    state.counters["plain/fast"] = plainSeconds / fastPerRun;
}
BENCHMARK(BM_GetFractionStr_Pi)->Unit(benchmark::kMillisecond);

void BM_PlainFractionSearch_Pi(benchmark::State& state)
{
    const double pi = vq::MoreMath::GetPi();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::reference::plainFractionSearch(pi));
    }
}
BENCHMARK(BM_PlainFractionSearch_Pi)->Unit(benchmark::kMillisecond)->Iterations(3);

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
