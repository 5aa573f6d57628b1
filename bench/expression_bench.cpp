#include "expression/evaluator.h"
#include "tests/expression/fraction_search_reference.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <ctime>
#include <random>
#include <string>
#include <string_view>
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

// Texts of about a given number of characters in each shape a long input takes: chains of
// every operator, power chains, groups nested to the limit of 200 levels and in a row, function
// calls nested and in a row, factorials of negated groups and of function values. Every shape
// evaluates to a number.
std::string repeatedUpTo(std::string_view head, std::string_view piece, std::string_view tail,
                         std::size_t length)
{
    std::string text(head);
    while (text.size() + piece.size() + tail.size() <= length) {
        text += piece;
    }
    return text + std::string(tail);
}

// "+" and a term nested 200 levels deep, the most a user may write.
std::string plusNested(std::string_view open, std::string_view inner, std::string_view close)
{
    std::string text = "+";
    for (int i = 0; i < 200; ++i) {
        text += open;
    }
    text += inner;
    for (int i = 0; i < 200; ++i) {
        text += close;
    }
    return text;
}

struct Shape
{
    const char* name;
    std::string (*build)(std::size_t length);
};

const Shape kShapes[] = {
    {"1+1+...", [](std::size_t n) { return repeatedUpTo("1", "+1", "", n); }},
    {"9-1-...", [](std::size_t n) { return repeatedUpTo("9", "-1", "", n); }},
    {"1*1*...", [](std::size_t n) { return repeatedUpTo("1", "*1", "", n); }},
    {"1/1/...", [](std::size_t n) { return repeatedUpTo("1", "/1", "", n); }},
    {"7mod5mod...", [](std::size_t n) { return repeatedUpTo("7", "mod5", "", n); }},
    {"(1)^(1)^...", [](std::size_t n) { return repeatedUpTo("(1)", "^(1)", "", n); }},
    {"1^1^...", [](std::size_t n) { return repeatedUpTo("1", "^1", "", n); }},
    {"2*3+4/5-6^2mod7...",
     [](std::size_t n) { return repeatedUpTo("1", "+2*3-4/5+6^2mod7", "", n); }},
    {"(1+1)+(1+1)+...", [](std::size_t n) { return repeatedUpTo("0", "+(1+1)", "", n); }},
    {"((..(1+1)+1..)+1)+... 200 deep",
     [](std::size_t n) { return repeatedUpTo("0", plusNested("(", "1", "+1)"), "", n); }},
    {"sqr(4)+sqr(4)+...", [](std::size_t n) { return repeatedUpTo("0", "+sqr(4)", "", n); }},
    {"abs(abs(..(-1)..))+... 200 deep",
     [](std::size_t n) { return repeatedUpTo("0", plusNested("abs(", "-1", ")"), "", n); }},
    {"2*-(2)!+2*-(2)!+...", [](std::size_t n) { return repeatedUpTo("0", "+2*-(2)!", "", n); }},
    {"-sqr(4)!-sqr(4)!-...", [](std::size_t n) { return repeatedUpTo("0", "-sqr(4)!", "", n); }},
};

// Processor seconds per evaluation, repeated until the clock reads well above its resolution.
// Processor time rather than the wall clock: other work on a shared machine adds less to it.
double secondsPerEvaluation(const std::string& expression)
{
    int runs = 0;
    const std::clock_t start = std::clock();
    double seconds = 0;
    do {
        benchmark::DoNotOptimize(vq::EvaluateExpression(expression, "", vq::AngleUnit::Degrees));
        ++runs;
        seconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
    } while (seconds < 0.05);
    return seconds / runs;
}

// One shape at 1 Ki, 16 Ki, 256 Ki and 1 Mi characters: milliseconds at each length (a to d), and
// how many times longer a text 16 times longer takes (e to g: 16 for a cost that grows linearly,
// 256 for one that grows with the square of the length). The fastest of the iterations counts.
void BM_EvaluateExpression_Growth(benchmark::State& state)
{
    const Shape& shape = kShapes[state.range(0)];
    constexpr std::size_t kKi = 1024;
    constexpr std::size_t kLengths[] = {kKi, 16 * kKi, 64 * kKi, 256 * kKi, 1024 * kKi};
    std::vector<std::string> texts;
    for (const std::size_t length : kLengths) {
        texts.push_back(shape.build(length));
    }
    std::vector<double> fastest(std::size(kLengths), HUGE_VAL);
    for (auto _ : state) {
        for (std::size_t i = 0; i < texts.size(); ++i) {
            fastest[i] = std::min(fastest[i], secondsPerEvaluation(texts[i]));
        }
    }
    state.SetLabel(shape.name);
    state.counters["a_1Ki_ms"] = fastest[0] * 1e3;
    state.counters["b_16Ki_ms"] = fastest[1] * 1e3;
    state.counters["c_256Ki_ms"] = fastest[3] * 1e3;
    state.counters["d_1Mi_ms"] = fastest[4] * 1e3;
    state.counters["e_16Ki/1Ki"] = fastest[1] / fastest[0];
    state.counters["f_256Ki/16Ki"] = fastest[3] / fastest[1];
    state.counters["g_1Mi/64Ki"] = fastest[4] / fastest[2];
}
BENCHMARK(BM_EvaluateExpression_Growth)
    ->DenseRange(0, static_cast<int>(std::size(kShapes)) - 1)
    ->Iterations(3)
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
