// Throughput of the LZW coder and the text codec on 1 MiB of mixed data (MixedCorpus.h).
#include "MixedCorpus.h"

#include "base/TRByteBuffer.h"
#include "base/TRLzwCodec.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

// Building the corpus comes before the loop, so only compress is timed. The same source and dest
// serve every pass.
void BM_LzwCompress(benchmark::State& state) {
    TRByteBuffer source = mixedCorpus();
    TRByteBuffer dest;
    TRLzwCodec codec;
    for (auto _ : state) {
        codec.compress(source, dest);
        // Makes the result count as used, so the optimiser cannot drop the work that produced it.
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kCorpusSize);
    // Compressed size over original size, taken from the last pass: 524288 bytes out of 1 MiB
    // would give 0.5, and lower means tighter packing.
    state.counters["ratio"] = double(dest.size()) / kCorpusSize;
}
BENCHMARK(BM_LzwCompress)->Unit(benchmark::kMillisecond);

// Bytes processed count the decompressed output.
void BM_LzwDecompress(benchmark::State& state) {
    TRByteBuffer corpus = mixedCorpus();
    TRByteBuffer source;
    TRLzwCodec codec;
    // Compressed once ahead of the timed loop, which then measures decompression alone.
    codec.compress(corpus, source);
    TRByteBuffer dest;
    for (auto _ : state) {
        codec.decompress(source, dest);
        benchmark::DoNotOptimize(dest.data());
    }
    // The size is read after the loop, when dest holds the output of the last pass.
    state.SetBytesProcessed(int64_t(state.iterations()) * dest.size());
}
BENCHMARK(BM_LzwDecompress)->Unit(benchmark::kMillisecond);

// Both text benchmarks count the binary side (1 MiB), so their figures compare directly.
void BM_EncodeText(benchmark::State& state) {
    TRByteBuffer source = mixedCorpus();
    TRByteBuffer text;
    for (auto _ : state) {
        text.encodeText(source);
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kCorpusSize);
}
BENCHMARK(BM_EncodeText)->Unit(benchmark::kMillisecond);

// Encodes the corpus once, untimed, then decodes that same text on every pass.
void BM_DecodeText(benchmark::State& state) {
    TRByteBuffer corpus = mixedCorpus();
    TRByteBuffer text;
    text.encodeText(corpus);
    TRByteBuffer bytes;
    for (auto _ : state) {
        bytes.decodeText(text);
        benchmark::DoNotOptimize(bytes.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kCorpusSize);
}
BENCHMARK(BM_DecodeText)->Unit(benchmark::kMillisecond);

} // namespace
