// Root of the class library: a reference count and the four virtual operations every
// class of the library extends in this slot order.
#pragma once

#include <cstdint>

class TRObject {
public:
    TRObject();
    TRObject(const TRObject&);
    TRObject& operator=(const TRObject&) { return *this; }

    // Slot 0. Overrides return exactly -1, 0 or 1: sorted containers depend on it.
    virtual int compare(const TRObject* other) const;
    // Slot 1. Reserved; nothing overrides it.
    virtual void hook(int32_t first, int32_t second);
    // Slot 2.
    virtual ~TRObject();
    // Slot 3. TRPtrArray::find asks it.
    virtual bool matches(const void* key) const;

    void retain() { ++refCount_; }
    // The last holder's release deletes the object. A count driven below zero by an
    // unbalanced release deletes nothing, so a value member released by mistake survives.
    void release();

    int32_t references() const { return refCount_; }

    // Objects of every class of the library alive in the process, on the heap or by value:
    // what a test compares before and after to prove that everything made was released.
    static int32_t liveObjects();

private:
    int32_t refCount_ = 0;
};
