// With VELMAR_BENCHMARK_KEEP_FREED_MEMORY=1 in the environment the benchmark program keeps
// the memory it frees instead of handing it back to the system.
//
// The simulated desktop holds every window's client surface in the program's own heap, half
// a megabyte for the panel, where Windows holds it in the window system. With glibc's
// default policy the freed surfaces of a closed panel go back to the kernel, and the next
// panel takes them again at the price of a page fault per 4 KiB, which the program would
// not pay on Windows. Run both ways, the difference is what those faults cost. (Start-up is
// the other way round: a program that starts afresh meets fresh pages, as the default
// policy has it.)
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

[[maybe_unused]] const bool kKeepsFreedMemory = [] {
#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
    const char* keep = std::getenv("VELMAR_BENCHMARK_KEEP_FREED_MEMORY");
    if (!keep || *keep != '1')
        return false;
    // Blocks this large come from the heap rather than from mappings of their own, and
    // the heap's top is trimmed only past 256 MiB.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
    return true;
#else
    return false;
#endif
}();

} // namespace
