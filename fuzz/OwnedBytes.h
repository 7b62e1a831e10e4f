// The oracles of the record fuzzers mark, byte by byte, which bytes of the driver's record a
// program may change; every other byte must go back to the driver as it came.
#pragma once

#include "device/MixerState.h"

#include <array>
#include <cstddef>

namespace fuzzcheck {

constexpr size_t kRecordSize = sizeof(MixerState);
using OwnedBytes = std::array<bool, kRecordSize>;

// Marks the size bytes of field, a member of record, as the program's.
inline void own(OwnedBytes& owned, const MixerState& record, const void* field, size_t size) {
    const size_t at =
        static_cast<const unsigned char*>(field) - reinterpret_cast<const unsigned char*>(&record);
    for (size_t i = 0; i < size; ++i)
        owned[at + i] = true;
}

} // namespace fuzzcheck
