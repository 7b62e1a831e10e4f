// What a library object costs to make and let go, live-object count included: a counted
// object on the heap, and a string by value as widgets and devices hold their texts.
#include "base/TRObject.h"
#include "base/TRString.h"

#include <benchmark/benchmark.h>

namespace {

void BM_NewAndReleaseObject(benchmark::State& state) {
    for (auto _ : state) {
        auto* object = new TRObject;
        benchmark::DoNotOptimize(object);
        object->retain();
        object->release();
    }
}
BENCHMARK(BM_NewAndReleaseObject);

void BM_StringByValue(benchmark::State& state) {
    for (auto _ : state) {
        TRString text("Mute");
        benchmark::DoNotOptimize(text.text());
    }
}
BENCHMARK(BM_StringByValue);

} // namespace
