// The benchmark program's heap, counted inside malloc itself, so that operator new, the
// C allocations of byte buffers, bitmaps and the resource stream, and the simulated
// desktop are all seen. A block counts with its usable size, what the allocator really set
// aside for it (its own bookkeeping excepted).
#pragma once

#include <cstddef>

namespace heap {

// False in builds whose allocator belongs to a sanitizer: the figures are then all zero.
bool counting();
// Bytes in blocks handed out and not yet freed.
long long inUse();
// The most that was in use since the last markPeak.
long long peak();
// Starts a new peak at what is in use now.
void markPeak();
// What a block handed out by the allocator counts for.
long long blockSize(const void* block);

} // namespace heap
