// Throughput of the LZW coder and the text codec on 1 MiB of mixed data: English-like text,
// repetitive binary records and random bytes, interleaved in 64 KiB blocks so the dictionary
// keeps meeting a change of kind. The corpus is generated from fixed seeds, so every run
// measures the same bytes.
#include "base/TRByteBuffer.h"
#include "base/TRLzwCodec.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

constexpr uint32_t kCorpusSize = 1 << 20;
constexpr uint32_t kBlock = 64 << 10;

void appendText(std::vector<uint8_t>& out, std::mt19937& random, uint32_t n) {
    static const char* const words[] = {"the ",    "panel ",  "shows ",   "every ", "fader ",
                                        "level ",  "of ",     "input ",   "and ",   "output ",
                                        "mute ",   "gang ",   "monitor ", "sync, ", "card.\n",
                                        "source ", "driver ", "record ",  "-6 dB ", "channel "};
    const size_t end = out.size() + n;
    while (out.size() < end)
        for (const char* c = words[random() % 20]; *c && out.size() < end; ++c)
            out.push_back(static_cast<uint8_t>(*c));
}

// Fixed-layout records whose fields change slowly, the way a serialised table looks.
void appendRecords(std::vector<uint8_t>& out, std::mt19937& random, uint32_t n) {
    const size_t end = out.size() + n;
    for (uint32_t id = 0; out.size() < end; ++id) {
        const uint8_t record[16] = {static_cast<uint8_t>(id),
                                    static_cast<uint8_t>(id >> 8),
                                    0,
                                    0,
                                    0x10,
                                    0x27,
                                    0,
                                    0,
                                    static_cast<uint8_t>(random() % 4),
                                    0xFF,
                                    0xFF,
                                    0xFF,
                                    'V',
                                    'L',
                                    'M',
                                    static_cast<uint8_t>(id % 8)};
        for (uint8_t b : record)
            if (out.size() < end)
                out.push_back(b);
    }
}

void appendNoise(std::vector<uint8_t>& out, std::mt19937& random, uint32_t n) {
    for (uint32_t i = 0; i < n; ++i)
        out.push_back(static_cast<uint8_t>(random()));
}

TRByteBuffer mixedCorpus() {
    std::mt19937 random(2024);
    std::vector<uint8_t> bytes;
    bytes.reserve(kCorpusSize);
    for (uint32_t block = 0; bytes.size() < kCorpusSize; ++block) {
        switch (block % 3) {
        case 0:
            appendText(bytes, random, kBlock);
            break;
        case 1:
            appendRecords(bytes, random, kBlock);
            break;
        default:
            appendNoise(bytes, random, kBlock);
            break;
        }
    }
    bytes.resize(kCorpusSize);
    TRByteBuffer buffer(kCorpusSize);
    buffer.write(bytes.data(), kCorpusSize);
    return buffer;
}

void BM_LzwCompress(benchmark::State& state) {
    TRByteBuffer source = mixedCorpus();
    TRByteBuffer dest;
    TRLzwCodec codec;
    for (auto _ : state) {
        codec.compress(source, dest);
        benchmark::DoNotOptimize(dest.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * kCorpusSize);
    state.counters["ratio"] = double(dest.size()) / kCorpusSize;
}
BENCHMARK(BM_LzwCompress)->Unit(benchmark::kMillisecond);

// Bytes processed count the decompressed output.
void BM_LzwDecompress(benchmark::State& state) {
    TRByteBuffer corpus = mixedCorpus();
    TRByteBuffer source;
    TRLzwCodec codec;
    codec.compress(corpus, source);
    TRByteBuffer dest;
    for (auto _ : state) {
        codec.decompress(source, dest);
        benchmark::DoNotOptimize(dest.data());
    }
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
