// The allocation calls of the C library, replaced for the whole benchmark program by thin
// wrappers round glibc's own allocator that keep the count. Every entry point that hands
// out or takes back a block is wrapped, so that no block is freed here that was not
// counted on its way out. Sanitizers bring an allocator of their own; their builds keep it.
#include "HeapCounter.h"

#include <atomic>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMAR_HEAP_COUNTING 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define VELMAR_HEAP_COUNTING 0
#endif
#endif
#if !defined(VELMAR_HEAP_COUNTING) && defined(__GLIBC__)
#define VELMAR_HEAP_COUNTING 1
#endif
#ifndef VELMAR_HEAP_COUNTING
#define VELMAR_HEAP_COUNTING 0
#endif

namespace {

std::atomic<long long> gInUse{0};
std::atomic<long long> gPeak{0};

} // namespace

#if VELMAR_HEAP_COUNTING

#include <cerrno>
#include <cstdint>
#include <malloc.h>

extern "C" {
// glibc's allocator under its own names, which stay reachable when malloc is replaced.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void* __libc_valloc(size_t size);
void* __libc_pvalloc(size_t size);
void __libc_free(void* block);
}

namespace {

void counted(void* block) {
    if (!block)
        return;
    const auto size = static_cast<long long>(malloc_usable_size(block));
    const long long now = gInUse.fetch_add(size, std::memory_order_relaxed) + size;
    long long high = gPeak.load(std::memory_order_relaxed);
    while (now > high && !gPeak.compare_exchange_weak(high, now, std::memory_order_relaxed)) {
    }
}

void uncounted(void* block) {
    if (block)
        gInUse.fetch_sub(static_cast<long long>(malloc_usable_size(block)),
                         std::memory_order_relaxed);
}

void* remember(void* block) {
    counted(block);
    return block;
}

} // namespace

extern "C" {

void* malloc(size_t size) {
    return remember(__libc_malloc(size));
}

void* calloc(size_t count, size_t size) {
    return remember(__libc_calloc(count, size));
}

void* realloc(void* block, size_t size) {
    // The old block is gone only when the call succeeds (or frees it for size 0).
    const long long before = block ? static_cast<long long>(malloc_usable_size(block)) : 0;
    void* moved = __libc_realloc(block, size);
    if (moved || size == 0) {
        gInUse.fetch_sub(before, std::memory_order_relaxed);
        counted(moved);
    }
    return moved;
}

void free(void* block) {
    uncounted(block);
    __libc_free(block);
}

void* memalign(size_t alignment, size_t size) {
    return remember(__libc_memalign(alignment, size));
}

void* aligned_alloc(size_t alignment, size_t size) {
    return remember(__libc_memalign(alignment, size));
}

int posix_memalign(void** out, size_t alignment, size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* block = __libc_memalign(alignment, size);
    if (!block)
        return ENOMEM;
    *out = remember(block);
    return 0;
}

void* valloc(size_t size) {
    return remember(__libc_valloc(size));
}

void* pvalloc(size_t size) {
    return remember(__libc_pvalloc(size));
}

} // extern "C"

#endif // VELMAR_HEAP_COUNTING

namespace heap {

bool counting() {
    return VELMAR_HEAP_COUNTING != 0;
}

long long inUse() {
    return gInUse.load(std::memory_order_relaxed);
}

long long peak() {
    return gPeak.load(std::memory_order_relaxed);
}

void markPeak() {
    gPeak.store(inUse(), std::memory_order_relaxed);
}

long long blockSize(const void* block) {
#if VELMAR_HEAP_COUNTING
    return block ? static_cast<long long>(malloc_usable_size(const_cast<void*>(block))) : 0;
#else
    (void)block;
    return 0;
#endif
}

} // namespace heap
