// 1 MiB of mixed data for the compression benchmarks: English-like text, repetitive binary
// records and random bytes, interleaved in 64 KiB blocks so the dictionary keeps meeting a
// change of kind. Generated from fixed seeds, so every run measures the same bytes.
#pragma once

#include <cstdint>
#include <vector>

class TRByteBuffer;

constexpr uint32_t kCorpusSize = 1 << 20;

std::vector<uint8_t> mixedCorpusBytes();
TRByteBuffer mixedCorpus();
