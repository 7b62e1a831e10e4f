#include "base/TRObject.h"

#include <atomic>

namespace {

// Relaxed: the count orders nothing, and the library never shares an object between
// threads; atomic only so that objects made on two threads cannot corrupt it.
std::atomic<int32_t> liveCount{0};

} // namespace

TRObject::TRObject() {
    liveCount.fetch_add(1, std::memory_order_relaxed);
}

TRObject::TRObject(const TRObject&) : refCount_(0) {
    liveCount.fetch_add(1, std::memory_order_relaxed);
}

int TRObject::compare(const TRObject*) const {
    return 0;
}

void TRObject::hook(int32_t, int32_t) {}

TRObject::~TRObject() {
    liveCount.fetch_sub(1, std::memory_order_relaxed);
}

bool TRObject::matches(const void*) const {
    return true;
}

void TRObject::release() {
    if (--refCount_ == 0)
        delete this;
}

int32_t TRObject::liveObjects() {
    return liveCount.load(std::memory_order_relaxed);
}
