#include "base/TRObject.h"

int TRObject::compare(const TRObject*) const {
    return 0;
}

void TRObject::hook(int32_t, int32_t) {}

TRObject::~TRObject() = default;

bool TRObject::matches(const void*) const {
    return true;
}

void TRObject::release() {
    if (--refCount_ == 0)
        delete this;
}
