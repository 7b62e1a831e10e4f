// What the fuzz targets share: a check that stops the run with the broken condition named,
// so that libFuzzer keeps the input that broke it.
#pragma once

#include "base/TRByteBuffer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            fuzzcheck::fail(#condition, __FILE__, __LINE__);                                       \
    } while (false)

namespace fuzzcheck {

[[noreturn]] inline void fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

// The buffer's bytes from 0 to size() against the expected ones.
inline bool sameBytes(const TRByteBuffer& buffer, const std::vector<uint8_t>& expected) {
    if (buffer.size() != expected.size())
        return false;
    return expected.empty() || std::memcmp(buffer.data(), expected.data(), expected.size()) == 0;
}

} // namespace fuzzcheck
