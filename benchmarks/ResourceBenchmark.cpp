// Start-up cost of the program's own resources: decoding, decompressing and parsing the
// compiled-in text into a store, as the tray launcher does once before its message loop.
#include "base/TRByteBuffer.h"
#include "resources/TRResourceStore.h"
#include "resources/generated/VelmarResources.h"

#include <benchmark/benchmark.h>

namespace {

void BM_LoadCompiledResources(benchmark::State& state) {
    TRByteBuffer text;
    mrc_buildResources(text);
    TRResourceStore store;
    for (auto _ : state) {
        const bool loaded = store.load(text);
        benchmark::DoNotOptimize(loaded);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}
BENCHMARK(BM_LoadCompiledResources);

// The whole start-up step: filling the buffer from the generated source as well.
void BM_BuildAndLoadCompiledResources(benchmark::State& state) {
    for (auto _ : state) {
        TRByteBuffer text;
        mrc_buildResources(text);
        TRResourceStore store;
        benchmark::DoNotOptimize(store.load(text));
    }
}
BENCHMARK(BM_BuildAndLoadCompiledResources);

} // namespace
