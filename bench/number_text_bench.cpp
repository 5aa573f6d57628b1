/*
 * Times numberToText on the double nearest one third.
 */
#include "app/number_text.h"

#include <benchmark/benchmark.h>

static void BM_numberToText(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(vq::numberToText(1.0 / 3.0));
    }
}
BENCHMARK(BM_numberToText);
